/*
 * Asks the X root window whether the full-screen state is on offer, and answers true where there
 * is no X11 to ask.
 */
#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace TVZ
{
bool WindowManagerOffersFullScreen(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info))
        return true; // not a desktop of windows (the off-screen driver): the video system's own
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11)
        return true;
    // A window manager that offers the state lists it in the root window's "_NET_SUPPORTED".
    Display* display = info.info.x11.display;
    // True means the atom is looked up, not made: None shows that nothing on this display has used
    // the name.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullScreen == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool offered = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr)
    {
        // A missing property also returns Success, with another type. Format 32 arrives as an
        // array of longs, which is why Atom is the element type.
        if (type == XA_ATOM && format == 32)
        {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count && !offered; ++i)
                offered = atoms[i] == fullScreen;
        }
        XFree(data);
    }
    return offered;
#else
    return true;
#endif
}
} // namespace TVZ

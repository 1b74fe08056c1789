#pragma once

struct SDL_Window;

namespace TVZ
{
// Whether the desktop can give the window the full-screen state: false on an X display whose
// window manager does not offer it (or that has none), where a request for it would change the
// video system's idea of the window's size but not the window.
bool WindowManagerOffersFullScreen(SDL_Window* window);
} // namespace TVZ

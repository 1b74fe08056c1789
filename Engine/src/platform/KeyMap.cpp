/*
 * Translates SDL scancodes into the engine's virtual keys, and a few virtual keys into the control
 * characters they type. ScancodeToVirtualKey tries the contiguous runs first (letters, digits,
 * function keys, numpad), then searches the KEYS table, and finally falls back to a number above
 * the virtual-key range. The num lock state matters only for the numpad digits and the period key.
 * Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "platform/KeyMap.h"

#include <SDL.h>

namespace TVZ
{
namespace
{
// Several scancodes may share one key, as left and right Shift do, so the mapping cannot be
// reversed to find the physical key.
struct SKeyPair
{
    SDL_Scancode scancode;
    int key;
};

// Everything but letters, digits, F1-F24 and the numpad digits, which follow in runs.
constexpr SKeyPair KEYS[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// The numpad without num lock: the navigation keys printed on the digits.
int NumpadNavigationKey(SDL_Scancode scancode)
{
    // 0 means "not a numpad navigation key" and lets the caller go on with its other tests; no
    // virtual key in use has that value.
    switch (scancode)
    {
    case SDL_SCANCODE_KP_0: return VK_INSERT;
    case SDL_SCANCODE_KP_1: return VK_END;
    case SDL_SCANCODE_KP_2: return VK_DOWN;
    case SDL_SCANCODE_KP_3: return VK_NEXT;
    case SDL_SCANCODE_KP_4: return VK_LEFT;
    case SDL_SCANCODE_KP_5: return VK_CLEAR;
    case SDL_SCANCODE_KP_6: return VK_RIGHT;
    case SDL_SCANCODE_KP_7: return VK_HOME;
    case SDL_SCANCODE_KP_8: return VK_UP;
    case SDL_SCANCODE_KP_9: return VK_PRIOR;
    case SDL_SCANCODE_KP_PERIOD: return VK_DELETE;
    default: return 0;
    }
}
} // namespace

int ScancodeToVirtualKey(int scancode, bool numLock)
{
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Both numberings run A to Z without gaps, so the offset carries over: C is 2 past A and gives
    // 0x41 + 2 = 0x43.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return VK_A + (code - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return VK_0 + 1 + (code - SDL_SCANCODE_1);
    // The 0 key comes after 9 in SDL but before 1 in the virtual keys, so it cannot share the run
    // above.
    if (code == SDL_SCANCODE_0)
        return VK_0;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return VK_F1 + (code - SDL_SCANCODE_F1);
    // SDL does not number F13 directly after F12, so the upper function keys need a run of their
    // own. F13 gives 0x70 + 12 = 0x7C.
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + (code - SDL_SCANCODE_F13);
    // Has to come before the numpad digit tests, which would otherwise claim these keys. Numpad 5
    // gives VK_CLEAR here, but 0x60 + 1 + 4 = 0x65 with num lock on. Other keys get 0 and carry on
    // below.
    if (!numLock)
    {
        if (int key = NumpadNavigationKey(code))
            return key;
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    if (code == SDL_SCANCODE_KP_0)
        return VK_NUMPAD0;
    if (code == SDL_SCANCODE_KP_PERIOD)
        return VK_DECIMAL;
    for (const SKeyPair& pair : KEYS)
    {
        if (pair.scancode == code)
            return pair.key;
    }
    // The base lies above every virtual key returned earlier, so an unmapped key cannot be
    // mistaken for a mapped one: scancode 103 gives 256 + 103 = 359.
    return UNMAPPED_KEY_BASE + scancode;
}

wchar_t ControlCharacterOfKey(int virtualKey)
{
    // Numpad Enter types a carriage return too, since it was already mapped to VK_RETURN.
    switch (virtualKey)
    {
    case VK_BACK: return L'\b';
    case VK_TAB: return L'\t';
    case VK_RETURN: return L'\r';
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}
} // namespace TVZ

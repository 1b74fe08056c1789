#pragma once

namespace TVZ
{
// Virtual-key numbers the engine uses everywhere (events, the 256 key flags, scripts).
enum VirtualKey
{
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21, // Page Up
    VK_NEXT = 0x22,  // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_0 = 0x30, // '0'..'9' are 0x30..0x39
    VK_A = 0x41, // 'A'..'Z' are 0x41..0x5A
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_SLEEP = 0x5F,
    VK_NUMPAD0 = 0x60, // 0x60..0x69
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, // F1..F24 are 0x70..0x87
    VK_F3 = 0x72,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_VOLUME_MUTE = 0xAD,
    VK_VOLUME_DOWN = 0xAE,
    VK_VOLUME_UP = 0xAF,
    VK_MEDIA_NEXT_TRACK = 0xB0,
    VK_MEDIA_PREV_TRACK = 0xB1,
    VK_MEDIA_STOP = 0xB2,
    VK_MEDIA_PLAY_PAUSE = 0xB3,
    VK_OEM_1 = 0xBA,      // ';'
    VK_OEM_PLUS = 0xBB,   // '='
    VK_OEM_COMMA = 0xBC,  // ','
    VK_OEM_MINUS = 0xBD,  // '-'
    VK_OEM_PERIOD = 0xBE, // '.'
    VK_OEM_2 = 0xBF,      // '/'
    VK_OEM_3 = 0xC0,      // '`'
    VK_OEM_4 = 0xDB,      // '['
    VK_OEM_5 = 0xDC,      // '\'
    VK_OEM_6 = 0xDD,      // ']'
    VK_OEM_7 = 0xDE,      // '\''
    VK_OEM_102 = 0xE2     // the extra key beside left Shift on ISO keyboards
};

// The virtual key of a letter key, 'A' to 'Z'.
constexpr int LetterKey(char letter)
{
    return VK_A + (letter - 'A');
}

// Keys without a virtual-key number reach the key slots as this base plus their scancode.
constexpr int UNMAPPED_KEY_BASE = 0x100;

// The virtual key of an SDL scancode. With num lock off the numpad digits act as the
// navigation keys printed on them. Unknown scancodes give UNMAPPED_KEY_BASE + scancode.
int ScancodeToVirtualKey(int scancode, bool numLock = true);

// The control character a key types without text input (Backspace 8, Tab 9, Enter 13,
// Escape 27), or 0.
wchar_t ControlCharacterOfKey(int virtualKey);
} // namespace TVZ

/*
 * Pins down the mapping from SDL scancodes to Windows virtual-key numbers, and from those numbers
 * to control characters. A table of known pairs covers single keys, loops cover the letter and
 * digit runs, and a sweep over the whole scancode range looks for numbers given out twice. The
 * numpad is tested in both states, since the optional second argument of ScancodeToVirtualKey
 * changes what its keys give.
 */
#include "platform/KeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace TVZ;

namespace
{
// One expected pair: the physical key and the virtual-key number it must give.
struct SKeyCase
{
    SDL_Scancode scancode;
    int key;
};

// Every key the engine, the game, the editor and the debug keys read, and the rest of a keyboard.
const SKeyCase KEY_CASES[] = {
    {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_B, 0x42}, {SDL_SCANCODE_C, 0x43}, {SDL_SCANCODE_F, 0x46},
    {SDL_SCANCODE_H, 0x48}, {SDL_SCANCODE_I, 0x49}, {SDL_SCANCODE_J, 0x4A}, {SDL_SCANCODE_K, 0x4B},
    {SDL_SCANCODE_L, 0x4C}, {SDL_SCANCODE_M, 0x4D}, {SDL_SCANCODE_R, 0x52}, {SDL_SCANCODE_S, 0x53},
    {SDL_SCANCODE_U, 0x55}, {SDL_SCANCODE_V, 0x56}, {SDL_SCANCODE_Y, 0x59}, {SDL_SCANCODE_Z, 0x5A},
    {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_5, 0x35}, {SDL_SCANCODE_9, 0x39},
    {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F3, 0x72}, {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75},
    {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F12, 0x7B}, {SDL_SCANCODE_F13, 0x7C},
    {SDL_SCANCODE_F24, 0x87},
    {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_UP, 0x26}, {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10}, {SDL_SCANCODE_LCTRL, 0x11}, {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12}, {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_CAPSLOCK, 0x14}, {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_LGUI, 0x5B}, {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF}, {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
};
} // namespace

// Leaves out the second argument, so the numpad rows expect digit keys: SDL_SCANCODE_KP_7 gives
// 0x67 here but 0x24 when false is passed.
TEST(KeyMap, ScancodesGiveTheirVirtualKeys)
{
    for (const SKeyCase& c : KEY_CASES)
        EXPECT_EQ(ScancodeToVirtualKey(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyMap, EveryLetterAndDigitFollowsInOrder)
{
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_A + i), 'A' + i);
    // SDL numbers 1 to 9 in a row and puts 0 after 9, so 0 is checked apart from the loop.
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_0), '0');
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_1 + i), '1' + i);
}

// The digits and the period turn into navigation keys, so SDL_SCANCODE_KP_1 gives 0x23, the same
// as End. Plus and Enter keep their numbers in either state.
TEST(KeyMap, NumpadWithoutNumLockGivesNavigationKeys)
{
    const SKeyCase cases[] = {
        {SDL_SCANCODE_KP_0, 0x2D}, {SDL_SCANCODE_KP_1, 0x23}, {SDL_SCANCODE_KP_2, 0x28}, {SDL_SCANCODE_KP_3, 0x22},
        {SDL_SCANCODE_KP_4, 0x25}, {SDL_SCANCODE_KP_5, 0x0C}, {SDL_SCANCODE_KP_6, 0x27}, {SDL_SCANCODE_KP_7, 0x24},
        {SDL_SCANCODE_KP_8, 0x26}, {SDL_SCANCODE_KP_9, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x2E},
        {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, 0x0D},
    };
    for (const SKeyCase& c : cases)
        EXPECT_EQ(ScancodeToVirtualKey(c.scancode, false), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyMap, NoTwoScancodesOfAKeyboardShareANumberByAccident)
{
    // Both Shift, Control, Alt and Enter keys share a number on purpose; nothing else may.
    const int shared[] = {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_RALT, SDL_SCANCODE_KP_ENTER,
                          SDL_SCANCODE_RETURN2, SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_AUDIOMUTE};
    int owner[1024];
    // Scancode 0 is a real value, so -1 marks a number that nobody has claimed yet.
    std::fill(std::begin(owner), std::end(owner), -1);
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s)
    {
        // Skipped scancodes neither claim a number nor get checked. The left-hand and main keys
        // stay in the sweep, so another key landing on 0x10 would still be reported against left
        // Shift.
        if (std::find(std::begin(shared), std::end(shared), s) != std::end(shared))
            continue;
        const int key = ScancodeToVirtualKey(s);
        // Stops the test before a number too large for the array is used as an index. Scancodes
        // end below 512, so even 0x100 plus a scancode stays under 1024.
        ASSERT_LT(key, 1024);
        EXPECT_EQ(owner[key], -1) << "0x" << std::hex << key << " from " << SDL_GetScancodeName(SDL_Scancode(s))
                                  << " and " << SDL_GetScancodeName(SDL_Scancode(owner[key]));
        owner[key] = s;
    }
}

// A scancode without a virtual key gives 0x100 plus itself, which keeps it distinct and clear of
// the one-byte virtual keys.
TEST(KeyMap, UnknownScancodesLieAbove255)
{
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_UNKNOWN), 0x100);
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_AC_BACK), 0x100 + SDL_SCANCODE_AC_BACK);
    EXPECT_GT(ScancodeToVirtualKey(SDL_SCANCODE_KP_LEFTPAREN), 255);
}

// Backspace, Tab, Enter and Escape have a control character. Other keys, such as the letter 0x41
// or Delete at 0x2E, give 0.
TEST(KeyMap, ControlCharacters)
{
    EXPECT_EQ(ControlCharacterOfKey(0x08), L'\b');
    EXPECT_EQ(ControlCharacterOfKey(0x09), L'\t');
    EXPECT_EQ(ControlCharacterOfKey(0x0D), L'\r');
    EXPECT_EQ(ControlCharacterOfKey(0x1B), wchar_t(27));
    EXPECT_EQ(ControlCharacterOfKey(0x41), wchar_t(0));
    EXPECT_EQ(ControlCharacterOfKey(0x2E), wchar_t(0));
}

#pragma once

#include "core/EventDispatcher.h"
#include "core/Vector.h"

#include <string>

namespace TVZ
{
// Keys, pointer position and the last typed character.
class CInputState
{
public:
    struct SPointer
    {
        bool active = false;
        Vector position;
    };

    // Stores the pointer position; with convert the window pixel becomes a centre-origin
    // design position, y clamped to the view's height.
    void SetMousePosition(int x, int y, bool convert);
    // The typed character becomes exactly ch (also 0, once a widget used the character).
    void SetTypedChar(wchar_t ch);

    // True while the key with this virtual-key number is held (0 to 255; others are never set).
    bool IsKeyDown(int key) const { return key >= 0 && key < 256 && m_Keys[key]; }

    // Receives the wheel's zoom events (id 0: factor in value, pointer position).
    CEventDispatcher m_Dispatcher;
    std::wstring m_TypedChar;
    Vector m_MousePosition;
    bool m_Keys[256] = {};
    SPointer m_Pointers[10];
    int m_PointerCount = 0;
};
} // namespace TVZ

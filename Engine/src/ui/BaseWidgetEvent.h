#pragma once

#include "core/Vector.h"

namespace TVZ::tarvel::ui
{
// Codes a widget's listener receives.
enum CBaseWidget_EventType
{
    BW_KEY_DOWN = 0,
    BW_KEY_UP = 1,
    BW_MOUSE_DOWN = 2,   // button down inside
    BW_MOUSE_UP = 3,     // button up inside: a click
    BW_MOVE_INSIDE = 4,
    BW_MOVE_OUTSIDE = 5,
    BW_WHEEL = 6,        // only while hovered
    BW_UP_OUTSIDE = 7,
    BW_ENTER = 8,
    BW_LEAVE = 9
};

// Result of a listener or an input operation: 0 and 1 let a walk go on, anything else stops it.
enum ReturnCodes : int
{
    RC_CONTINUE = 0,
    RC_IGNORED = 1,
    RC_CONSUMED = 2
};

inline bool StopsWalk(ReturnCodes code)
{
    return code != RC_CONTINUE && code != RC_IGNORED;
}

// What a listener is told; only the field of the event's kind is set.
struct CBaseWidget_EventData
{
    TVZ::Vector position; // design coordinates (pointer events)
    int button = 0;       // 0 left, 2 right (codes 2, 3, 7)
    int key = 0;          // virtual-key code (codes 0, 1)
    int wheel = 0;        // notches (code 6)
};
} // namespace TVZ::tarvel::ui

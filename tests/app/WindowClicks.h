#pragma once

// Clicks of the left button and moves of the pointer at design points, sent through the window's
// event path as the window system delivers them, for the tests that play shipped levels with the
// program object; the conversions between design points and window pixels.
#include "core/GameApplication.h"

#include <SDL.h>

// A design point as the window's pixel, the inverse of the input state's conversion.
inline SDL_Point ToWindow(const TVZ::Vector& design)
{
    const TVZ::CSystemInfo& info = g_Application->m_SystemInfo;
    const TVZ::Vector& fitted = info.m_ScaledDesignSize;
    const TVZ::Vector& current = g_Application->m_CurrentSize;
    SDL_Point pixel;
    pixel.x = static_cast<int>(design.x * fitted.x / current.x + fitted.x * 0.5f - info.m_OffsetX + 0.5f);
    pixel.y = static_cast<int>(design.y * fitted.y / current.y + fitted.y * 0.5f - info.m_OffsetY + 0.5f);
    return pixel;
}

// A window pixel (its middle) as a design point, the input state's conversion.
inline TVZ::Vector ToDesign(int x, int y)
{
    const TVZ::CSystemInfo& info = g_Application->m_SystemInfo;
    const TVZ::Vector& fitted = info.m_ScaledDesignSize;
    const TVZ::Vector& current = g_Application->m_CurrentSize;
    return TVZ::Vector((static_cast<float>(x) + 0.5f + info.m_OffsetX - fitted.x * 0.5f) * current.x / fitted.x,
                       (static_cast<float>(y) + 0.5f + info.m_OffsetY - fitted.y * 0.5f) * current.y / fitted.y, 0.0f);
}

// The pointer moved to a design point, as the window system delivers it.
inline void MovePointer(const TVZ::Vector& design)
{
    const SDL_Point at = ToWindow(design);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = at.x;
    move.motion.y = at.y;
    SDL_PushEvent(&move);
}

// A left click at a design point, as the window system delivers it.
inline void Click(const TVZ::Vector& design)
{
    MovePointer(design);
    const SDL_Point at = ToWindow(design);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event button{};
        button.type = type;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.x = at.x;
        button.button.y = at.y;
        SDL_PushEvent(&button);
    }
}

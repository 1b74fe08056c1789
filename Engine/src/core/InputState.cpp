/*
 * Turns window pixels into the view's coordinates and stores the last typed character for later
 * readers.
 */
#include "core/InputState.h"

#include "core/GameApplication.h"

#include <algorithm>

namespace TVZ
{
void CInputState::SetMousePosition(int x, int y, bool convert)
{
    // The raw pixel stays as the result when no conversion is wanted or no fitted size exists to
    // divide by.
    m_MousePosition = Vector(static_cast<float>(x), static_cast<float>(y));
    if (!convert || !g_Application)
        return;
    const CSystemInfo& info = g_Application->m_SystemInfo;
    const Vector& fitted = info.m_ScaledDesignSize;
    if (fitted.x <= 0.0f || fitted.y <= 0.0f)
        return;
    const Vector& current = g_Application->m_CurrentSize; // the design size once the view is fitted
    const float halfView = info.m_ViewSize.y * 0.5f;
    // With a fitted width of 2048, a current width of 1024 and no offset, pixel 1536 gives (1536 -
    // 1024) * 0.5 = 256 right of the centre.
    const float cx = (x - fitted.x * 0.5f + info.m_OffsetX) * (current.x / fitted.x);
    const float cy = (y - fitted.y * 0.5f + info.m_OffsetY) * (current.y / fitted.y);
    m_MousePosition = Vector(cx, std::clamp(cy, -halfView, halfView));
}

void CInputState::SetTypedChar(wchar_t ch)
{
    m_TypedChar.assign(1, ch);
}
} // namespace TVZ

#pragma once

#include "windows/GameWindow.h"

#include <functional>

// The credits, kept for the run: the options window opens them, and the game scene after the last
// level of a chapter, with a callback for their closing. After the main campaign of the larger
// edition they announce the bonus chapter. The scrolling lines and the slideshow come with the
// front end's screens.
class CCreditsWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/credits.xml";
    static constexpr int TAG_CLOSE = 400;


    void Init() override;
    virtual bool IsUnlockNoticePending() const { return m_UnlockNotice; }
    virtual void SetUnlockNoticePending(bool pending) { m_UnlockNotice = pending; }
    // Runs once, when the window has closed.
    void SetOnClosed(std::function<void()> callback) { m_OnClosed = std::move(callback); }
    // Saves the current profile, leaves the parent, then runs the on-closed callback once.
    void OnHideFinished() override;

private:
    bool m_UnlockNotice = false;
    std::function<void()> m_OnClosed;
};

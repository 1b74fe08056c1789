#pragma once

#include "helpers/ActionQueue.h"
#include "ui/OwnedChild.h"
#include "windows/GameWindow.h"

#include <array>
#include <functional>

// The credits, kept for the run: a column of credit lines scrolling up without end, two picture
// frames that change to random pictures every few seconds, and the legal notice. The options
// window opens them, and the game scene after the last level of a chapter, with a callback for
// their closing. After the main campaign of the larger edition they announce the bonus chapter.
class CCreditsWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/credits.xml";
    enum ETag
    {
        TAG_LINES = 300,
        TAG_LEFT_FRAME = 301,
        TAG_RIGHT_FRAME = 302,
        TAG_CLOSE = 400,
        TAG_NOTICE = 888
    };
    // The column starts this far below the top and moves this far in SCROLL_SECONDS.
    static constexpr float SCROLL_START = 768.0f;
    static constexpr float SCROLL_SECONDS = 30.0f;
    static constexpr float PICTURE_FADE = 0.3f;
    static constexpr float PICTURE_DELAY = 0.2f;
    static constexpr float SECOND_PICTURE_DELAY = 0.13f;
    static constexpr float PICTURE_TIME = 5.0f;
    static constexpr int FRAMES = 2;


    void Init() override;
    virtual bool IsUnlockNoticePending() const { return m_UnlockNotice; }
    virtual void SetUnlockNoticePending(bool pending) { m_UnlockNotice = pending; }
    // Runs once, when the window has closed.
    void SetOnClosed(std::function<void()> callback) { m_OnClosed = std::move(callback); }

    // The legal notice, and the column and the slideshow from their start.
    void OnShow() override;
    // Shown at once, without an animation.
    void PlayShowAnimation() override;
    // The bonus chapter's notice, once, when it is due.
    void OnShowFinished() override;
    // Saves the current profile, leaves the parent, then runs the on-closed callback once.
    void OnHideFinished() override;
    // After a display or mode change the window and its frames take the screen's size.
    void OnRenderChange(int changeType) override;

    // A random picture fades in in each frame (the former one fades out), and after a while the
    // next ones follow.
    void ShowNextPicture();

    int GetPictureCount(int frame) const { return m_PictureCounts[frame]; }
    // The picture shown in a frame (0 the left, 1 the right), or null.
    TVZ::tarvel::ui::CBaseWidget* GetCurrentPicture(int frame) const { return m_Current[frame].Get(); }
    TVZ::tarvel::helpers::CActionQueue* GetScroll() const { return m_Scroll.Get(); }
    TVZ::tarvel::helpers::CActionQueue* GetSlideshow() const { return m_Slideshow.Get(); }
    // The distance the column moves in one pass.
    float GetScrollDistance() const { return m_ScrollDistance; }

private:
    void StartScroll();
    TVZ::tarvel::ui::CBaseWidget* Frame(int frame) const;
    static void DestroyQueue(TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue>& queue);

    bool m_UnlockNotice = false;
    std::array<int, FRAMES> m_PictureCounts{};
    std::array<TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget>, FRAMES> m_Current;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue> m_Scroll;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue> m_Slideshow;
    float m_ScrollDistance = 0.0f;
    std::function<void()> m_OnClosed;
};

#pragma once

#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// A comic strip over the current scene: pages with a subtitle each, an optional voice and an
// optional time after which the next page comes by itself; buttons page back and forth and a
// skip button ends the strip after a question. While shown it takes all input, holds what lies
// below it and lowers the music; at the end it fades out, runs its finish callback and goes.
class CComics : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/comics/comics.xml";
    static constexpr float PAGE_SCALE = 0.76f;
    enum ETag
    {
        TAG_PREVIOUS = 100,
        TAG_NEXT = 101,
        TAG_SKIP = 102,
        TAG_PAGES = 300,
        TAG_SUBTITLE = 400
    };
    using Callback = std::function<void()>;

    CComics();

    // Reads a comics file and builds its pages; the caller then sets the finish callback and adds
    // the comics as its scene's last child.
    void Show(const std::string& path);
    // Runs once, when the strip has ended (by its last page or a confirmed skip).
    void SetFinishCallback(Callback callback) { m_OnFinished = std::move(callback); }

    // The fade-in, then the first page's voice.
    void OnAddedToParent() override;
    // The pages' countdown (held while a window above stops the walk).
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // Nothing below the comics sees input.
    TVZ::tarvel::ui::ReturnCodes OnMouseMove(const TVZ::Vector& position) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes OnKeyDown(int key) override;
    TVZ::tarvel::ui::ReturnCodes OnKeyUp(int key) override;
    // Once fully opaque, nothing drawn after the comics.
    TVZ::tarvel::ui::ReturnCodes DrawChildren() override;

    // The buttons' clicks: previous, next, skip.
    void OnButton(TVZ::tarvel::ui::CButtonWidget* button, int event);
    // The skip question; yes closes, no gives the skip button back.
    void AskSkip();
    void Close();
    void ReenableSkip();
    // The last page's time ran out.
    void OnClosed();

    int GetCurrentPage() const { return m_CurrentPage; }
    size_t GetPageCount() const { return m_Pages.size(); }
    TVZ::tarvel::ui::CImageWidget* GetPage(size_t index) const;
    const std::vector<std::wstring>& GetSubtitles() const { return m_Subtitles; }
    float GetTimeLeft() const { return m_TimeLeft; }
    float GetSavedMusicVolume() const { return m_SavedMusicVolume; }
    TVZ::tarvel::helpers::CActionQueue* GetTransition() const { return m_Transition.Get(); }

private:
    void ReadFile(const std::string& path);
    void TurnPage(int step, bool stopTransition);
    void PlayVoice(int page);
    void StopVoice(int page);
    void RestoreMusic();
    void DisableButtons();
    void SetButtonDisabled(TVZ::tarvel::ui::CButtonWidget* button, bool disabled);
    void ShowSubtitle(int page);
    // Fades the comics out, then runs the ending.
    void FadeOutThen(void (CComics::*ending)());
    void EndAfterSkip();
    void RunFinishCallback();

    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_PageHolder;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_Previous;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_Next;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_Skip;
    Callback m_OnFinished;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_Subtitle;
    std::vector<CWidgetRef<TVZ::tarvel::ui::CImageWidget>> m_Pages;
    std::vector<std::wstring> m_Subtitles;
    std::vector<std::string> m_Sounds;
    std::vector<float> m_Times;
    int m_CurrentPage = 0;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_Transition;
    float m_SavedMusicVolume = 0.0f;
    float m_TimeLeft = 0.0f;
    // A file without pages or without a subtitle for each: the strip ends as soon as it shows.
    bool m_Broken = false;
};

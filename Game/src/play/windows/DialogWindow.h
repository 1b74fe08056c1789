#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "windows/GameWindow.h"

#include <deque>
#include <string>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The conversations of a level: two portraits and a speech panel on the side of the one who
// speaks, remark after remark, as the level scripts build them (the script global
// "g_DialogWindow"). Each remark slides its panel in, stays its time and slides out; a click
// hurries the current remark. Made anew for each level and kept in the scene's blocked update
// container; not persistent, so it goes with its level.
class CDialogWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/dialog.xml";
    static constexpr const char* OPEN_SOUND = "game_dialog_window";
    enum ETag
    {
        TAG_BACKGROUND = 1000,
        TAG_LEFT_PORTRAIT = 1001,
        TAG_RIGHT_PORTRAIT = 1002,
        TAG_LEFT_PANEL = 1003,
        TAG_RIGHT_PANEL = 1004,
        TAG_LEFT_SPARE = 1011,
        TAG_RIGHT_SPARE = 1012,
        TAG_PANEL_TEXT = 0
    };
    static constexpr float PANEL_MOVE_TIME = 0.3f;
    static constexpr float PORTRAIT_FADE_TIME = 0.3f;

    struct SRemark
    {
        std::string portrait;       // the speaker's new portrait; empty keeps the current one
        std::string oppositePortrait; // the other side's new portrait; empty keeps it
        bool left = true;
        std::wstring text;          // looked up when the remark is added
        float duration = 0.0f;
    };

    // The layout and its parts; hidden, not persistent, Escape does not close it, layer 1.
    void Init() override;

    // --- the script calls ---

    // The background shows the picture.
    void SetBG(const std::string& path);
    // A new conversation: the remarks not shown yet go, the running remark ends where it is, and
    // the two portraits are set (an empty path hides that side's portrait).
    void InitDialog(const std::string& leftPortrait, const std::string& rightPortrait);
    void AddRemark(bool left, const std::string& textKey, float duration, const std::string& portrait);
    void AddRemarkWithOppositeChange(bool left, const std::string& textKey, float duration, const std::string& portrait,
                                     const std::string& oppositePortrait);
    // Shows the window after the delay (through a queue of its parent); without a parent an
    // error line and nothing else.
    void ShowDelayed(float delay);

    // --- the window ---

    // The information panel hides.
    void OnShow() override;
    // Fades in while it widens from nothing.
    void PlayShowAnimation() override;
    // The first remark.
    void OnShowFinished() override;
    // A click ends the running remark at once and starts the next one.
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;

    const std::deque<SRemark>& GetRemarks() const { return m_Remarks; }
    TVZ::tarvel::ui::CImageWidget* GetPortrait(bool left) const { return (left ? m_LeftPortrait : m_RightPortrait).Get(); }
    TVZ::tarvel::ui::CImageWidget* GetSpare(bool left) const { return (left ? m_LeftSpare : m_RightSpare).Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetPanel(bool left) const { return (left ? m_LeftPanel : m_RightPanel).Get(); }
    TVZ::tarvel::ui::CImageWidget* GetBackground() const { return m_Background.Get(); }
    // The rest place of a side's panel, as the layout puts it.
    const TVZ::Vector& GetPanelRest(bool left) const { return left ? m_LeftRest : m_RightRest; }
    // The side whose panel speaks now (true left) and whether a remark runs.
    bool IsSpeakingLeft() const { return m_SpeakingLeft; }
    bool IsRemarkRunning() const { return m_PanelQueue.Get() != nullptr; }

private:
    void AddRemarkRecord(bool left, const std::string& textKey, float duration, std::string portrait,
                         std::string oppositePortrait);
    void NextRemark();
    // The spare image fades in with the new picture over the portrait, which then takes it.
    void ChangePortrait(bool left, const std::string& path);
    // Ends a queue where it is, without its callbacks, and forgets it.
    static void Drop(CWidgetRef<TVZ::tarvel::helpers::CActionQueue>& queue);
    // Finishes a queue at once (its callbacks run).
    static void Hurry(CWidgetRef<TVZ::tarvel::helpers::CActionQueue>& queue);
    static void SetPortrait(TVZ::tarvel::ui::CImageWidget* portrait, const std::string& path);

    std::deque<SRemark> m_Remarks;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Background;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_LeftPortrait;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_RightPortrait;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_LeftSpare;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_RightSpare;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_LeftPanel;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_RightPanel;
    TVZ::Vector m_LeftRest;
    TVZ::Vector m_RightRest;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_PanelQueue;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_LeftPortraitQueue;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_RightPortraitQueue;
    bool m_SpeakingLeft = true;
};

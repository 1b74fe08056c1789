#pragma once

#include "windows/GameWindow.h"

#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The base of the notices of a find during play (a sticker, a collection piece): a layout with a
// picture (200), a widget 400, a progress text (401) and a close button (100); it opens with the
// find's sound and, once hidden, only leaves its parent.
class CFindNoticeWindow : public CGameWindow
{
public:
    static constexpr int TAG_CLOSE = 100;
    static constexpr int TAG_PICTURE = 200;
    static constexpr int TAG_MARK = 400;
    static constexpr int TAG_PROGRESS = 401;
    static constexpr const char* PROGRESS_KEY = "gv_stickers_title";
    static constexpr const char* OPEN_SOUND = "game_build_complete";

    // The progress text: "gv_stickers_title" with its first "%s" the found count and its first
    // "%v" the total.
    void SetProgress(int found, int total);
    void OnHideFinished() override { LeaveParent(); }

protected:
    // Loads the layout and looks up the parts; the name tells the window in error lines.
    void InitNotice(const std::string& layout, const std::string& name);
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture; }

private:
    TVZ::tarvel::ui::CBaseWidget* m_Mark = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Progress = nullptr;
    TVZ::tarvel::ui::CImageWidget* m_Picture = nullptr;
};

#pragma once

#include "windows/GameWindow.h"

#include <memory>
#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The notice that pops up over everything when a trophy is done: its picture, title and
// description; closing it hands over to the next trophy waiting in the current profile.
class CTrophyWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/trophy.xml";
    static constexpr int PICTURE_TAG = 200;
    static constexpr int TITLE_TAG = 400;
    static constexpr int DESCRIPTION_TAG = 401;
    static constexpr int CLOSE_TAG = 100;

    void Init() override;
    // The trophy's texts "<id>_title", "<id>_description" and picture "images/hud/trophies/<id>.png".
    void SetTrophy(const std::string& id);
    // Leaves its parent, then the current profile shows its next queued trophy.
    void OnHideFinished() override;


private:
    TVZ::tarvel::ui::CImageWidget* m_Picture = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Title = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Description = nullptr;
};

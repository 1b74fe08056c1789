#pragma once

#include "windows/GameWindow.h"

#include <string>
#include <vector>

class CTrophyListElement;
namespace TVZ::tarvel::ui
{
class CListViewWidget;
class CSliderWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The list of the trophies, opened from the title screen: every trophy of the trophy file, two
// per row in the file's order, opened or closed for the current profile's mode, and a counter of
// the trophies done.
class CTrophyListWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/window_trophy_list.xml";
    static constexpr const char* TROPHIES_FILE = "xml/config/trophies.xml";
    enum ETag
    {
        TAG_CLOSE = 100,
        TAG_SLIDER = 101,
        TAG_COUNTER = 400,
        TAG_LIST = 1000,
        TAG_EDITION_MARK = 201
    };

    // The one window of the run, made on the first call.
    static CTrophyListWindow* GetInstance();

    // Builds the rows once, from the trophy file.
    void Init() override;
    // The opened looks and the counter for the current profile and its mode.
    void OnShow() override;
    // The close button hides the window.
    void OnMenuButton();
    void OnHideFinished() override { LeaveParent(); }

    const std::vector<CTrophyListElement*>& GetRows() const { return m_Rows; }
    const std::string& GetEditionName() const { return m_Edition; }

private:
    struct STrophyRow
    {
        std::string id;
        bool largerEdition = false;
    };
    static std::vector<STrophyRow> ReadTrophies();
    void FillList();
    void BindSlider();

    std::string m_Edition;
    TVZ::tarvel::ui::CListViewWidget* m_List = nullptr;
    TVZ::tarvel::ui::CSliderWidget* m_Slider = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Counter = nullptr;
    std::vector<CTrophyListElement*> m_Rows;
};

#pragma once

#include "level/WidgetRef.h"
#include "windows/GameWindow.h"

#include <string>

struct SLevelBalance;
namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CListViewWidget;
} // namespace TVZ::tarvel::ui

// The strategy guide: a scrolling list of the levels of both chapters beside the page of the
// level selected (its picture, its strategy with coloured place letters, its hints and the
// resources it starts with). One for the run, made on first use; it shows and hides at once.
// The pause window opens it at the level played, the extras at the level shown last.
class CStrategyGuideWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/strategy_guide.xml";
    static constexpr const char* MAIN_HEADING_LAYOUT = "xml/screens/title/strategy_guide_title_1.xml";
    static constexpr const char* BONUS_HEADING_LAYOUT = "xml/screens/title/strategy_guide_title_2.xml";
    static constexpr const char* ROW_LAYOUT = "xml/screens/title/strategy_guide_link.xml";
    static constexpr const char* PAGE_LAYOUT = "xml/screens/title/strategy_guide_level.xml";
    // The rows' names: the chapter of their level.
    static constexpr const char* MAIN_ROW = "RK";
    static constexpr const char* BONUS_ROW = "GV";
    // The colour of the place letters (A) to (Z) in a strategy text.
    static constexpr const wchar_t* PLACE_COLOR = L"FF2dc1dc";
    static constexpr int MAIN_LEVELS = 45;
    static constexpr int BONUS_LEVELS = 15;
    enum ETag
    {
        TAG_CLOSE = 100,
        TAG_COLLECTIBLES = 987,
        TAG_LEVEL_LIST = 1000,
        TAG_LEVEL_SLIDER = 101,
        TAG_PAGE_LIST = 1100,
        TAG_PAGE_SLIDER = 102,
        // In a row.
        TAG_ROW_BUTTON = 1400,
        TAG_ROW_NUMBER = 1500,
        // In a page.
        TAG_PICTURE = 1100,
        TAG_STRATEGY = 1000,
        TAG_STRATEGY_HEADING = 1001,
        TAG_HINTS_FRAME = 1002,
        TAG_HINTS = 1003,
        TAG_START_RESOURCES = 999
    };

    // The guide of the run, made and initialised on the first call.
    static CStrategyGuideWindow* GetInstance();

    void Init() override;
    // Selects a level's row (scrolled into view) and shows its page; the page is shown also when
    // the list has no such row.
    void SelectLevel(int level, bool bonusChapter);
    // Builds the page of a level in the page list.
    void ShowLevelPage(int level, bool bonusChapter);
    // A window hidden while the guide is attached and shown again when it closes (null: none).
    void SetReturnWindow(TVZ::tarvel::ui::CBaseWidget* window) { m_ReturnWindow.Reset(window); }
    TVZ::tarvel::ui::CBaseWidget* GetReturnWindow() const { return m_ReturnWindow.Get(); }

    void OnAddedToParent() override;
    // The first time: the level numbers are moved above the rows.
    void OnShowFinished() override;
    void OnHideFinished() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    // The level of the page shown and its chapter.
    int GetSelectedLevel() const { return m_Level; }
    bool IsBonusChapterSelected() const { return m_BonusChapter; }
    TVZ::tarvel::ui::CButtonWidget* GetSelectedButton() const { return m_Selected.Get(); }
    TVZ::tarvel::ui::CListViewWidget* GetLevelList() const { return m_LevelList.Get(); }
    TVZ::tarvel::ui::CListViewWidget* GetPageList() const { return m_PageList.Get(); }
    // The page built last (null before the first).
    TVZ::tarvel::ui::CBaseWidget* GetPage() const { return m_Page.Get(); }
    const std::string& GetEdition() const { return m_Edition; }

    // A strategy text as the page shows it: tabs as spaces, the place letters (A) to (Z) coloured.
    static std::wstring MarkPlaces(std::wstring text);
    // The line of the resources a level starts with.
    static std::wstring StartResourcesLine(const SLevelBalance& balance);

private:
    void OnButton(int tag);
    void BuildLevelList();
    void AddRow(int level, bool bonusChapter);
    TVZ::tarvel::ui::CBaseWidget* LoadContainer(const char* path) const;
    void OnLevelRowClick(const SDispatcherEvent& event);
    void Select(TVZ::tarvel::ui::CButtonWidget* button);
    // Attaches a slider to its list, or hides it in the mobile edition.
    void AttachSlider(TVZ::tarvel::ui::CListViewWidget* list, int sliderTag);
    // Places the hints panel and the strategy text, and sizes the page to them.
    void LayOutPage(TVZ::tarvel::ui::CBaseWidget& page, bool hasHints);

    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_ReturnWindow;
    std::string m_Edition = "desktop";
    CWidgetRef<TVZ::tarvel::ui::CListViewWidget> m_LevelList;
    CWidgetRef<TVZ::tarvel::ui::CListViewWidget> m_PageList;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Page;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_Selected;
    bool m_LabelsMoved = false;
    int m_Level = 0;
    bool m_BonusChapter = false;
};

#pragma once

#include "windows/GameWindow.h"

#include <vector>

namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The collectibles: one picture per level, labelled with the level's number, shown page by page.
// Only the page on screen holds its pictures; leaving a page drops them from the resource cache.
class CCollectiblesWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/collectibles.xml";
    enum ETag
    {
        TAG_CLOSE = 108,
        TAG_PREVIOUS = 110,
        TAG_NEXT = 111,
        TAG_PAGES = 305,
        TAG_HOLDER = 0,
        TAG_LABEL = 1,
        TAG_COUNTER = 400,
        TAG_CAPTION = 401
    };
    // The numbers start again after the main chapter's levels.
    static constexpr int MAIN_CHAPTER_LEVELS = 45;

    void Init() override;
    void OnHideFinished() override { LeaveParent(); }

    // The buttons and counter of the page shown, and its pictures loaded; the unused ones unloaded.
    void ShowPage();
    void ShowPreviousPage(TVZ::tarvel::ui::CButtonWidget* clicked);
    void ShowNextPage(TVZ::tarvel::ui::CButtonWidget* clicked);

    int GetPage() const { return m_Page; }
    int GetPageCount() const { return m_PageCount; }
    // A page by number (1 to the page count), null when there is none.
    TVZ::tarvel::ui::CBaseWidget* GetPageWidget(int page) const;

private:
    TVZ::tarvel::ui::CBaseWidget* Holder() const;
    void NumberPictures();
    // Drops the pictures of the page shown and hides it, then shows the page moved to.
    void TurnTo(int page);

    TVZ::tarvel::ui::CBaseWidget* m_Pages = nullptr;
    TVZ::tarvel::ui::CButtonWidget* m_Previous = nullptr;
    TVZ::tarvel::ui::CButtonWidget* m_Next = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Counter = nullptr;
    TVZ::tarvel::ui::CTextWidget* m_Caption = nullptr;
    int m_Page = 1;
    int m_PageCount = 0;
};

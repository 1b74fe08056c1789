/*
 * Shows a gallery of pictures one page at a time and keeps textures set only on the page in view.
 * Init counts the pages, numbers the labels, binds the arrows and shows page 1. The arrows go
 * through TurnTo, which clears and hides the old page before ShowPage loads the new one and purges
 * the cache. The page number counts from 1 and is also the tag by which the page widget is found.
 */
#include "frontend/windows/CollectiblesWindow.h"

#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "level/GameServices.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using namespace TVZ::tarvel::ui;

void CCollectiblesWindow::Init()
{
    InitFromLayout(LAYOUT, "Collectibles window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
    m_Pages = FindPart<CBaseWidget>(TAG_PAGES, "pages");
    m_Page = 1;
    m_PageCount = 0;
    // The count comes from the holder's children while GetPageWidget searches by tag, so the
    // layout has to tag its pages 1 to the count without gaps.
    if (CBaseWidget* holder = m_Pages ? m_Pages->GetChildByTag(TAG_HOLDER, false) : nullptr)
        m_PageCount = static_cast<int>(holder->GetChildren().size());
    m_Counter = FindPart<CTextWidget>(TAG_COUNTER, "counter");
    m_Caption = FindPart<CTextWidget>(TAG_CAPTION, "caption");
    NumberPictures();
    m_Previous = FindPart<CButtonWidget>(TAG_PREVIOUS, "previous button");
    m_Next = FindPart<CButtonWidget>(TAG_NEXT, "next button");
    BindButton(TAG_PREVIOUS, [this] { ShowPreviousPage(m_Previous); }, "previous button", false);
    BindButton(TAG_NEXT, [this] { ShowNextPage(m_Next); }, "next button", false);
    ShowPage();
}

CBaseWidget* CCollectiblesWindow::Holder() const
{
    return m_Pages ? m_Pages->GetChildByTag(TAG_HOLDER, true) : nullptr;
}

CBaseWidget* CCollectiblesWindow::GetPageWidget(int page) const
{
    CBaseWidget* holder = Holder();
    return holder && page >= 1 ? holder->GetChildByTag(page, true) : nullptr;
}

// One running number goes through the pages in child order, so a page carries on where the one
// before ended. A picture without a label uses up no number.
void CCollectiblesWindow::NumberPictures()
{
    CBaseWidget* holder = Holder();
    if (!holder)
        return;
    int number = 1;
    for (CBaseWidget* page : holder->GetChildren())
    {
        for (CBaseWidget* picture : page->GetChildren())
        {
            auto* label = dynamic_cast<CTextWidget*>(picture->GetChildByTag(TAG_LABEL, true));
            if (!label)
                continue;
            label->SetText(ReplaceInWString(label->GetSourceText(), L"%s", IntToWString(number), false));
            // After 45 the count returns to 1, so the 46th labelled picture reads 1 and the 47th
            // reads 2.
            number = number == MAIN_CHAPTER_LEVELS ? 1 : number + 1;
        }
    }
}

void CCollectiblesWindow::ShowPage()
{
    if (m_Previous)
    {
        m_Previous->SetVisible(true);
        m_Previous->SetDisabled(m_Page == 1);
    }
    if (m_Next)
    {
        m_Next->SetVisible(true);
        m_Next->SetDisabled(m_Page == m_PageCount);
    }
    if (m_Counter)
    {
        m_Counter->SetVisible(true);
        m_Counter->SetText(IntToWString(m_Page) + L"/" + IntToWString(m_PageCount));
    }
    if (CBaseWidget* page = GetPageWidget(m_Page))
    {
        page->SetVisible(true);
        for (CBaseWidget* child : page->GetChildren())
        {
            // The name of an image widget serves as the name of its texture.
            if (auto* picture = dynamic_cast<CImageWidget*>(child))
                picture->SetTexture(picture->GetName());
        }
    }
    // This comes last: the new textures are already set and TurnTo has let go of the old ones, so
    // those can go as unused.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        cache->UnloadUnused();
}

void CCollectiblesWindow::TurnTo(int page)
{
    // The page number must still be the old one here, since it finds the page to clear.
    if (CBaseWidget* shown = GetPageWidget(m_Page))
    {
        for (CBaseWidget* child : shown->GetChildren())
        {
            if (auto* picture = dynamic_cast<CImageWidget*>(child))
                picture->SetTextureResource(nullptr);
        }
        shown->SetVisible(false);
    }
    m_Page = page;
    ShowPage();
}

void CCollectiblesWindow::ShowPreviousPage(CButtonWidget* clicked)
{
    if (m_Page <= 1)
        return;
    TurnTo(m_Page - 1);
    if (clicked && m_Page == 1)
        clicked->SetDisabled(true);
    if (m_Next)
        m_Next->SetDisabled(false);
}

void CCollectiblesWindow::ShowNextPage(CButtonWidget* clicked)
{
    // With no pages the test is 1 >= 0, so nothing turns.
    if (m_Page >= m_PageCount)
        return;
    TurnTo(m_Page + 1);
    if (clicked && m_Page == m_PageCount)
        clicked->SetDisabled(true);
    if (m_Previous)
        m_Previous->SetDisabled(false);
}

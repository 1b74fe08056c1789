/*
 * Fills two lists: one with a row for each level, the other with a single page that is rebuilt for
 * each level chosen. A row click or SelectLevel leads to ShowLevelPage, which loads the page
 * layout, fills it from the texts and the balance records, and has LayOutPage place and size it.
 * The chapter travels in the row's name and the level in its button's name. The selected row is
 * the one whose button is disabled. A return window has to be set before the guide is added to a
 * parent, because it is hidden at that moment.
 */
#include "windows/StrategyGuideWindow.h"

#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "level/BalanceConfig.h"
#include "level/CollectiblesDisplay.h"
#include "level/GameServices.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

#include <charconv>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;
using ui::CListViewWidget;
using ui::CTextWidget;

namespace
{
// What the texts give for a key they do not have.
const std::wstring MISSING_TEXT = L"default_text";
constexpr float HINTS_GAP = 70.0f;
constexpr float STRATEGY_BELOW_HEADING = 40.0f;
constexpr float PAGE_MARGIN = 10.0f;

template <class T>
T* DirectChild(const CBaseWidget& parent, int tag)
{
    return dynamic_cast<T*>(parent.GetChildByTag(tag, false));
}
} // namespace

CStrategyGuideWindow* CStrategyGuideWindow::GetInstance()
{
    return CKeptWindow<CStrategyGuideWindow>::GetOrCreate();
}

void CStrategyGuideWindow::Init()
{
    m_ReturnWindow.Reset(nullptr);
    // Read before the lists are built, because AttachSlider chooses by edition.
    m_Edition = CGameServices::GetConfigString("edition", "desktop");
    InitFromLayout(LAYOUT, "Strategy guide window");
    // The new rows have their labels inside them again, so the next show must move them.
    m_LabelsMoved = false;
    m_Selected.Reset(nullptr);
    m_Page.Reset(nullptr);
    for (int tag : {TAG_CLOSE, TAG_COLLECTIBLES})
    {
        if (!BindButton(tag, [this, tag] { OnButton(tag); }, "button", false))
            TVZ::PrintError("Trophy list window, menu btn can't find");
    }
    // Looked up before the first page is loaded and kept from then on: a page's strategy text and
    // picture use the same tags, 1000 and 1100, so a later search of the whole tree could meet
    // them.
    m_LevelList.Reset(dynamic_cast<CListViewWidget*>(GetChildByTag(TAG_LEVEL_LIST, true)));
    m_PageList.Reset(dynamic_cast<CListViewWidget*>(GetChildByTag(TAG_PAGE_LIST, true)));
    if (!m_LevelList || !m_PageList)
        TVZ::PrintError("Trophy list window, list can't find");
    BuildLevelList();
}

void CStrategyGuideWindow::OnButton(int tag)
{
    if (tag == TAG_CLOSE)
    {
        Hide();
        return;
    }
    if (ICollectiblesDisplay* collectibles = CGameServices::GetCollectibles())
        collectibles->ShowCollectibles(this);
}

// The container has no parent yet. The caller must add it to a list or destroy it.
CBaseWidget* CStrategyGuideWindow::LoadContainer(const char* path) const
{
    CBaseWidget* container = Create<CBaseWidget>();
    container->LoadFromFile(path);
    return container;
}

void CStrategyGuideWindow::BuildLevelList()
{
    CListViewWidget* list = m_LevelList.Get();
    if (list)
    {
        list->RemoveAllItems();
        list->AddItem(LoadContainer(MAIN_HEADING_LAYOUT));
        for (int level = 1; level <= MAIN_LEVELS; ++level)
            AddRow(level, false);
        list->AddItem(LoadContainer(BONUS_HEADING_LAYOUT));
        for (int level = 1; level <= BONUS_LEVELS; ++level)
            AddRow(level, true);
    }
    // Also runs without a list, so that the mobile edition still hides the slider.
    AttachSlider(list, TAG_LEVEL_SLIDER);
    // Matches the row that AddRow selected while the list was filled: level 1 of the main chapter.
    ShowLevelPage(1, false);
}

// Needs m_LevelList to be set; BuildLevelList calls it only then.
void CStrategyGuideWindow::AddRow(int level, bool bonusChapter)
{
    CBaseWidget* row = LoadContainer(ROW_LAYOUT);
    if (auto* number = dynamic_cast<CTextWidget*>(row->GetChildByTag(TAG_ROW_NUMBER, true)))
        number->SetText(std::to_wstring(level));
    // OnLevelRowClick and SelectLevel read the chapter from this name.
    row->SetName(bonusChapter ? BONUS_ROW : MAIN_ROW);
    m_LevelList->AddItem(row);
    // Only a direct child will do, because OnLevelRowClick takes the button's parent for the row.
    // A row without such a button stays in the list but cannot be chosen.
    auto* button = DirectChild<CButtonWidget>(*row, TAG_ROW_BUTTON);
    if (!button)
        return;
    button->AddEventListener(0, [this, life = GetLifeToken()](const SDispatcherEvent& event) {
        if (!life.expired())
            OnLevelRowClick(event);
    });
    // The level number as text, parsed again on a click and compared in SelectLevel.
    button->SetName(std::to_string(level));
    if (level == 1 && !bonusChapter)
        Select(button);
}

// Enables the former button and disables the new one, so that one row at a time is marked and it
// takes no clicks. Null only clears the selection.
void CStrategyGuideWindow::Select(CButtonWidget* button)
{
    if (CButtonWidget* previous = m_Selected.Get())
        previous->SetDisabled(false);
    m_Selected.Reset(button);
    if (button)
        button->SetDisabled(true);
}

void CStrategyGuideWindow::AttachSlider(CListViewWidget* list, int sliderTag)
{
    auto* slider = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(sliderTag, true));
    if (!slider)
    {
        TVZ::PrintError("Trophy list window, list slider can't find");
        return;
    }
    if (m_Edition == "mobile")
    {
        slider->SetCatchTouch(false);
        slider->SetVisible(false);
    }
    else if (list)
        list->SetSlider(slider);
}

void CStrategyGuideWindow::OnLevelRowClick(const SDispatcherEvent& event)
{
    auto* button = dynamic_cast<CButtonWidget*>(event.sender);
    // Both conditions matter: when SelectLevel finds no row, the former button stays remembered
    // but is enabled, and a click on it must still bring its page back.
    if (event.id != 0 || !button || (button == m_Selected.Get() && button->IsDisabled()))
        return;
    int level = 0;
    const std::string& name = button->GetName();
    // The whole name has to be a number: "12" gives 12, while "12a" stops at the letter and is
    // refused.
    if (!name.empty() && std::from_chars(name.data(), name.data() + name.size(), level).ptr != name.data() + name.size())
    {
        TVZ::PrintError("Strategy guide, a level button named \"%s\" is no level number", button->GetName().c_str());
        return;
    }
    const bool bonusChapter = button->GetParent() && button->GetParent()->GetName() == BONUS_ROW;
    ShowLevelPage(level, bonusChapter);
    Select(button);
}

void CStrategyGuideWindow::SelectLevel(int level, bool bonusChapter)
{
    // Enabled before the search, so that no row looks selected when the level has none.
    if (CButtonWidget* selected = m_Selected.Get())
        selected->SetDisabled(false);
    if (CListViewWidget* list = m_LevelList.Get(); list && list->GetContent())
    {
        const std::string name = std::to_string(level);
        const char* chapter = bonusChapter ? BONUS_ROW : MAIN_ROW;
        for (CBaseWidget* row : list->GetContent()->GetChildren())
        {
            // After the first show the number labels are children of the content too. They are not
            // rows, and the tests for button and chapter name pass over them.
            auto* button = dynamic_cast<CButtonWidget*>(row->GetChildByTag(TAG_ROW_BUTTON, true));
            if (!button || row->GetName() != chapter || button->GetName() != name)
                continue;
            // From the list's start, so that the row comes into view however far it was scrolled.
            list->ScrollTo(-row->GetPositionY());
            m_Selected.Reset(nullptr);
            Select(button);
            break;
        }
    }
    ShowLevelPage(level, bonusChapter);
}

std::wstring CStrategyGuideWindow::MarkPlaces(std::wstring text)
{
    text = ReplaceInWString(text, L"\t", L" ", true);
    // Only a single capital in brackets is marked: "(B)" becomes "<color:FF2dc1dc>(B)</color>",
    // while "(b)" and "(AB)" stay as they are.
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
    {
        const std::wstring place = std::wstring(L"(") + letter + L")";
        text = ReplaceInWString(text, place, std::wstring(L"<color:") + PLACE_COLOR + L">" + place + L"</color>", true);
    }
    return text;
}

std::wstring CStrategyGuideWindow::StartResourcesLine(const SLevelBalance& balance)
{
    int sum = 0;
    // The index of the last amount that is not zero, which decides where the line ends. With 50,
    // 0, 20 and nothing after, it is 2: the 50 is followed by the separator text, the 0 is left
    // out and the 20 gets the end text.
    int last = -1;
    for (int i = 0; i < static_cast<int>(CBalanceConfig::START_RESOURCES); ++i)
    {
        sum += balance.GetStartResource(i);
        if (balance.GetStartResource(i) != 0)
            last = i;
    }
    if (sum == 0)
        return ui::CWidgetServices::GetText("sg_common_no_resources");
    std::wstring line;
    for (int i = 0; i <= last; ++i)
    {
        const int amount = balance.GetStartResource(i);
        if (amount == 0)
            continue;
        line += ReplaceInWString(ui::CWidgetServices::GetText("sg_start_res_" + std::to_string(i)), L"%s",
                                      std::to_wstring(amount), false);
        line += ui::CWidgetServices::GetText(i == last ? "sg_start_res_end" : "sg_start_res_separator");
    }
    return line;
}

void CStrategyGuideWindow::ShowLevelPage(int level, bool bonusChapter)
{
    m_Level = level;
    m_BonusChapter = bonusChapter;
    CListViewWidget* pages = m_PageList.Get();
    if (pages)
    {
        pages->RemoveAllItems();
        pages->ScrollToStart();
    }
    CBaseWidget* page = LoadContainer(PAGE_LAYOUT);
    m_Page.Reset(page);

    const std::string number = std::to_string(level);
    // Bonus level 3 uses the keys "sg_gv_3_strategy" and "sg_gv_3_hints", main level 3
    // "sg_3_strategy" and "sg_3_hints". A missing strategy is reported and its placeholder is
    // shown; missing hints hide the hints panel instead.
    const std::string prefix = (bonusChapter ? "sg_gv_" : "sg_") + number;
    const std::wstring strategy = ui::CWidgetServices::GetText(prefix + "_strategy");
    if (strategy == MISSING_TEXT)
        TVZ::PrintError("Strategy guide, no text \"%s_strategy\" for %s level %d", prefix.c_str(),
                        bonusChapter ? "bonus" : "main", level);
    const std::wstring hints = ui::CWidgetServices::GetText(prefix + "_hints");
    if (auto* hintsText = DirectChild<CTextWidget>(*page, TAG_HINTS))
        hintsText->SetText(hints);
    if (auto* picture = dynamic_cast<ui::CImageWidget*>(page->GetChildByTag(TAG_PICTURE, true)))
        picture->SetTexture(std::string("images/gv/sg/strategy/") + (bonusChapter ? "gv/" : "rk/") + number + ".jpg");
    if (auto* strategyText = DirectChild<CTextWidget>(*page, TAG_STRATEGY))
        strategyText->SetText(MarkPlaces(strategy));

    const CBalanceConfig& balance = CBalanceConfig::GetInstance();
    const auto& records = bonusChapter ? balance.GetBonusLevels() : balance.GetLevels();
    const auto record = records.find(level);
    // A level without a record gets the line of a default-made balance.
    if (auto* resources = DirectChild<CTextWidget>(*page, TAG_START_RESOURCES))
        resources->SetText(StartResourcesLine(record != records.end() ? record->second : SLevelBalance{}));

    // Comes after the texts are set, because the positions and the page's height are measured from
    // them, and before the list takes the page.
    LayOutPage(*page, hints != MISSING_TEXT);
    if (pages)
        pages->AddItem(page);
    else
        page->Destroy();
    AttachSlider(pages, TAG_PAGE_SLIDER);
    // Comes last, when the former page has left the list and the new picture is set.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        cache->UnloadUnused();
}

void CStrategyGuideWindow::LayOutPage(CBaseWidget& page, bool hasHints)
{
    auto* hints = DirectChild<CBaseWidget>(page, TAG_HINTS);
    CBaseWidget* frame = DirectChild<CBaseWidget>(page, TAG_HINTS_FRAME);
    float y = 0.0f;
    if (hasHints)
    {
        if (hints)
        {
            // The page is not in the list yet, so the scale read below has to be brought up to
            // date here.
            hints->UpdateTransform();
            // The strategy heading goes below the hints: hints at 300 with a height of 120 and
            // scale 1 give 120 + 70 + 300 = 490, and the strategy text then stands at 530.
            y = hints->GetSize().y * hints->GetWorldTransform().scale.y + HINTS_GAP + hints->GetPositionY();
            hints->SetVisible(true);
        }
        if (frame)
            frame->SetVisible(true);
    }
    else
    {
        if (hints)
            hints->SetVisible(false);
        if (frame)
        {
            frame->SetVisible(false);
            // Without hints the heading moves up into the place of the hidden frame.
            y = frame->GetPositionY();
        }
    }
    if (CBaseWidget* heading = DirectChild<CBaseWidget>(page, TAG_STRATEGY_HEADING))
        heading->SetPositionY(y);
    CBaseWidget* strategy = DirectChild<CBaseWidget>(page, TAG_STRATEGY);
    if (!strategy)
        return;
    strategy->SetPositionY(y + STRATEGY_BELOW_HEADING);
    // The page comes before its child, whose transform builds on it; both must be current before
    // the corners are read below.
    page.UpdateTransform();
    page.UpdateCorners();
    strategy->UpdateTransform();
    strategy->UpdateCorners();
    // Measured from the page's top, wherever the page stands now.
    const float scale = page.GetWorldTransform().scale.y;
    const float bottom = strategy->GetQuad()[3].y - page.GetQuad()[0].y;
    // Corners are in world units and the size in the page's own, hence the division: a distance of
    // 600 at scale 0.5 gives 1200, and the margin makes 1210. At scale zero the distance is taken
    // undivided.
    page.SetSize(TVZ::Vector(page.GetSize().x, (scale != 0.0f ? bottom / scale : bottom) + PAGE_MARGIN));
}

void CStrategyGuideWindow::OnShowFinished()
{
    if (m_LabelsMoved)
        return;
    // Set before the list is checked, so the move is tried once after each Init, even when there
    // is no content.
    m_LabelsMoved = true;
    CListViewWidget* list = m_LevelList.Get();
    CBaseWidget* content = list ? list->GetContent() : nullptr;
    if (!content)
        return;
    // A copy, because MoveToParent below adds the labels to the children of this same content.
    const std::vector<CBaseWidget*> rows = content->GetChildren();
    for (CBaseWidget* row : rows)
    {
        CBaseWidget* number = row->GetChildByTag(TAG_ROW_NUMBER, true);
        if (!number)
            continue;
        // The label's own offset is added to the centre of the row's button, in the content's
        // coordinates: label 0, row 80, button 5 and half of a height of 40 give 0 + 80 + 5 + 20 =
        // 105.
        TVZ::Vector at = number->GetPosition() + row->GetPosition();
        if (const CBaseWidget* button = row->GetChildByTag(TAG_ROW_BUTTON, true))
            at = at + button->GetPosition() + button->GetSize() * TVZ::Vector(0.5f, 0.5f, 0.0f);
        number->MoveToParent(content, true);
        number->SetAnchor(HS_UL);
        number->SetPosition(at);
    }
}

void CStrategyGuideWindow::OnAddedToParent()
{
    if (CBaseWidget* back = m_ReturnWindow.Get())
        back->SetVisible(false);
}

void CStrategyGuideWindow::OnHideFinished()
{
    LeaveParent();
    if (CBaseWidget* back = m_ReturnWindow.Get())
        back->SetVisible(true);
    // Forgotten after each closing, so whoever opens the guide over a window must set it again.
    m_ReturnWindow.Reset(nullptr);
}

// Restores the opacity and scale that PlayHideAnimation left at zero. With no animation to report
// its end, OnShowFinished is called directly.
void CStrategyGuideWindow::PlayShowAnimation()
{
    SetOpacity(255.0f);
    SetScaleOne(1.0f);
    OnShowFinished();
}

void CStrategyGuideWindow::PlayHideAnimation()
{
    SetOpacity(0.0f);
    SetScaleOne(0.0f);
    // Called directly for the same reason; it detaches the guide and brings the return window
    // back.
    OnHideFinished();
}

// The strategy guide on the shipped layouts: the rows of both chapters, the page of a level with
// its coloured place letters, hints and start resources, the selection by click and by the
// pause window, and the window it hides while it is open.
#include "MenuWindows.h"

#include "level/CollectiblesDisplay.h"
#include "level/LevelBalance.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetServices.h"
#include "windows/StrategyGuideWindow.h"

#include <fstream>
#include <iterator>

using namespace TVZ::tarvel::ui;

namespace
{
// The test's own guide texts, added to the shipped texts (a key given twice reads as the last).
const char* GUIDE_TEXTS = R"(
    <s key="sg_7_strategy" en="Walk (B) first,	then (A)." de="Erst (B),	dann (A)."/>
    <s key="sg_7_hints" en="Keep the workers busy." de="Halte die Arbeiter beschäftigt."/>
    <s key="sg_gv_7_strategy" en="The dunes' seventh (C)." de="Die siebte Düne (C)."/>
    <s key="sg_90_strategy" en="No hints here." de="Hier keine Tipps."/>
)";

// Every test starts with the texts and balance already loaded, so the first GetInstance in a test
// body meets them. The helpers find widgets by tag and name: a list row is named after its
// chapter, RK or GV, and the button in it after its level number. Changing those names in the
// window breaks RowButton and the tests built on it.
class StrategyGuideWindowTest : public MenuWindows
{
protected:
    StrategyGuideWindowTest()
    {
        MakePlayers(2, {L"Alda"});
        world.UseOwnLevels();
        // Read in binary so that the bytes of the UTF-8 text are copied unchanged.
        std::ifstream shipped(std::string(TVZ_TEST_DATA_DIR) + "/xml/strings.xml", std::ios::binary);
        std::string texts((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        // Goes in before the last closing tag, so the test's entries come after the shipped ones
        // and win for a repeated key. Without that tag rfind returns npos and insert throws, which
        // fails the test at once.
        texts.insert(texts.rfind("</strings>"), GUIDE_TEXTS);
        // The merged file has to be in place before LoadTexts runs.
        world.WriteData("xml/strings.xml", texts);
        world.LoadTexts();
        // The first table serves the RK chapter and the second the GV chapter. Level 7 stands in
        // both with different amounts, so a mix-up of the chapters shows in the resources line.
        // Level 90 has nothing but zeros.
        world.LoadBalance("<levels><level id='7' start_resources='5,0,3,0,0'/><level id='90' start_resources='0,0,0,0,0'/></levels>",
                          "<levels><level id='7' start_resources='0,0,0,0,12'/></levels>");
    }
    // A display registered by a test is a local of its body and is gone by the time this runs, so
    // the pointer must not survive into the next test.
    ~StrategyGuideWindowTest() override { CGameServices::SetCollectibles(nullptr); }

    static std::wstring Text(const char* key) { return CWidgetServices::GetText(key); }
    // Puts the amount in place of the first %s, so 12 replaces exactly those two characters. A
    // text without %s makes replace throw instead of giving a wrong expectation.
    static std::wstring With(const char* key, int amount)
    {
        std::wstring text = Text(key);
        text.replace(text.find(L"%s"), 2, std::to_wstring(amount));
        return text;
    }
    // The level rows of the list (headings left out), in list order.
    static std::vector<CBaseWidget*> Rows(const CStrategyGuideWindow& guide)
    {
        std::vector<CBaseWidget*> rows;
        // A heading has no row button, which is how the two kinds of list items are told apart.
        for (CBaseWidget* row : guide.GetLevelList()->GetContent()->GetChildren())
            if (row->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, false))
                rows.push_back(row);
        return rows;
    }
    // Chapter and level are both compared because the numbers repeat: level 7 exists in RK and in
    // GV. The result is null when no row matches.
    static CButtonWidget* RowButton(const CStrategyGuideWindow& guide, const std::string& chapter, int level)
    {
        for (CBaseWidget* row : Rows(guide))
        {
            auto* button = dynamic_cast<CButtonWidget*>(row->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, false));
            if (row->GetName() == chapter && button->GetName() == std::to_string(level))
                return button;
        }
        return nullptr;
    }
    // A click on a level row, as the button posts it.
    static void ClickRow(CButtonWidget* button)
    {
        // The event is sent from the button itself with no pointer position, so a row far down the
        // list can be clicked without scrolling to it first.
        SDispatcherEvent event(0);
        event.sender = button;
        button->DispatchEvent(event);
    }
    static CTextWidget* PageText(const CStrategyGuideWindow& guide, int tag)
    {
        return dynamic_cast<CTextWidget*>(guide.GetPage()->GetChildByTag(tag, false));
    }
    static std::string Picture(const CStrategyGuideWindow& guide)
    {
        auto* image = dynamic_cast<CImageWidget*>(guide.GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_PICTURE, true));
        // The question mark makes a missing picture a readable mismatch in the comparison instead
        // of a null access.
        return image ? image->GetTextureName() : "?";
    }
};

// The collectibles as the front end shows them: written down.
class RecordingCollectibles : public ICollectiblesDisplay
{
public:
    // Only the parent is kept, which tells both how often the display was asked for and over which
    // window.
    void ShowCollectibles(CBaseWidget* parent) override { parents.push_back(parent); }
    std::vector<CBaseWidget*> parents;
};
} // namespace

TEST_F(StrategyGuideWindowTest, ThePlaceLettersAreColouredAndTabsBecomeSpaces)
{
    // The tab in the input becomes one plain space, and the tags enclose the brackets together
    // with the letter.
    EXPECT_EQ(CStrategyGuideWindow::MarkPlaces(L"Go (B) then\t(A)."),
              L"Go <color:FF2dc1dc>(B)</color> then <color:FF2dc1dc>(A)</color>.");
    // Neighbouring marks each get their own pair of tags. A small letter, two letters in one
    // bracket, or a letter without its opening bracket stay as they are.
    EXPECT_EQ(CStrategyGuideWindow::MarkPlaces(L"(Z)(Z) and (a), (AB), A)"),
              L"<color:FF2dc1dc>(Z)</color><color:FF2dc1dc>(Z)</color> and (a), (AB), A)");
}

TEST_F(StrategyGuideWindowTest, TheStartResourcesLineNamesTheNonZeroAmounts)
{
    SLevelBalance balance;
    // The position in the list picks the text key: 5 at position 0 uses sg_start_res_0 and 3 at
    // position 2 uses sg_start_res_2. The zeros between them leave no trace, not even a separator.
    balance.start_resources = {5, 0, 3, 0, 0};
    EXPECT_EQ(CStrategyGuideWindow::StartResourcesLine(balance),
              With("sg_start_res_0", 5) + Text("sg_start_res_separator") + With("sg_start_res_2", 3) + Text("sg_start_res_end"));
    // A single amount goes straight to the end text, without a separator.
    balance.start_resources = {0, 0, 0, 0, 9};
    EXPECT_EQ(CStrategyGuideWindow::StartResourcesLine(balance), With("sg_start_res_4", 9) + Text("sg_start_res_end"));
    balance.start_resources = {0, 0, 0, 0, 0};
    EXPECT_EQ(CStrategyGuideWindow::StartResourcesLine(balance), Text("sg_common_no_resources"));
    EXPECT_EQ(CStrategyGuideWindow::StartResourcesLine(SLevelBalance{}), Text("sg_common_no_resources"));
    // A missing key reads as default_text, and two missing texts would compare equal above. This
    // proves that the text really exists.
    EXPECT_NE(Text("sg_common_no_resources"), L"default_text");
}

TEST_F(StrategyGuideWindowTest, TheListHoldsEveryLevelOfBothChaptersWithLevelOneSelected)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    ASSERT_NE(guide->GetLevelList(), nullptr);
    const std::vector<CBaseWidget*> rows = Rows(*guide);
    // 45 levels of the first chapter and 15 of the second.
    ASSERT_EQ(rows.size(), 60u);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const bool bonus = i >= 45;
        // Index 44 is RK level 45, index 45 starts again at GV level 1, and index 59 is GV level
        // 15.
        const int level = static_cast<int>(bonus ? i - 44 : i + 1);
        EXPECT_EQ(rows[i]->GetName(), bonus ? "GV" : "RK") << i;
        EXPECT_EQ(rows[i]->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, false)->GetName(), std::to_string(level)) << i;
        EXPECT_EQ(TextOf(*rows[i], CStrategyGuideWindow::TAG_ROW_NUMBER), std::to_wstring(level)) << i;
    }
    // Two headings: before the first level of each chapter.
    const auto& items = guide->GetLevelList()->GetContent()->GetChildren();
    // 60 rows and 2 headings, at index 0 and, after the 45 RK rows, at index 46. The count is
    // taken before the guide is opened, because the first showing moves row numbers into the same
    // content.
    ASSERT_EQ(items.size(), 62u);
    EXPECT_EQ(items[0]->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, true), nullptr);
    EXPECT_EQ(items[46]->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, true), nullptr);
    EXPECT_EQ(guide->GetSelectedButton(), RowButton(*guide, "RK", 1));
    // The selected row is marked by disabling its button, so the tests read the selection from
    // there as well.
    EXPECT_TRUE(guide->GetSelectedButton()->IsDisabled());
    EXPECT_EQ(guide->GetSelectedLevel(), 1);
    EXPECT_FALSE(guide->IsBonusChapterSelected());
    EXPECT_EQ(Picture(*guide), "images/gv/sg/strategy/rk/1.jpg");
    // Both bars are the lists' own in the desktop edition; the level list's thumb shows how much
    // of the list is in view.
    EXPECT_EQ(guide->GetLevelList()->GetSlider(), guide->GetChildByTag(CStrategyGuideWindow::TAG_LEVEL_SLIDER, true));
    EXPECT_EQ(guide->GetPageList()->GetSlider(), guide->GetChildByTag(CStrategyGuideWindow::TAG_PAGE_SLIDER, true));
    CSliderWidget* bar = guide->GetLevelList()->GetSlider();
    ASSERT_NE(bar->GetButton(), nullptr);
    // The share of the content that fits into the view. A view a quarter as high as its content
    // gives a thumb a quarter as long as the bar; the length is the x size, even though the list
    // scrolls along y.
    const float inView = guide->GetLevelList()->GetSize().y / guide->GetLevelList()->GetContent()->GetSize().y;
    EXPECT_NEAR(bar->GetButton()->GetSize().x, bar->GetSize().x * inView, 1.0f);
    EXPECT_GT(bar->GetButton()->GetSize().y, 0.0f);
}

TEST_F(StrategyGuideWindowTest, ALevelPageShowsItsColouredStrategyHintsAndStartResources)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    guide->ShowLevelPage(7, false);
    CTextWidget* strategy = PageText(*guide, CStrategyGuideWindow::TAG_STRATEGY);
    ASSERT_NE(strategy, nullptr);
    // The markup keeps the colour tags, while GetText gives the bare words and the colour runs
    // carry the colouring. The tab of the test's text is a space in both.
    EXPECT_EQ(strategy->GetMarkupText(), L"Walk <color:FF2dc1dc>(B)</color> first, then <color:FF2dc1dc>(A)</color>.");
    EXPECT_EQ(strategy->GetText(), L"Walk (B) first, then (A).");
    EXPECT_FALSE(strategy->GetColorRuns().empty());
    CTextWidget* hints = PageText(*guide, CStrategyGuideWindow::TAG_HINTS);
    EXPECT_EQ(hints->GetText(), L"Keep the workers busy.");
    EXPECT_TRUE(hints->IsVisible());
    EXPECT_TRUE(guide->GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_HINTS_FRAME, false)->IsVisible());
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_START_RESOURCES)->GetText(),
              With("sg_start_res_0", 5) + Text("sg_start_res_separator") + With("sg_start_res_2", 3) + Text("sg_start_res_end"));
    EXPECT_EQ(Picture(*guide), "images/gv/sg/strategy/rk/7.jpg");
    // Below the hints: the heading 70 under the hints' last line, the strategy 40 under that.
    const float below = hints->GetSize().y * hints->GetWorldTransform().scale.y + 70.0f + hints->GetPositionY();
    // The hints' height is multiplied by their world scale to get the height they take up on the
    // page, so a scaled text still pushes the heading down by the right amount.
    EXPECT_FLOAT_EQ(guide->GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_STRATEGY_HEADING, false)->GetPositionY(), below);
    EXPECT_FLOAT_EQ(strategy->GetPositionY(), below + 40.0f);
    // The page reaches 10 below the strategy's last line, and is the page list's one item.
    EXPECT_NEAR(guide->GetPage()->GetSize().y, strategy->GetPositionY() + strategy->GetSize().y + 10.0f, 1.0f);
    ASSERT_EQ(guide->GetPageList()->GetContent()->GetChildren().size(), 1u);
    EXPECT_EQ(guide->GetPageList()->GetContent()->GetChildren()[0], guide->GetPage());
}

TEST_F(StrategyGuideWindowTest, APageWithoutHintsMovesTheStrategyUp)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    // Level 90 has a strategy among the test's texts but no hints, which is the case under test.
    guide->ShowLevelPage(90, false); // above the chapters: no shipped texts
    CBaseWidget* frame = guide->GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_HINTS_FRAME, false);
    EXPECT_FALSE(frame->IsVisible());
    EXPECT_FALSE(PageText(*guide, CStrategyGuideWindow::TAG_HINTS)->IsVisible());
    // With the hints hidden, the heading takes the place of their frame instead of leaving a gap.
    EXPECT_FLOAT_EQ(guide->GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_STRATEGY_HEADING, false)->GetPositionY(),
                    frame->GetPositionY());
    // The distance from heading to strategy is the same 40 as on a page with hints; only the
    // starting point moves.
    EXPECT_FLOAT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_STRATEGY)->GetPositionY(), frame->GetPositionY() + 40.0f);
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_START_RESOURCES)->GetText(), Text("sg_common_no_resources"));
}

TEST_F(StrategyGuideWindowTest, ALevelWithoutTextSaysSoAndStillShowsItsPage)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    // Capturing starts before the page is built, so the error line about the absent text is
    // recorded.
    ConsoleCapture console;
    // Level 77 has neither a text nor a balance entry, yet the page must be built and its picture
    // name still follows from chapter and number.
    guide->ShowLevelPage(77, true);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_STRATEGY)->GetText(), L"default_text");
    EXPECT_FALSE(PageText(*guide, CStrategyGuideWindow::TAG_HINTS)->IsVisible());
    EXPECT_EQ(Picture(*guide), "images/gv/sg/strategy/gv/77.jpg");
}

TEST_F(StrategyGuideWindowTest, AClickOnARowSelectsItsLevelAndAClickOnTheSelectedOneDoesNothing)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    CButtonWidget* first = RowButton(*guide, "RK", 1);
    CButtonWidget* seventh = RowButton(*guide, "GV", 7);
    // Chooses GV 7, whose number also exists in RK, so the text and resources below show that the
    // chapter counts too.
    ClickRow(seventh);
    EXPECT_EQ(guide->GetSelectedLevel(), 7);
    EXPECT_TRUE(guide->IsBonusChapterSelected());
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_STRATEGY)->GetText(), L"The dunes' seventh (C).");
    // The 12 comes from the second balance table, where it is the last of five amounts and so uses
    // key 4.
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_START_RESOURCES)->GetText(), With("sg_start_res_4", 12) + Text("sg_start_res_end"));
    EXPECT_TRUE(seventh->IsDisabled());
    EXPECT_FALSE(first->IsDisabled());
    EXPECT_EQ(guide->GetSelectedButton(), seventh);
    CBaseWidget* page = guide->GetPage();
    ClickRow(seventh);
    // The page is compared by pointer: a click on the row already selected must not build a new
    // one.
    EXPECT_EQ(guide->GetPage(), page);
    // Same number, other chapter. The selected level stays 7 and only the chapter flag changes, so
    // a check of the number alone would take this for a repeated click.
    ClickRow(RowButton(*guide, "RK", 7));
    EXPECT_EQ(guide->GetSelectedLevel(), 7);
    EXPECT_FALSE(guide->IsBonusChapterSelected());
    EXPECT_FALSE(seventh->IsDisabled());
}

TEST_F(StrategyGuideWindowTest, SelectingALevelScrollsItsRowIntoViewFromWhereverTheListWas)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    // The guide is opened first, so scrolling is tested on a list that is on show.
    Open(*guide);
    CListViewWidget* list = guide->GetLevelList();
    CButtonWidget* seventh = RowButton(*guide, "GV", 7);
    guide->SelectLevel(7, true);
    EXPECT_EQ(guide->GetSelectedButton(), seventh);
    EXPECT_TRUE(seventh->IsDisabled());
    EXPECT_FALSE(RowButton(*guide, "RK", 1)->IsDisabled());
    EXPECT_EQ(PageText(*guide, CStrategyGuideWindow::TAG_STRATEGY)->GetText(), L"The dunes' seventh (C).");
    EXPECT_EQ(Picture(*guide), "images/gv/sg/strategy/gv/7.jpg");
    // Near the end the list stops at its last item.
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), list->GetSize().y - list->GetContent()->GetSize().y);
    // Level 20 lies far enough from both ends for its row to reach the top of the view, unlike GV
    // 7, where the list stops at its end.
    CButtonWidget* twentieth = RowButton(*guide, "RK", 20);
    guide->SelectLevel(20, false);
    // The scroll position is the negative distance of the row from the top of the content: a row
    // at 600 needs -600.
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), -twentieth->GetParent()->GetPositionY());
    // Coming back from level 3 must give the same position, so the result may depend on the row
    // alone and not on where the list stood.
    guide->SelectLevel(3, false);
    guide->SelectLevel(20, false);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), -twentieth->GetParent()->GetPositionY());
    EXPECT_TRUE(twentieth->IsDisabled());
    EXPECT_FALSE(RowButton(*guide, "RK", 3)->IsDisabled());
    // A level without a row: its page, and no row selected any more.
    guide->SelectLevel(99, false);
    // Choosing a level without a row must still release the button selected before.
    EXPECT_FALSE(twentieth->IsDisabled());
    EXPECT_EQ(guide->GetSelectedLevel(), 99);
}

TEST_F(StrategyGuideWindowTest, TheNumbersMoveAboveTheRowsOnceAtTheFirstShowing)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    CButtonWidget* button = RowButton(*guide, "RK", 2);
    CBaseWidget* row = button->GetParent();
    // Fetched before the guide opens, since the first showing takes the number out of its row and
    // a lookup there would no longer find it.
    CBaseWidget* number = row->GetChildByTag(CStrategyGuideWindow::TAG_ROW_NUMBER, false);
    // Worked out from the positions before the move. The number ends at its own offset plus those
    // of row and button plus half the button's size: a button of 100 by 40 adds 50 and 20.
    const TVZ::Vector expected = number->GetPosition() + row->GetPosition() + button->GetPosition() +
                                 button->GetSize() * TVZ::Vector(0.5f, 0.5f, 0.0f);
    Open(*guide);
    CBaseWidget* content = guide->GetLevelList()->GetContent();
    // The number now hangs under the list's content, beside the rows, which is why the offsets of
    // row and button had to be added to its position.
    EXPECT_EQ(number->GetParent(), content);
    EXPECT_FLOAT_EQ(number->GetPosition().x, expected.x);
    EXPECT_FLOAT_EQ(number->GetPosition().y, expected.y);
    // Closing and opening again would add the offsets a second time if the move ran at every
    // showing.
    Click(*guide, CStrategyGuideWindow::TAG_CLOSE);
    Open(*guide);
    EXPECT_FLOAT_EQ(number->GetPosition().y, expected.y);
}

TEST_F(StrategyGuideWindowTest, ItShowsAndHidesAtOnceAndGivesBackTheWindowItCovered)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    CBaseWidget* covered = TVZ::tarvel::Create<CBaseWidget>();
    host->AddChild(covered);
    // The return window is set before the guide is placed, as it is the one to be hidden and later
    // given back.
    guide->SetReturnWindow(covered);
    CGameWindow::MoveUnder(guide, host);
    host->UpdateChildList();
    // Hidden as soon as the guide is in the tree, even before Show is called.
    EXPECT_FALSE(covered->IsVisible());
    guide->Show();
    EXPECT_TRUE(guide->IsShown());
    // Full scale directly after Show: no opening animation has to run first.
    EXPECT_FLOAT_EQ(guide->GetScale().x, 1.0f);
    Click(*guide, CStrategyGuideWindow::TAG_CLOSE);
    EXPECT_FALSE(guide->IsShown());
    // Closing only takes the guide out of the tree. The object lives on, as the same pointer from
    // GetInstance shows further down.
    EXPECT_EQ(guide->GetParent(), nullptr);
    EXPECT_TRUE(covered->IsVisible());
    // Cleared on closing, so a later opening does not bring back a window from an earlier one.
    EXPECT_EQ(guide->GetReturnWindow(), nullptr);
    // Kept: the same guide, at the level shown last.
    guide->ShowLevelPage(7, false);
    EXPECT_EQ(CStrategyGuideWindow::GetInstance(), guide);
    EXPECT_EQ(guide->GetSelectedLevel(), 7);
}

TEST_F(StrategyGuideWindowTest, TheCollectiblesButtonShowsTheCollectiblesOverTheGuide)
{
    RecordingCollectibles collectibles;
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    Open(*guide);
    Click(*guide, CStrategyGuideWindow::TAG_COLLECTIBLES);
    // No display is registered yet, so this click must pass without effect.
    EXPECT_TRUE(collectibles.parents.empty());
    CGameServices::SetCollectibles(&collectibles);
    Click(*guide, CStrategyGuideWindow::TAG_COLLECTIBLES);
    ASSERT_EQ(collectibles.parents.size(), 1u);
    // The guide itself is handed over as parent, so the collectibles appear on top of it while it
    // stays open.
    EXPECT_EQ(collectibles.parents[0], guide);
    EXPECT_TRUE(guide->IsShown());
}

TEST_F(StrategyGuideWindowTest, BothBarsShowTheirThumbsOnceTheGuideIsOpen)
{
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    Open(*guide);
    // The bars are looked up by tag and not through the lists, so the test covers the widgets of
    // the layout themselves.
    for (int tag : {CStrategyGuideWindow::TAG_LEVEL_SLIDER, CStrategyGuideWindow::TAG_PAGE_SLIDER})
    {
        auto* bar = dynamic_cast<CSliderWidget*>(guide->GetChildByTag(tag, true));
        ASSERT_NE(bar, nullptr) << tag;
        CButtonWidget* thumb = bar->GetButton();
        ASSERT_NE(thumb, nullptr) << tag;
        EXPECT_EQ(thumb->GetParent(), bar) << tag;
        EXPECT_TRUE(thumb->IsVisible()) << tag;
        // Alpha 255 is fully opaque; a visible flag alone would also hold for a thumb faded to
        // nothing.
        EXPECT_EQ(thumb->GetColor().GetA(), 255u) << tag;
        EXPECT_EQ(bar->GetBase()->GetColor().GetA(), 255u) << tag;
    }
    // Sixty levels do not fit: the level bar's thumb is a part of the bar.
    auto* levels = dynamic_cast<CSliderWidget*>(guide->GetChildByTag(CStrategyGuideWindow::TAG_LEVEL_SLIDER, true));
    EXPECT_LT(levels->GetButton()->GetSize().x, levels->GetSize().x);
}

TEST_F(StrategyGuideWindowTest, TheMobileEditionHidesBothBars)
{
    // Set before this test first asks for the guide, so that the window is set up for the mobile
    // edition.
    world.Config().SetString("edition", "mobile");
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    EXPECT_EQ(guide->GetEdition(), "mobile");
    for (int tag : {CStrategyGuideWindow::TAG_LEVEL_SLIDER, CStrategyGuideWindow::TAG_PAGE_SLIDER})
    {
        CBaseWidget* bar = guide->GetChildByTag(tag, true);
        EXPECT_FALSE(bar->IsVisible()) << tag;
        // A hidden bar that still caught touches would take them from whatever lies under it.
        EXPECT_FALSE(bar->GetCatchTouch()) << tag;
    }
    // The list is not connected to the hidden bar either.
    EXPECT_EQ(guide->GetLevelList()->GetSlider(), nullptr);
}

TEST_F(StrategyGuideWindowTest, TheShippedLayoutsBuildWithoutErrorLines)
{
    // Started before GetInstance so that lines written while the layouts are built are caught too.
    ConsoleCapture console;
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    guide->ShowLevelPage(7, false);
    // Only lines about something not found count here; other console output does not fail the
    // test.
    for (const std::string& line : console.Lines())
        EXPECT_EQ(line.find("can't find"), std::string::npos) << line;
}

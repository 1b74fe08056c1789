// The trophy list: its rows from the trophy file, the open and closed looks for the current
// profile's mode, the counter, the scroll bar by edition and the error lines of a damaged row.
#include "GLTestWindow.h"
#include "MenuWindows.h"

#include "frontend/windows/TrophyListElement.h"
#include "frontend/windows/TrophyListWindow.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"

#include <string>

namespace
{
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CImageWidget;

// Five trophies: an odd count leaves the last row's right half empty.
const char* const FIVE_TROPHIES = R"(<trophies>
  <trophy id="trophy_5" need="3" gv="false"/>
  <trophy id="trophy_19" need="2" gv="true"/>
  <trophy id="trophy_6" need="3" gv="false"/>
  <trophy id="trophy_7" need="3" gv="false"/>
  <trophy id="trophy_20" need="2" gv="true"/>
</trophies>)";

// Builds the trophy list from a trophy file the test writes itself and reads the result back
// through the rows. A row holds two trophies, each on a plate of its own with a picture and texts.
// The window is made at the first GetInstance and then reused, so whatever it reads while building
// (the file, the edition, the language) must be set before that call, while progress and mode are
// taken up at each Open.
class TrophyListWindowTest : public MenuWindows
{
protected:
    TrophyListWindowTest()
    {
        world.UseOwnLevels();
        // The file has to be there before the players are made: the counter's total comes from the
        // trophies the profile holds. A test that writes another file therefore calls MakePlayers
        // again.
        world.WriteData("xml/config/trophies.xml", FIVE_TROPHIES);
        MakePlayers(2, {L"Alda"});
        CRunnerPlayer::GetCurrent()->SetFirstStart(false);
    }

    static std::string Picture(CBaseWidget* back)
    {
        // A missing plate or picture gives a question mark, which equals no texture path, so the
        // comparison fails without a null being used.
        auto* picture = back ? dynamic_cast<CImageWidget*>(back->GetChildByTag(CTrophyListElement::TAG_PICTURE, true)) : nullptr;
        return picture ? picture->GetTextureName() : "?";
    }
    static bool Said(const ConsoleCapture& console, const std::string& text)
    {
        // Looks for a part of a line, so what the console puts around the message doesn't matter.
        for (const std::string& line : console.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The counter, a direct child (the rows' titles carry the same tag).
    static std::wstring Counter(const CTrophyListWindow& window)
    {
        auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(window.GetChildByTag(CTrophyListWindow::TAG_COUNTER, false));
        return text ? text->GetText() : L"?";
    }
    static std::string Plate(CImageWidget* back) { return back ? back->GetTextureName() : "?"; }
    static bool MarkShown(CBaseWidget* back)
    {
        // The plate must exist. A plate without the mark widget counts as not marked, just like
        // one whose mark is hidden.
        CBaseWidget* mark = back->GetChildByTag(CTrophyListWindow::TAG_EDITION_MARK, true);
        return mark && mark->IsVisible();
    }
};
} // namespace

TEST_F(TrophyListWindowTest, FiveTrophiesMakeThreeRowsInTheFileOrderWithTheirTextsAndMarks)
{
    // Has to start before GetInstance, which builds the window and its rows and would report a
    // damaged layout there.
    ConsoleCapture console;
    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
    const auto& rows = window->GetRows();
    // Two trophies share a row, so five need three rows: 5 and 19, 6 and 7, then 20 alone.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetLeftTrophyId(), "trophy_5");
    EXPECT_EQ(rows[0]->GetRightTrophyId(), "trophy_19");
    EXPECT_EQ(rows[1]->GetLeftTrophyId(), "trophy_6");
    EXPECT_EQ(rows[1]->GetRightTrophyId(), "trophy_7");
    EXPECT_EQ(rows[2]->GetLeftTrophyId(), "trophy_20");
    EXPECT_EQ(rows[2]->GetRightTrophyId(), "");
    EXPECT_TRUE(rows[2]->GetLeftBack()->IsVisible());
    // The unused half keeps its plate and only hides it, so the right back can be asked for in
    // each row here.
    EXPECT_FALSE(rows[2]->GetRightBack()->IsVisible());
    EXPECT_TRUE(rows[0]->GetRightBack()->IsVisible());

    // the edition mark only on the halves of the larger edition's trophies
    EXPECT_FALSE(MarkShown(rows[0]->GetLeftBack()));
    // Follows the gv attribute in the file: true for trophy_19, right in the first row, and for
    // trophy_20, left in the last one.
    EXPECT_TRUE(MarkShown(rows[0]->GetRightBack()));
    EXPECT_FALSE(MarkShown(rows[1]->GetLeftBack()));
    EXPECT_TRUE(MarkShown(rows[2]->GetLeftBack()));

    EXPECT_EQ(TextOf(*rows[0]->GetRightBack(), CTrophyListElement::TAG_TITLE), L"Cat Finder");
    EXPECT_EQ(TextOf(*rows[1]->GetLeftBack(), CTrophyListElement::TAG_TITLE), L"Woodcutter");
    EXPECT_EQ(TextOf(*rows[1]->GetLeftBack(), CTrophyListElement::TAG_DESCRIPTION), L"Gather 300 wood.");

    // the rows are the list's items, one below the other
    auto* list = dynamic_cast<TVZ::tarvel::ui::CListViewWidget*>(window->GetChildByTag(CTrophyListWindow::TAG_LIST, false));
    ASSERT_NE(list, nullptr);
    // No frame has run yet, so rows may still be waiting in the queue of child operations. Adding
    // the children and the queue gives 3 however many have already moved over.
    ASSERT_EQ(list->GetContent()->GetChildren().size() + list->GetContent()->GetQueuedChildOpCount(), 3u);
    EXPECT_LT(rows[0]->GetPosition().y, rows[1]->GetPosition().y);
    EXPECT_LT(rows[1]->GetPosition().y, rows[2]->GetPosition().y);
}

TEST_F(TrophyListWindowTest, TheLooksAndTheCounterFollowTheCurrentModeAtEachShowing)
{
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    // GetTrophies returns the progress of the mode that is set, so the mode is switched first, the
    // entries are written, and the profile then goes to a mode in which nothing is done.
    player.SetMode(GAME_MODE_NORMAL);
    player.GetTrophies()["trophy_19"].done = true;
    player.GetTrophies()["trophy_7"].done = true;
    // This entry has no line in the file and so gets no row, yet it adds to the normal mode's
    // total: 5 and 1 make the 6 expected at the end.
    player.GetTrophies()["scripted"] = STrophyProgress{"scripted", 0, 1, true, false}; // not listed
    player.SetMode(GAME_MODE_RELAXED);

    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    const auto& rows = window->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    Open(*window);
    // nothing done in the relaxed mode: every half closed
    for (CTrophyListElement* row : rows)
    {
        EXPECT_EQ(Plate(row->GetLeftBack()), "images/hud/trophies/plate_closed.png");
        EXPECT_EQ(Picture(row->GetLeftBack()), "images/hud/trophies/closed.png");
    }
    EXPECT_EQ(Counter(*window), L"Trophies won: 0 of 5");
    // The window must be closed and opened again, because the looks follow the mode when the
    // window is shown and not when the mode changes.
    Click(*window, CTrophyListWindow::TAG_CLOSE);
    world.Frames(0.3f);
    EXPECT_FALSE(window->IsShown());

    // The rows are not rebuilt for the other mode. The reference taken above stays good, and the
    // same plates change their textures.
    player.SetMode(GAME_MODE_NORMAL);
    Open(*window);
    EXPECT_EQ(Plate(rows[0]->GetRightBack()), "images/hud/trophies/plate_open.png");
    EXPECT_EQ(Picture(rows[0]->GetRightBack()), "images/hud/trophies/trophy_19.png");
    EXPECT_EQ(Picture(rows[1]->GetRightBack()), "images/hud/trophies/trophy_7.png");
    EXPECT_EQ(Plate(rows[0]->GetLeftBack()), "images/hud/trophies/plate_closed.png");
    EXPECT_EQ(Picture(rows[1]->GetLeftBack()), "images/hud/trophies/closed.png");
    // two listed trophies done; the total is every trophy the profile holds for the mode
    EXPECT_EQ(Counter(*window), L"Trophies won: 2 of 6");
}

TEST_F(TrophyListWindowTest, ADoneTrophyShowsItsOwnPictureEvenWhenTheFileIsMissing)
{
    world.WriteData("xml/config/trophies.xml",
                    R"(<trophies><trophy id="no_picture" need="1" gv="false"/><trophy id="trophy_5" need="1" gv="false"/></trophies>)");
    // A new profile made after the file was replaced, so that it holds these two trophies and the
    // counter ends at 1 of 2. The player is fetched afterwards for the same reason.
    MakePlayers(2, {L"Brun"});
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    ASSERT_EQ(window->GetRows().size(), 1u);
    Open(*window);
    EXPECT_EQ(Picture(window->GetRows()[0]->GetLeftBack()), "images/hud/trophies/closed.png");
    Click(*window, CTrophyListWindow::TAG_CLOSE);
    world.Frames(0.3f);

    // Only the flag is set, on the trophy whose id has no picture file.
    player.GetTrophies()["no_picture"].done = true;
    Open(*window);
    // The path is put together from the id alone, with no look at the disk: no_picture gives
    // no_picture.png. While the trophy was not done, the common closed picture stood there.
    EXPECT_EQ(Picture(window->GetRows()[0]->GetLeftBack()), "images/hud/trophies/no_picture.png");
    EXPECT_EQ(Counter(*window), L"Trophies won: 1 of 2");
}

TEST_F(TrophyListWindowTest, TheScrollBarScrollsTheListExceptInTheMobileEdition)
{
    struct SCase
    {
        const char* edition;
        bool bound;
    };
    // Mobile is the exception and not desktop the special case: tablet is there to show that
    // another edition gets the scroll bar as well.
    for (const SCase& c : {SCase{"desktop", true}, SCase{"mobile", false}, SCase{"tablet", true}})
    {
        // The window takes the edition while it is being built, so the value must be set before
        // GetInstance.
        world.Config().SetString("edition", c.edition);
        CTrophyListWindow* window = CTrophyListWindow::GetInstance();
        EXPECT_EQ(window->GetEditionName(), c.edition);
        auto* list = dynamic_cast<TVZ::tarvel::ui::CListViewWidget*>(window->GetChildByTag(CTrophyListWindow::TAG_LIST, false));
        auto* slider = dynamic_cast<TVZ::tarvel::ui::CSliderWidget*>(window->GetChildByTag(CTrophyListWindow::TAG_SLIDER, false));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(slider, nullptr);
        // One flag decides three things together: whether the list is tied to the slider, whether
        // the slider is visible and whether it catches touches. The slider widget exists in each
        // edition.
        EXPECT_EQ(list->GetSlider() == slider, c.bound) << c.edition;
        EXPECT_EQ(slider->IsVisible(), c.bound) << c.edition;
        EXPECT_EQ(slider->GetCatchTouch(), c.bound) << c.edition;
        // Without this the next pass would get the window of the edition before, as GetInstance
        // returns the kept one.
        GameWorld::ForgetKeptWindows();
    }
}

TEST_F(TrophyListWindowTest, ARowWithoutItsRightPlateSaysSoAndTheLeftHalfStillWorks)
{
    // This row layout has only a left plate, tag 1000, with a picture (200) and a title (400). The
    // description and the whole right half are left out, so the building must name those two and
    // must not complain about the title.
    world.WriteData(CTrophyListElement::LAYOUT, R"(<elements width="540" height="124">
  <element id="open_bg_path" type="string" value="images/hud/trophies/plate_open.png"/>
  <element id="close_bg_path" type="string" value="images/hud/trophies/plate_closed.png"/>
  <element id="close_trophy_path" type="string" value="images/hud/trophies/closed.png"/>
  <object type="image" tag="1000" texture="images/hud/trophies/plate_closed.png">
    <object type="image" tag="200"/>
    <object type="text" tag="400" font="sans_20" text=""/>
  </object>
</elements>)");
    ConsoleCapture console;
    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    EXPECT_TRUE(Said(console, "Trophy list, element left description can't find"));
    EXPECT_TRUE(Said(console, "Trophy list, element right back can't find"));
    EXPECT_FALSE(Said(console, "Trophy list, element left name can't find"));
    // The rows are still counted by trophies, two to a row, even though no right plate can show
    // the second one.
    ASSERT_EQ(window->GetRows().size(), 3u);
    // Set after the building and before Open, since the showing is what turns the left half to its
    // open look.
    CRunnerPlayer::GetCurrent()->GetTrophies()["trophy_5"].done = true;
    Open(*window);
    EXPECT_EQ(TextOf(*window->GetRows()[0]->GetLeftBack(), CTrophyListElement::TAG_TITLE), L"Full Larder");
    EXPECT_EQ(Picture(window->GetRows()[0]->GetLeftBack()), "images/hud/trophies/trophy_5.png");
    EXPECT_EQ(Counter(*window), L"Trophies won: 1 of 5");
}

TEST_F(TrophyListWindowTest, TheShippedTableListsEveryTrophyWithItsTextsAndPicture)
{
    // Read from the data folder of the sources, because the fixture has already put its own short
    // table in the world's place for this file.
    std::ifstream shipped(std::string(TVZ_TEST_DATA_DIR) + "/xml/config/trophies.xml");
    // The empty braces make the end iterator, so the file is copied whole.
    world.WriteData("xml/config/trophies.xml", std::string(std::istreambuf_iterator<char>(shipped), {}));
    MakePlayers(2, {L"Cedd"});
    ConsoleCapture console;
    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
    ASSERT_FALSE(window->GetRows().empty());
    for (CTrophyListElement* row : window->GetRows())
    {
        // Pairs each id with its plate, so that both halves of a row pass through the same checks.
        for (const auto& [id, back] : {std::pair{row->GetLeftTrophyId(), row->GetLeftBack()},
                                       std::pair{row->GetRightTrophyId(), row->GetRightBack()}})
        {
            // The right half of the last row has no trophy when the count is odd.
            if (id.empty())
                continue;
            // A text that reads like its own key, such as trophy_5_title, shows that the string
            // table has no entry for it.
            EXPECT_NE(TVZ::WideToUtf8(TextOf(*back, CTrophyListElement::TAG_TITLE)), id + "_title");
            EXPECT_NE(TVZ::WideToUtf8(TextOf(*back, CTrophyListElement::TAG_DESCRIPTION)), id + "_description");
            EXPECT_TRUE(std::filesystem::exists(std::string(TVZ_TEST_DATA_DIR) + "/images/hud/trophies/" + id + ".png")) << id;
        }
    }
    Open(*window);
    // Checked a second time because Open fills the looks and the counter and could report errors
    // that the building did not.
    EXPECT_FALSE(console.HasErrors()) << console.Lines().back();
}

TEST_F(TrophyListWindowTest, TheScrollBarDrawsItsThumbWhereTheListIs)
{
    std::ifstream shipped(std::string(TVZ_TEST_DATA_DIR) + "/xml/config/trophies.xml");
    world.WriteData("xml/config/trophies.xml", std::string(std::istreambuf_iterator<char>(shipped), {}));
    MakePlayers(2, {L"Cedd"});
    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    Open(*window);
    auto* list = dynamic_cast<TVZ::tarvel::ui::CListViewWidget*>(window->GetChildByTag(CTrophyListWindow::TAG_LIST, false));
    auto* bar = dynamic_cast<TVZ::tarvel::ui::CSliderWidget*>(window->GetChildByTag(CTrophyListWindow::TAG_SLIDER, false));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(bar, nullptr);
    CBaseWidget* thumb = bar->GetButton();
    ASSERT_NE(thumb, nullptr);
    // The slider's own x axis runs along its length, even though the bar stands upright on the
    // screen, so the lengths are compared in x.
    ASSERT_LT(thumb->GetSize().x, bar->GetSize().x) << "the rows do not fit: the thumb is a part of the bar";

    // Points along the upright bar, from its top (t = 0) to its end (t = 1).
    const auto along = [bar](float t) {
        // Corners 0 and 3 bound the upper end and 1 and 2 the lower one. Their midpoints give the
        // bar's middle line, and t moves along it, so 0.05 is a twentieth of the way down.
        const CBaseWidget::Corners& c = bar->GetCorners();
        const float x0 = (c[0].x + c[3].x) / 2.0f, y0 = (c[0].y + c[3].y) / 2.0f;
        const float x1 = (c[1].x + c[2].x) / 2.0f, y1 = (c[1].y + c[2].y) / 2.0f;
        return TVZ::Vector(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    };
    const auto thumbAt = [&](float t) {
        // Draws the host anew at each call, so the answer shows the scroll position of that
        // moment.
        PixelImage image;
        EXPECT_TRUE(GameWorld::DrawWidgets(*host, image));
        const TVZ::Vector at = along(t);
        // Widget coordinates start in the middle of the picture and pixels in its corner, hence
        // the shift: a point at (-100, 50) is pixel (412, 434).
        const RGB pixel = image.At(512 + static_cast<int>(at.x), 384 + static_cast<int>(at.y));
        return pixel.r > pixel.b + 40; // the thumb's warm gold on the dark bar
    };
    EXPECT_TRUE(thumbAt(0.05f));
    EXPECT_FALSE(thumbAt(0.95f));
    // Far more than the list's length, so that the test needs no knowledge of the number of rows.
    // The list has to stop at its end by itself.
    list->ScrollTo(-100000.0f);
    EXPECT_FALSE(thumbAt(0.05f));
    EXPECT_TRUE(thumbAt(0.95f)) << "the thumb follows the list to its end";
}

namespace
{
// An upright box on the screen with y growing downwards, so top is the smaller number.
struct SBounds
{
    float left, top, right, bottom;
};

// Takes the smallest and largest x and y of the corners, so it also holds for a turned widget.
// Corners (0,0), (10,0), (10,5) and (0,5) give left 0, top 0, right 10 and bottom 5.
SBounds BoundsOf(const CBaseWidget& widget)
{
    const CBaseWidget::Corners& c = widget.GetCorners();
    // Starts from a real corner and not from zeros, which would pull the box of a widget far from
    // the middle towards the origin.
    SBounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const TVZ::Vector& p : c)
    {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

bool Inside(const SBounds& inner, const SBounds& outer)
{
    // Shared edges count as inside, so a text may fill its plate to the rim.
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}
} // namespace

TEST_F(TrophyListWindowTest, EveryTrophysTextsAndTheCounterFitTheirPlacesInBothLanguages)
{
    std::ifstream shipped(std::string(TVZ_TEST_DATA_DIR) + "/xml/config/trophies.xml");
    world.WriteData("xml/config/trophies.xml", std::string(std::istreambuf_iterator<char>(shipped), {}));
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        // Set before GetInstance, so that the window is built with the texts of this language.
        // Their lengths differ, which is why the fit is measured for both.
        world.App().m_Strings.SetLanguage(language);
        CTrophyListWindow* window = CTrophyListWindow::GetInstance();
        Open(*window);
        for (CTrophyListElement* row : window->GetRows())
        {
            for (const auto& [id, back] : {std::pair{row->GetLeftTrophyId(), row->GetLeftBack()},
                                           std::pair{row->GetRightTrophyId(), row->GetRightBack()}})
            {
                if (id.empty())
                    continue;
                const SBounds plate = BoundsOf(*back);
                // The children's boxes are compared in the same screen coordinates as the plate's,
                // so the row's own place in the list cancels out.
                const SBounds picture = BoundsOf(*back->GetChildByTag(CTrophyListElement::TAG_PICTURE, true));
                const SBounds title = BoundsOf(*back->GetChildByTag(CTrophyListElement::TAG_TITLE, true));
                const SBounds description = BoundsOf(*back->GetChildByTag(CTrophyListElement::TAG_DESCRIPTION, true));
                EXPECT_TRUE(Inside(title, plate)) << id << " title";
                EXPECT_TRUE(Inside(description, plate)) << id << " description";
                // Equal values pass: the description may begin right where the title ends.
                EXPECT_LE(title.bottom, description.top) << id << ": the title runs into the description";
                // The boxes touch at most by their anti-aliased rims.
                EXPECT_GE(std::min(title.left, description.left), picture.right - 2.0f) << id << ": a text runs over the medal";
            }
        }
        const SBounds counter = BoundsOf(*window->GetChildByTag(CTrophyListWindow::TAG_COUNTER, false));
        const SBounds panel = BoundsOf(*window->GetChildByName("panel", false));
        const SBounds close = BoundsOf(*window->GetChildByTag(CTrophyListWindow::TAG_CLOSE, false));
        // The counter must keep 16 units from the panel's left edge: with the panel at -400 it may
        // start at -384 at the earliest.
        EXPECT_GE(counter.left, panel.left + 16.0f) << "the counter leaves the panel";
        EXPECT_LE(counter.right, close.left) << "the counter runs into the close button";
        // Drops the window so that the next language builds a new one; the kept window would come
        // back from GetInstance with its old texts.
        GameWorld::ForgetKeptWindows();
    }
}

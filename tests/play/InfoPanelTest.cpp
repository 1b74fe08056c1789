// The information panel: its layout's parts and colours, where it opens for a point, the sizes
// of its lines and background, the icons and counts of a line's items, and its timing.
#include "GameWorld.h"

#include "core/InputState.h"
#include "play/GameResources.h"
#include "play/InfoPanel.h"
#include "play/Inventory.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

using TVZ::Vector;

namespace
{
// The texts and fonts of the shipped data, and a panel made with them.
class InfoPanelTest : public ::testing::Test
{
protected:
    // Texts and fonts are loaded before the panel is made, because its captions and text sizes
    // depend on them. The scene is then told of the panel, besides having it as a child.
    void SetUp() override
    {
        world.App().m_Strings.Load("xml/strings.xml");
        world.App().m_FontManager.LoadFonts("xml/fonts.xml", world.App().m_ResourceManager);
        m_Panel = TVZ::tarvel::Create<CInfoPanel>();
        world.Scene().AddChild(m_Panel);
        world.Scene().SetInfoPanel(m_Panel);
    }
    CInfoPanel& Panel() { return *m_Panel; }
    // Two lines with an item each.
    void FillTwoLines()
    {
        // Items are appended to a line, so clearing first is what lets this function run
        // repeatedly, as it does when used as a fill callback.
        Panel().ClearLines();
        Panel().SetCaption("resource_wood");
        // With an empty key the line takes the title of its kind, such as "Needs:" or "Gives:".
        Panel().SetLine(0, E_INFO_LINE_NEED, "");
        Panel().SetLineItems(0, "wood", 3);
        Panel().SetLine(1, E_INFO_LINE_GIVES, "");
        Panel().SetLineItems(1, "food", 5);
        Panel().Relayout();
    }
    // Reads the colour without the parents' share. The panel is transparent until shown, so the
    // combined colour would have alpha 0 and never match the expected values.
    uint32_t Own(const TVZ::tarvel::ui::CBaseWidget* widget) { return widget->GetOwnColor().GetPackedColor(); }

    GameWorld world;
    CInfoPanel* m_Panel = nullptr;
};
} // namespace

TEST_F(InfoPanelTest, TheLayoutGivesItsPartsAndColours)
{
    ASSERT_NE(Panel().GetBackground(), nullptr);
    ASSERT_NE(Panel().GetCaptionText(), nullptr);
    ASSERT_NE(Panel().GetMessageText(), nullptr);
    // Every line needs an icon and a count for each item slot, since the slots are addressed by
    // line and item number.
    for (int line = 0; line < CInfoPanel::LINES; ++line)
    {
        ASSERT_NE(Panel().GetLineText(line), nullptr) << line;
        for (int item = 0; item < CInfoPanel::ITEMS_PER_LINE; ++item)
        {
            ASSERT_NE(Panel().GetIcon(line, item), nullptr);
            ASSERT_NE(Panel().GetCount(line, item), nullptr);
        }
    }
    EXPECT_EQ(Panel().GetEnoughColor().GetPackedColor(), 0xFF8FD16Au);
    EXPECT_EQ(Panel().GetNotEnoughColor().GetPackedColor(), 0xFFE8675Eu);
    EXPECT_EQ(Panel().GetMessageColor().GetPackedColor(), 0xFFF2E6C9u);
    // Transparent and bottom-centred until shown.
    EXPECT_EQ(Panel().GetColor().GetA(), 0u);
    EXPECT_EQ(Panel().GetHotSpot(), HS_MD);
}

TEST_F(InfoPanelTest, CaptionsAndLinesShowTheTextsOfTheirKeys)
{
    FillTwoLines();
    EXPECT_EQ(Panel().GetCaptionText()->GetMarkupText(), L"Pile of logs");
    EXPECT_EQ(Panel().GetLineText(0)->GetMarkupText(), L"Needs:");
    EXPECT_EQ(Panel().GetLineText(1)->GetMarkupText(), L"Gives:");
    // A custom line has no title of its own: the key given here supplies its text.
    Panel().SetLine(2, E_INFO_LINE_CUSTOM, "error_no_free_worker");
    EXPECT_EQ(Panel().GetLineText(2)->GetMarkupText(), L"All workers are busy.");
    EXPECT_EQ(Own(Panel().GetLineText(2)), Panel().GetMessageColor().GetPackedColor());
    // A need line's title stays in the not-enough colour even when everything is there.
    world.Scene().GetResources().Init(0, 9, 0, 0, 0);
    // Nine wood are in stock and three are needed, so the count turns to the enough colour while
    // the title keeps the other one.
    Panel().ClearLines();
    Panel().SetLine(0, E_INFO_LINE_NEED, "");
    Panel().SetLineItems(0, "wood", 3);
    EXPECT_EQ(Own(Panel().GetLineText(0)), Panel().GetNotEnoughColor().GetPackedColor());
    EXPECT_EQ(Own(Panel().GetCount(0, 0)), Panel().GetEnoughColor().GetPackedColor());
}

TEST_F(InfoPanelTest, EachLineKindHasItsColour)
{
    const struct
    {
        int kind;
        const char* colour; // "enough", "not enough", "message"
    } cases[] = {
        {E_INFO_LINE_NEED, "not enough"},  {E_INFO_LINE_STOCK, "enough"},     {E_INFO_LINE_GIVES, "enough"},
        {E_INFO_LINE_BROKEN, "not enough"}, {E_INFO_LINE_REPAIR, "not enough"}, {E_INFO_LINE_WILL_GIVE, "enough"},
        {E_INFO_LINE_UPGRADE, "enough"},   {E_INFO_LINE_CUSTOM, "message"},
    };
    // If the two colours were equal, the table below could not tell a right choice from a wrong
    // one.
    ASSERT_NE(Panel().GetEnoughColor().GetPackedColor(), Panel().GetNotEnoughColor().GetPackedColor());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Panel().ClearLines();
        // The same key is passed for every kind, so only the kind can decide the colour.
        Panel().SetLine(0, c.kind, "error_no_free_worker");
        const std::string colour = c.colour;
        const TVZ::Color expected = colour == "enough"       ? Panel().GetEnoughColor()
                                    : colour == "not enough" ? Panel().GetNotEnoughColor()
                                                             : Panel().GetMessageColor();
        EXPECT_EQ(Own(Panel().GetLineText(0)), expected.GetPackedColor()) << colour;
    }
}

TEST_F(InfoPanelTest, ItemIconsAndCounts)
{
    // The stock is two wood and no gold, with one axe in the inventory; the table's counts lie on
    // and just above these limits.
    world.Scene().GetResources().Init(0, 2, 0, 0, 0);
    world.Scene().GetInventory().AddItem("axe", 1);
    const struct
    {
        int kind;
        const char* item;
        int count;
        // When set, the count takes the not-enough colour even if the stock suffices, as in the
        // third case with 2 wood of 2.
        bool force;
        const char* icon; // "" keeps the icon's picture
        bool enough;
    } cases[] = {
        {E_INFO_LINE_NEED, "wood", 2, false, "images/hud/tools/wood.png", true},
        {E_INFO_LINE_NEED, "wood", 3, false, "images/hud/tools/wood.png", false},
        {E_INFO_LINE_NEED, "wood", 2, true, "images/hud/tools/wood.png", false},
        {E_INFO_LINE_NEED, "inventory:axe", 1, false, "images/hud/tools/axe.png", true},
        {E_INFO_LINE_NEED, "inventory:axe", 2, false, "images/hud/tools/axe.png", false},
        {E_INFO_LINE_NEED, "booster_shoes", 1, false, "images/hud/tools/shoes.png", true},
        {E_INFO_LINE_NEED, "booster", 1, false, "", true}, // too short to lose "booster_"
        {E_INFO_LINE_NEED, "xyz", 4, false, "", true},
        {E_INFO_LINE_STOCK, "gold", 9, false, "images/hud/tools/gold.png", true},
        {E_INFO_LINE_GIVES, "gold", 9, false, "images/hud/tools/gold.png", true},
        {E_INFO_LINE_WILL_GIVE, "gold", 9, false, "images/hud/tools/gold.png", true},
        {E_INFO_LINE_REPAIR, "gold", 9, false, "images/hud/tools/gold.png", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item + std::string(" ") + std::to_string(c.kind));
        Panel().ClearLines();
        // A known picture is put back before each case, so that an item without a picture of its
        // own can be seen to leave the icon untouched.
        Panel().GetIcon(0, 0)->SetTexture("images/hud/tools/stone.png");
        Panel().SetLine(0, c.kind, "");
        Panel().SetLineItems(0, c.item, c.count, c.force);
        // An empty name in the table has a zero first character, which selects the stone picture
        // set above.
        EXPECT_EQ(Panel().GetIcon(0, 0)->GetTextureName(), *c.icon ? c.icon : "images/hud/tools/stone.png");
        EXPECT_TRUE(Panel().GetIcon(0, 0)->IsVisible());
        EXPECT_EQ(Panel().GetCount(0, 0)->GetMarkupText(), L"x" + std::to_wstring(c.count));
        EXPECT_EQ(Own(Panel().GetCount(0, 0)),
                  (c.enough ? Panel().GetEnoughColor() : Panel().GetNotEnoughColor()).GetPackedColor());
    }
    // Five items at most.
    Panel().ClearLines();
    Panel().SetLine(0, E_INFO_LINE_GIVES, "");
    // The counts 1 to 6 are added in turn. The sixth finds no slot and is dropped, so the last
    // slot still shows x5 instead of being overwritten.
    for (int i = 1; i <= 6; ++i)
        Panel().SetLineItems(0, "food", i);
    EXPECT_EQ(Panel().GetLines()[0].items.size(), 5u);
    EXPECT_EQ(Panel().GetCount(0, 4)->GetMarkupText(), L"x5");
}

TEST_F(InfoPanelTest, RelayoutSizesThePanelToItsLines)
{
    // Without lines only the message caption shows, on a background 95 high.
    Panel().ClearLines();
    // The same caption goes to the message text when there are no lines and to the caption text
    // when there are some; Relayout makes that choice.
    Panel().SetCaption("error_no_free_worker");
    Panel().Relayout();
    EXPECT_TRUE(Panel().GetMessageText()->IsVisible());
    EXPECT_FALSE(Panel().GetCaptionText()->IsVisible());
    EXPECT_FLOAT_EQ(Panel().GetBackground()->GetSize().y, 95.0f);
    // The width is that of the text plus 48 units of margin in total.
    EXPECT_FLOAT_EQ(Panel().GetSize().x, Panel().GetMessageText()->GetSize().x + 48.0f);
    EXPECT_EQ(Panel().GetBackground()->GetColor().GetA(), 0u); // (the panel is still transparent)
    EXPECT_EQ(Panel().GetBackground()->GetOwnColor().GetA(), 200u);

    FillTwoLines();
    EXPECT_FALSE(Panel().GetMessageText()->IsVisible());
    EXPECT_TRUE(Panel().GetCaptionText()->IsVisible());
    // Each visible line adds 35 to the base of 95, so two lines give 165, the height the placement
    // tests count on.
    EXPECT_FLOAT_EQ(Panel().GetSize().y, 2 * 35.0f + 95.0f);
    EXPECT_EQ(Panel().GetSize(), Panel().GetBackground()->GetSize());
    // The items follow the line's text, 10 units after its end.
    EXPECT_FLOAT_EQ(Panel().GetIcon(0, 0)->GetPosition().x, 10.0f);
    const float text = Panel().GetLineText(0)->GetSize().x;
    // An item takes the scaled icon width, the count's width, and gaps of 2 and 6 units.
    const float item = Panel().GetIcon(0, 0)->GetSize().x * Panel().GetIcon(0, 0)->GetScale().x +
                       Panel().GetCount(0, 0)->GetSize().x + 2.0f + 6.0f;
    // This is only a lower bound, because the other line or the caption may be wider. The text's
    // width is cut to whole units before the items are placed, and the 0.01 allows for rounding.
    EXPECT_GE(Panel().GetSize().x, std::trunc(text) + 10.0f + item + 48.0f - 0.01f);

    // A custom text line stays without items; others without items go.
    Panel().ClearLines();
    Panel().SetLine(0, E_INFO_LINE_CUSTOM, "error_guard_on_road");
    // A stock line without items is hidden and adds no height, so the panel below measures 35 + 95
    // = 130.
    Panel().SetLine(1, E_INFO_LINE_STOCK, "");
    Panel().Relayout();
    EXPECT_TRUE(Panel().GetLineText(0)->IsVisible());
    EXPECT_FALSE(Panel().GetLineText(1)->IsVisible());
    EXPECT_FLOAT_EQ(Panel().GetSize().y, 35.0f + 95.0f);
}

TEST_F(InfoPanelTest, ItOpensAboveItsPointOrBelowItNearTheTopAndStaysOnScreen)
{
    // Positions count from the screen's centre with y growing downwards, so -half.y is the top
    // edge.
    const Vector half = TVZ::tarvel::ui::GetWidgetScreenSize().Scale(0.5f);
    FillTwoLines(); // 165 high
    const float width = Panel().GetSize().x;
    // The panel stands 70 from its point and needs 30 free at the top. For a point 266 below the
    // top edge, 266 - 70 - 165 leaves 31 and it opens above; for 264 only 29 remain, so it hangs
    // below at 264 + 70 = 334. Near the sides its centre is held half a width from the edge.
    const struct
    {
        Vector point;
        int hotSpot;
        Vector placed;
    } cases[] = {
        {Vector(0, 0), HS_MD, Vector(0, -70)},
        {Vector(40, -half.y + 266), HS_MD, Vector(40, -half.y + 196)},
        {Vector(40, -half.y + 264), HS_MU, Vector(40, -half.y + 334)},
        {Vector(half.x - 10, 0), HS_MD, Vector(half.x - width / 2, -70)},
        {Vector(-half.x + 10, 0), HS_MD, Vector(width / 2 - half.x, -70)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        Panel().SetFillCallback([this] { FillTwoLines(); });
        Panel().Show(c.point, true);
        // Even a show without the wait is filled and placed during a frame, so one must run before
        // the position is read.
        world.Play(0.02f);
        EXPECT_EQ(Panel().GetHotSpot(), c.hotSpot);
        EXPECT_NEAR(Panel().GetPosition().x, c.placed.x, 0.01f);
        EXPECT_NEAR(Panel().GetPosition().y, c.placed.y, 0.01f);
    }
}

TEST_F(InfoPanelTest, ItOpensBelowItsPointWhereAboveItTheHudWouldCoverIt)
{
    const Vector half = TVZ::tarvel::ui::GetWidgetScreenSize().Scale(0.5f);
    FillTwoLines(); // 165 high
    // The HUD's top bar, 60 high along the top edge, in front of the panel.
    auto* bar = TVZ::tarvel::Create<TVZ::tarvel::ui::CBaseWidget>();
    // The panel finds the bar by this tag, so an untagged widget in the same place would not
    // count.
    bar->SetTag(CSceneDuskhollow::TAG_TOP_BAR);
    bar->SetSize(Vector(2 * half.x, 60));
    // The position is the bar's centre: 30 below the edge makes it cover the top 60 units.
    bar->SetPosition(Vector(0, -half.y + 30));
    world.Scene().AddChild(bar);
    world.Play(0.02f);
    // The 30 free units now count from the bar's lower edge, so the panel's top must lie at least
    // about 90 below the screen's. With 70 + 165 = 235 taken off, 326 leaves 91 and fits, while
    // 324 leaves 89 and does not.
    const struct
    {
        Vector point;
        int hotSpot;
    } cases[] = {
        {Vector(40, -half.y + 266), HS_MU}, // room above on the screen, but not below the bar
        {Vector(40, -half.y + 326), HS_MD},
        {Vector(40, -half.y + 324), HS_MU},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.point.y));
        Panel().SetFillCallback([this] { FillTwoLines(); });
        Panel().Show(c.point, true);
        world.Play(0.02f);
        EXPECT_EQ(Panel().GetHotSpot(), c.hotSpot);
    }
    // A hidden HUD (the developer key) leaves the whole screen.
    bar->SetVisible(false);
    Panel().SetFillCallback([this] { FillTwoLines(); });
    Panel().Show(Vector(40, -half.y + 266), true);
    world.Play(0.02f);
    // With the bar invisible the limit falls back to 30, and the 31 units left by 266 are enough
    // again.
    EXPECT_EQ(Panel().GetHotSpot(), HS_MD);
}

TEST_F(InfoPanelTest, AMessageShowsAtOnceAtThePointerEvenDuringAWaitingShow)
{
    world.App().m_InputState.m_MousePosition = Vector(100, 50);
    int fills = 0;
    Panel().SetFillCallback([&fills] { ++fills; });
    Panel().Show(Vector(-200, 0), false);
    // This is well within the half second a waiting show takes, so the first show is still pending
    // when the message comes.
    world.Play(0.2f);
    Panel().ShowMessage("error_no_free_hero");
    world.Play(0.02f);
    EXPECT_EQ(fills, 0); // the message replaced the description
    EXPECT_EQ(Panel().GetCaption(), "error_no_free_hero");
    EXPECT_EQ(Panel().GetMessageText()->GetMarkupText(), L"The hero is busy.");
    EXPECT_TRUE(Panel().GetMessageText()->IsVisible());
    EXPECT_FLOAT_EQ(Panel().GetPosition().x, 100.0f);
    // The pointer is at y 50; the message's point lies 20 lower, at 70, and the panel's bottom
    // edge 70 above that.
    EXPECT_FLOAT_EQ(Panel().GetPosition().y, 70.0f - 70.0f);
    world.Play(0.2f);
    EXPECT_EQ(Panel().GetColor().GetA(), 255u);
    // By now the first show's wait would be long over, so a fill count still at 0 means it was
    // dropped, not merely delayed.
    world.Play(1.0f);
    EXPECT_EQ(fills, 0);
}

TEST_F(InfoPanelTest, AHideDuringAHideOnlyCancelsAPendingShow)
{
    Panel().Show(Vector(), true);
    world.Play(0.3f);
    ASSERT_EQ(Panel().GetColor().GetA(), 255u);
    Panel().Hide();
    // Long enough for the fade to begin but too short to finish it, so the next calls arrive in
    // the middle of a hide.
    world.Play(0.06f);
    const unsigned fading = Panel().GetColor().GetA();
    EXPECT_LT(fading, 255u);
    int fills = 0;
    Panel().SetFillCallback([&fills] { ++fills; });
    Panel().Show(Vector(), false); // waits 0.5 s
    Panel().Hide();               // the hide runs on; the show is cancelled
    // One second outlasts both the fade and the half-second wait, so a show that had survived
    // would have called the fill function.
    world.Play(1.0f);
    EXPECT_EQ(fills, 0);
    // Neither the cancelled show nor the second Hide stopped the first fade, which ran down to
    // full transparency.
    EXPECT_EQ(Panel().GetColor().GetA(), 0u);
}

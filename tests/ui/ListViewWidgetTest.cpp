/*
 * Tests the list widget's stacking, scroll limits, dragging, gliding, wheel and linked slider. The
 * scroll position is 0 at the first item and falls as the content moves towards its end, down to
 * the list's size minus the content's size, or 0 when the content is shorter. Mouse events enter
 * through the root widget, as press, move and release. Two kinds of time are involved: the fake
 * clock, advanced between press and release, decides how hard a throw is, while a glide moves by
 * the seconds passed to Update.
 */
#include "LayoutFiles.h"
#include "TestApplication.h"
#include "WidgetProbe.h"

#include "ui/ButtonWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A vertical list of 100 x 100 at the origin (y from -50 to 50), rows of 100 x 30 with the
// default distance of 10, on the application's fake clock.
class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root->SetCatchTouch(true);
        m_List = Create<CListViewWidget>();
        m_List->SetSize(Vector(100, 100));
        m_Root->AddChild(m_List);
    }

    // Each row takes 40 units of content, its height of 30 plus the distance of 10, and the last
    // row's distance counts too: 10 rows make 400.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            CBaseWidget* row = Create<CBaseWidget>();
            row->SetSize(Vector(100, 30));
            m_List->AddItem(row);
        }
    }

    // Steps updates of 0.125 s for the given time.
    void Glide(float seconds)
    {
        // 0.125 is exact in binary, so the sum does not drift and one second is exactly eight
        // updates.
        for (float t = 0.0f; t < seconds; t += 0.125f)
            m_List->Update(0.125f);
    }

    // A drag from one point to another taking the given milliseconds.
    void Drag(Vector from, Vector to, int milliseconds)
    {
        // The clock moves between the press and the move, so the throw's speed is the distance
        // over these milliseconds. The release falls on the same clock reading as the move.
        m_Root->OnMouseDown(from, 0);
        m_App.Advance(milliseconds);
        m_Root->OnMouseMove(to);
        m_Root->OnMouseUp(to, 0);
    }

    // Order matters: m_Root is made from m_Scope and so stands after it, and members are destroyed
    // in reverse, which ends the scope while the files and the application still exist.
    TestApplication m_App;
    LayoutFiles m_Files;
    CWidgetScope m_Scope;
    CBaseWidget* m_Root = m_Scope.Root(Create<CBaseWidget>());
    CListViewWidget* m_List = nullptr;
};
} // namespace

TEST_F(ListTest, ItemsStackWithTheirDistance)
{
    AddRows(3);
    const auto& rows = m_List->GetContent()->GetChildren();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows start at 0, 40 and 80. They were given no anchor or hot spot of their own; adding
        // them to the list sets both to the upper left.
        EXPECT_EQ(rows[i]->GetPosition().y, 40.0f * i);
        EXPECT_EQ(rows[i]->GetAnchor(), HS_UL);
        EXPECT_EQ(rows[i]->GetHotSpot(), HS_UL);
    }
    // The content grows along the stacking axis alone; its width stays 0 although the rows are 100
    // wide.
    EXPECT_EQ(m_List->GetContent()->GetSize(), Vector(0, 120));
    // The first row's top-left corner is the list's.
    EXPECT_EQ(rows[0]->GetCorners()[0], Vector(-50, -50));

    m_List->RemoveAllItems();
    EXPECT_EQ(m_List->GetContent()->GetSize(), Vector(0, 0));
    // Emptying the list must also reset the place of the next item, or this row would start at
    // 120.
    AddRows(1);
    ASSERT_EQ(m_List->GetContent()->GetChildren().size(), 1u);
    EXPECT_EQ(m_List->GetContent()->GetChildren()[0]->GetPosition().y, 0.0f);
}

TEST_F(ListTest, HorizontalListsStackAlongX)
{
    // Set while the list is still empty, so that both rows are stacked along x.
    m_List->SetVertical(0);
    AddRows(2);
    EXPECT_EQ(m_List->GetContent()->GetChildren()[1]->GetPosition().x, 110.0f);
    EXPECT_EQ(m_List->GetContent()->GetSize(), Vector(220, 0));
    m_List->ScrollTo(-500);
    // Two rows of 100 plus 10 make 220, and the list shows 100 of it, so scrolling ends at 100 -
    // 220 = -120.
    EXPECT_EQ(m_List->GetScrollPosition(), -120.0f);
}

TEST_F(ListTest, ScrollToKeepsTheContentInView)
{
    AddRows(10); // content 400
    struct Case
    {
        float to;
        float at;
    } cases[] = {{-1000, -300}, {50, 0}, {-120, -120}, {NAN, -120}, {INFINITY, -120}, {-300, -300}};
    // The cases share one list and depend on their order: NAN and INFINITY are ignored, which
    // shows as the -120 left by the case before them. The limits are 0 and 100 - 400 = -300.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        m_List->ScrollTo(c.to);
        EXPECT_EQ(m_List->GetScrollPosition(), c.at);
    }
}

TEST_F(ListTest, ScrollByMovesFromWhereTheContentIsAndStaysInView)
{
    auto* bar = Create<CSliderWidget>();
    m_Root->AddChild(bar);
    bar->SetTextures("images/slider/base.png", "images/slider/fill.png", "images/slider/knob");
    m_List->SetSlider(bar);
    AddRows(10); // content 400: from 0 down to -300
    struct Case
    {
        float by;
        float at;
        float percent;
    } cases[] = {{-120, -120, 0.4f}, {-30, -150, 0.5f}, {-1000, -300, 1.0f}, {NAN, -300, 1.0f},
                 {90, -210, 0.7f},   {500, 0, 0.0f},    {-0.0f, 0, 0.0f}};
    // Each step starts where the last one ended: -120, then -30 more gives -150, which is 0.5 of
    // the 300 units of travel and so the bar's percent. Steps past either end are cut to -300 or
    // 0, and NAN moves neither the list nor the bar.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.by);
        m_List->ScrollBy(c.by);
        EXPECT_EQ(m_List->GetScrollPosition(), c.at);
        EXPECT_FLOAT_EQ(bar->GetPercent(), c.percent);
    }
    // A list whose content is shorter than itself stays put.
    m_List->RemoveAllItems();
    // The content is now 80 against a list of 100. The plain difference would be +20, so the lower
    // limit has to be held at 0.
    AddRows(2);
    m_List->ScrollBy(-40);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
}

TEST_F(ListTest, ScrollToStartEmptiesTheListAndStopsAGlide)
{
    auto* bar = Create<CSliderWidget>();
    m_Root->AddChild(bar);
    bar->SetTextures("images/slider/base.png", "images/slider/fill.png", "images/slider/knob");
    bar->SetPosition(Vector(0, 300)); // away from the list, which the drag starts on
    m_List->SetSlider(bar);
    AddRows(10);
    m_List->ScrollTo(-100);
    Drag(Vector(0, 20), Vector(0, -20), 100); // thrown upward: it would glide on
    // Without a running glide the later check for a speed of 0 would prove nothing.
    ASSERT_NE(m_List->GetInertiaSpeed(), 0.0f);
    // A copy of the pointers, because the list's own child vector is emptied by the next call.
    std::vector<CBaseWidget*> rows = m_List->GetContent()->GetChildren();

    m_List->ScrollToStart();
    EXPECT_TRUE(m_List->GetContent()->GetChildren().empty());
    for (CBaseWidget* row : rows)
        EXPECT_TRUE(row->IsDestroyed());
    EXPECT_EQ(m_List->GetContent()->GetPosition(), Vector(0, 0));
    EXPECT_EQ(m_List->GetContent()->GetSize(), Vector(0, 0));
    EXPECT_EQ(m_List->GetInertiaSpeed(), 0.0f);
    EXPECT_EQ(bar->GetPercent(), 0.0f);

    // Filled again, the list starts at its first item and no glide carries it away.
    AddRows(10);
    // Eight updates give any speed left over from the throw the time to show itself.
    Glide(1.0f);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
    EXPECT_EQ(m_List->GetContent()->GetChildren()[0]->GetPosition().y, 0.0f);
}

TEST_F(ListTest, ShortContentNeverScrolls)
{
    AddRows(2); // 80 < 100
    m_List->ScrollTo(-10);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
    // Dragging and gliding are tried as well as ScrollTo, since each could move the content on its
    // own path.
    Drag(Vector(0, 0), Vector(0, -40), 100);
    Glide(2.0f);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
}

TEST_F(ListTest, DraggingMovesTheContent)
{
    AddRows(10);
    m_Root->OnMouseDown(Vector(0, 0), 0);
    EXPECT_TRUE(m_List->IsDragging());
    m_Root->OnMouseMove(Vector(0, -50));
    EXPECT_EQ(m_List->GetScrollPosition(), -50.0f);
    // From -50 the pointer goes 250 units down, which would put the content at 200; it is held at
    // 0. The point lies below the list's edge at y 50, yet the drag goes on until the release.
    m_Root->OnMouseMove(Vector(0, 200)); // outside: still dragged
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f) << "dragging down at the start keeps 0";
    m_Root->OnMouseUp(Vector(0, 200), 0);
    EXPECT_FALSE(m_List->IsDragging());
}

TEST_F(ListTest, AThrowGlidesAndStops)
{
    AddRows(10);
    m_List->ScrollTo(-100);
    m_List->SetInertionPower(2.0f);
    // 100 units up in 0.1 s: 1000 units per second, x 2 x 0.05 = 100.
    Drag(Vector(0, 20), Vector(0, -80), 100);
    EXPECT_EQ(m_List->GetScrollPosition(), -200.0f);
    EXPECT_FLOAT_EQ(m_List->GetInertiaSpeed(), -100.0f);
    // Braked by 100 per second: 87.5, 75, ... 0 over eight steps of 0.125 s.
    Glide(1.0f);
    EXPECT_EQ(m_List->GetInertiaSpeed(), 0.0f);
    // Each update brakes before it moves. The eight speeds, 87.5 down to 0, add up to 350, and
    // times 0.125 s that is 43.75 units beyond -200.
    EXPECT_FLOAT_EQ(m_List->GetScrollPosition(), -243.75f);
    Glide(1.0f);
    EXPECT_FLOAT_EQ(m_List->GetScrollPosition(), -243.75f);

    // A hard throw stops at the end, never beyond it.
    m_List->SetInertionPower(50.0f);
    // 80 units in 0.05 s are 1600 per second, and times 50 and 0.05 that gives a speed of 4000.
    // The drag itself would already reach -323.75 and is cut to -300.
    Drag(Vector(0, 40), Vector(0, -40), 50);
    // Braking 4000 by 12.5 per update would take 320 updates, so the cap of 400 leaves room for
    // that and still ends the test if the glide does not stop.
    for (int i = 0; i < 400 && m_List->GetInertiaSpeed() != 0.0f; ++i)
    {
        m_List->Update(0.125f);
        ASSERT_GE(m_List->GetScrollPosition(), -300.0f);
    }
    EXPECT_EQ(m_List->GetScrollPosition(), -300.0f);
    EXPECT_EQ(m_List->GetInertiaSpeed(), 0.0f);
}

TEST_F(ListTest, AClickWithoutTimeThrowsNothing)
{
    AddRows(10);
    m_List->ScrollTo(-100);
    Drag(Vector(0, 0), Vector(0, -30), 0); // down and up on one clock reading
    // With no time between press and release there is no speed to compute, and so no throw. The 30
    // units of the drag itself still count, from -100 to -130.
    EXPECT_EQ(m_List->GetInertiaSpeed(), 0.0f);
    Glide(1.0f);
    EXPECT_EQ(m_List->GetScrollPosition(), -130.0f);

    // A release elsewhere after no drag leaves the list alone.
    m_App.Advance(500);
    // Measured from the old press, this release would look like a throw of 300 units in 0.5 s.
    m_Root->OnMouseUp(Vector(300, 300), 0);
    EXPECT_EQ(m_List->GetInertiaSpeed(), 0.0f);
}

TEST_F(ListTest, WheelScrollsAQuarterPerNotch)
{
    AddRows(10);
    // The pointer position is set along with the hover flag because the list looks at both, as the
    // last check shows.
    m_App.App().m_InputState.m_MousePosition = Vector(0, 0);
    m_List->SetHovered(true);
    EXPECT_EQ(m_List->OnMouseWheel(-1), RC_CONSUMED);
    // One notch is a quarter of the list's height of 100, and negative notches scroll towards the
    // end.
    EXPECT_EQ(m_List->GetScrollPosition(), -25.0f);
    m_List->OnMouseWheel(-2);
    EXPECT_EQ(m_List->GetScrollPosition(), -75.0f);
    m_List->OnMouseWheel(1);
    EXPECT_EQ(m_List->GetScrollPosition(), -50.0f);
    m_List->OnMouseWheel(10);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
    // The pointer elsewhere: the wheel is not the list's.
    m_App.App().m_InputState.m_MousePosition = Vector(0, 80);
    // The list is still marked as hovered, but y 80 is outside its edge at 50, so it leaves the
    // event unconsumed and does not scroll.
    EXPECT_NE(m_List->OnMouseWheel(-1), RC_CONSUMED);
    EXPECT_EQ(m_List->GetScrollPosition(), 0.0f);
}

TEST_F(ListTest, ScrollBarThumbShowsTheVisibleFraction)
{
    auto* bar = Create<CSliderWidget>();
    m_Root->AddChild(bar);
    bar->SetTextures("images/slider/base.png", "images/slider/fill.png", "images/slider/knob");
    bar->SetSize(Vector(200, 32));
    m_List->SetSlider(bar);
    EXPECT_FALSE(bar->IsButtonFixed());
    EXPECT_EQ(bar->GetButton()->GetSize().x, 200.0f) << "an empty list shows it all";
    AddRows(10); // 100 of 400 visible
    // The thumb takes the visible share of the bar: 200 x 100 / 400.
    EXPECT_EQ(bar->GetButton()->GetSize().x, 50.0f);

    m_List->ScrollTo(-300);
    EXPECT_EQ(bar->GetPercent(), 1.0f);
    m_List->ScrollTo(-150);
    EXPECT_EQ(bar->GetPercent(), 0.5f);
    // Moving the bar scrolls the list and stops a glide.
    bar->GetChangeHandler()(bar, SLIDER_VALUE_CHANGED, 0.25f);
    // A quarter of the 300 units of travel. The handler is called directly, in place of a user
    // moving the knob.
    EXPECT_EQ(m_List->GetScrollPosition(), -75.0f);
    bar->GetChangeHandler()(bar, SLIDER_RELEASED, 1.0f);
    // A release carries a value too, here 1.0, but does not scroll the list to it.
    EXPECT_EQ(m_List->GetScrollPosition(), -75.0f);

    // The bar deleted before the list: the list scrolls on alone.
    bar->Destroy();
    // Destroying only marks the bar. The parent's child list is brought up to date before
    // DeleteMarked frees it.
    m_Root->UpdateChildList();
    CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_EQ(m_List->GetSlider(), nullptr);
    m_List->ScrollTo(-10);
    // Adding a row changes the visible share, which would resize the thumb if the list still held
    // on to the bar.
    AddRows(1);
    EXPECT_EQ(m_List->GetScrollPosition(), -10.0f);
}

TEST_F(ListTest, TheBarOutlivingTheListIsHarmless)
{
    // Made a root of its own rather than a child of m_Root, so that deleting the list does not
    // touch it.
    auto* bar = m_Scope.Root(Create<CSliderWidget>());
    bar->SetTextures("images/slider/base.png", "images/slider/fill.png", "images/slider/knob");
    AddRows(10);
    m_List->SetSlider(bar);
    ASSERT_TRUE(bar->GetChangeHandler());
    // While the list lives, the bar's handler scrolls it.
    bar->GetChangeHandler()(bar, SLIDER_VALUE_CHANGED, 0.5f);
    EXPECT_NE(m_List->GetScrollPosition(), 0.0f);
    // Kept as an address to ask the registry about; it is not dereferenced once the list has been
    // deleted.
    CListViewWidget* gone = m_List;
    m_List->Destroy();
    m_Root->UpdateChildList();
    CWidgetRegistry::GetInstance().DeleteMarked();
    ASSERT_FALSE(CWidgetRegistry::GetInstance().IsLive(gone));
    // The list is gone: the handler reaches nothing (the sanitizer build sees any read of it).
    const float value = bar->GetPercent();
    bar->GetChangeHandler()(bar, SLIDER_VALUE_CHANGED, 0.25f);
    EXPECT_EQ(bar->GetPercent(), value);
    EXPECT_EQ(bar->GetParent(), nullptr);
}

TEST_F(ListTest, LayoutAttributes)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<object type="list" width="100" height="60" direction="horizontal"
        items_distance="4" inertion_power="3" inertion_stopage="50"/>)"));
    // Going through the factory also checks that "list" is registered and creates this class; the
    // cast gives null otherwise.
    auto* list = dynamic_cast<CListViewWidget*>(CWidgetFactory::GetInstance().CreateWidget("list"));
    ASSERT_NE(list, nullptr);
    m_Scope.Root(list);
    list->ApplyXml(document.document_element());
    EXPECT_EQ(list->IsVertical(), 0);
    EXPECT_EQ(list->GetItemsDistance(), 4.0f);
    EXPECT_EQ(list->GetInertionPower(), 3.0f);
    EXPECT_EQ(list->GetInertionStopage(), 50.0f);

    // Loading again replaces the document's tree, so the first list has to be finished with its
    // element by now.
    ASSERT_TRUE(document.load_string(R"(<object type="list" width="100" height="60"/>)"));
    auto* plain = m_Scope.Root(Create<CListViewWidget>());
    plain->ApplyXml(document.document_element());
    // With the attributes missing, the list is vertical with a distance of 10, a power of 0.5 and
    // braking of 100 per second.
    EXPECT_EQ(plain->IsVertical(), 1);
    EXPECT_EQ(plain->GetItemsDistance(), 10.0f);
    EXPECT_EQ(plain->GetInertionPower(), 0.5f);
    EXPECT_EQ(plain->GetInertionStopage(), 100.0f);
}

/*
 * Checks how a slider turns pointer positions and given values into a fraction from 0 to 1, and
 * how that fraction sizes the fill and places the knob. The fixture builds a slider under a root
 * widget and records what the change handler is told, so tests compare whole event lists. Pointer
 * events go through the root or straight to the slider. The later tests turn the knob into a
 * scroll bar thumb, which moves it from the fill to the slider itself, and load a slider from
 * layout attributes.
 */
#include "LayoutFiles.h"
#include "WidgetProbe.h"

#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <vector>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
struct SEvent
{
    CSliderWidget_EventType type;
    float value;
    // Exact comparison of floats works here because the expected values, such as 0.25 and 0.75,
    // are exact binary fractions.
    bool operator==(const SEvent& o) const { return type == o.type && value == o.value; }
};

// Sliders of missing pictures: base, fill and knob are 32 x 32 placeholders. The slider stands
// at the origin of a root without size, so its local x is the design x + 16.
class SliderTest : public ::testing::Test
{
protected:
    // The handler is set last, so building the slider adds nothing to m_Events.
    CSliderWidget* MakeSlider(bool knob)
    {
        auto* slider = Create<CSliderWidget>();
        m_Root->AddChild(slider);
        slider->SetTextures("images/slider/base.png", "images/slider/fill.png", knob ? "images/slider/knob" : "");
        slider->SetChangeHandler([this](CSliderWidget*, CSliderWidget_EventType type, float value) {
            m_Events.push_back({type, value});
        });
        return slider;
    }

    LayoutFiles m_Files;
    // Must stay ahead of m_Root, whose initializer calls MakeRoot and uses this scope. It comes
    // after m_Files, so the widgets are released while the files still exist.
    CWidgetScope m_Scope;
    CBaseWidget* m_Root = MakeRoot();
    std::vector<SEvent> m_Events;

private:
    CBaseWidget* MakeRoot()
    {
        CBaseWidget* root = m_Scope.Root(Create<CBaseWidget>());
        root->SetCatchTouch(true);
        return root;
    }
};
} // namespace

TEST_F(SliderTest, PercentIsKeptWithinRangeAndCropsTheFill)
{
    CSliderWidget* slider = MakeSlider(false);
    EXPECT_EQ(slider->GetSize(), Vector(32, 32));
    struct Case
    {
        float given;
        float stored;
        // The stored fraction times the full width of 32, for example 0.25 * 32 = 8. NaN is stored
        // as 0, and the height does not change.
        float fillWidth;
    } cases[] = {{0.5f, 0.5f, 16.0f}, {1.5f, 1.0f, 32.0f}, {-2.0f, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}, {0.25f, 0.25f, 8.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        slider->SetPercent(c.given, true);
        EXPECT_EQ(slider->GetPercent(), c.stored);
        EXPECT_EQ(slider->GetFill()->GetSize().x, c.fillWidth);
        EXPECT_EQ(slider->GetFill()->GetSize().y, 32.0f);
    }
    // One event per call, even where the stored value stays the same: -2 and NaN both store 0 and
    // both report. The value reported is the clamped one, 1.0 for the given 1.5.
    ASSERT_EQ(m_Events.size(), 5u);
    EXPECT_EQ(m_Events[1], (SEvent{SLIDER_VALUE_CHANGED, 1.0f}));
    m_Events.clear();
    slider->SetPercent(0.75f, false);
    EXPECT_TRUE(m_Events.empty()) << "no notice without notify";
}

TEST_F(SliderTest, WithoutAKnobThePointerIsIgnored)
{
    CSliderWidget* slider = MakeSlider(false);
    slider->SetPercent(0.5f, false);
    m_Root->OnMouseDown(Vector(0, 0), 0);
    // If the pointer counted, x = 10 would give (10 + 16) / 32 = 0.8125 in place of the 0.5 set
    // before.
    m_Root->OnMouseMove(Vector(10, 0));
    m_Root->OnMouseUp(Vector(10, 0), 0);
    EXPECT_EQ(slider->GetPercent(), 0.5f);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(SliderTest, DraggingTheKnobReportsEveryMoveAndTheRelease)
{
    CSliderWidget* slider = MakeSlider(true);
    ASSERT_NE(slider->GetButton(), nullptr);
    EXPECT_EQ(slider->GetButton()->GetParent(), slider->GetFill()) << "the knob rides on the fill";
    slider->SetPercent(0.5f, false); // the knob's centre is on the fill's right edge, x = 0

    EXPECT_EQ(slider->OnMouseDown(Vector(0, 0), 0), RC_CONSUMED);
    EXPECT_TRUE(slider->IsDragging());
    // Local x is 8 + 16 = 24, and 24 / 32 = 0.75. The next move gives 56 / 32 = 1.75, which is
    // held at 1.
    m_Root->OnMouseMove(Vector(8, 0));
    m_Root->OnMouseMove(Vector(40, 0)); // beyond the end
    m_Root->OnMouseUp(Vector(40, 0), 0);
    EXPECT_FALSE(slider->IsDragging());
    // The press reports nothing. The release repeats the last value under its own event type, so a
    // listener can tell the end of a drag from a move.
    EXPECT_EQ(m_Events, (std::vector<SEvent>{{SLIDER_VALUE_CHANGED, 0.75f},
                                            {SLIDER_VALUE_CHANGED, 1.0f},
                                            {SLIDER_RELEASED, 1.0f}}));

    // The right button does not drag.
    m_Events.clear();
    slider->SetPercent(0.5f, false);
    slider->OnMouseDown(Vector(0, 0), 2);
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(SliderTest, AClickSetsTheValueOnRelease)
{
    CSliderWidget* slider = MakeSlider(true);
    slider->SetPercent(1.0f, false); // the knob sits at the right end
    // The knob's centre is at x = 16, so it covers 0 to 32 and this press misses it. The slider
    // lets the press pass and acts on the release: (-8 + 16) / 32 = 0.25.
    EXPECT_EQ(m_Root->OnMouseDown(Vector(-8, 0), 0), RC_CONTINUE);
    EXPECT_EQ(m_Root->OnMouseUp(Vector(-8, 0), 0), RC_CONSUMED);
    EXPECT_EQ(slider->GetPercent(), 0.25f);
    EXPECT_EQ(m_Events, (std::vector<SEvent>{{SLIDER_VALUE_CHANGED, 0.25f}, {SLIDER_RELEASED, 0.25f}}));
    m_Events.clear();
    // This release is outside the slider, so the value stays and the event passes on.
    EXPECT_EQ(m_Root->OnMouseUp(Vector(-100, 0), 0), RC_CONTINUE);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(SliderTest, ZeroWidthGivesZeroNotNaN)
{
    CSliderWidget* slider = MakeSlider(true);
    // The value is a position divided by the width, so a width of 0 could yield NaN, which would
    // then spread to the fill and the listeners. The checks rule out NaN and leave the exact value
    // open.
    slider->SetSize(Vector(0, 32));
    slider->SetPercent(0.5f, false);
    slider->OnMouseDown(slider->GetButton()->GetCorners()[0], 0);
    slider->OnMouseMove(Vector(5, 0));
    slider->OnMouseUp(Vector(5, 0), 0);
    EXPECT_FALSE(std::isnan(slider->GetPercent()));
    for (const SEvent& event : m_Events)
        EXPECT_FALSE(std::isnan(event.value));
}

TEST_F(SliderTest, ThumbOfAScrollBar)
{
    CSliderWidget* slider = MakeSlider(true);
    slider->SetSize(Vector(200, 32));
    slider->SetButtonFixed(false);
    // Sizing the thumb takes it off the fill, hides the fill and makes the thumb a share of the
    // track: 0.25 * 200 = 50.
    slider->SetThumbSize(0.25f);
    CButtonWidget* thumb = slider->GetButton();
    EXPECT_EQ(thumb->GetParent(), slider);
    EXPECT_FALSE(slider->GetFill()->IsVisible());
    EXPECT_EQ(thumb->GetSize().x, 50.0f);
    EXPECT_EQ(thumb->GetHotSpot(), HS_ML);
    EXPECT_EQ(thumb->GetAnchor(), HS_ML);
    slider->SetPercent(0.5f, false);
    // The thumb's left edge travels over the track less the thumb's own width, so at 1 the thumb
    // ends flush with the track.
    EXPECT_EQ(thumb->GetPosition().x, 75.0f); // (200 - 50) / 2
    slider->SetThumbSize(0.5f); // again: stays a child of the slider, once
    EXPECT_EQ(thumb->GetParent(), slider);
    EXPECT_EQ(std::count(slider->GetChildren().begin(), slider->GetChildren().end(), thumb), 1);
    EXPECT_EQ(thumb->GetSize().x, 100.0f);
}

TEST_F(SliderTest, AThumbMadeUnderAFadedOutWindowShowsOnceTheWindowFadesIn)
{
    // A window builds its scroll bar while it is still transparent.
    auto* window = Create<CBaseWidget>();
    m_Root->AddChild(window);
    // The thumb changes parent while the window's opacity is 0. If the faded colour were taken as
    // the thumb's own during that move, it would stay invisible after the window fades in.
    window->SetOpacity(0.0f);
    auto* slider = Create<CSliderWidget>();
    window->AddChild(slider);
    slider->SetTextures("images/slider/base.png", "images/slider/fill.png", "images/slider/knob");
    slider->SetSize(Vector(200, 32));
    slider->SetButtonFixed(false);
    CButtonWidget* thumb = slider->GetButton();
    // A tint of its own stays through the move from the fill to the slider.
    thumb->SetColor(TVZ::Color(255, 200, 180, 160), true);
    slider->SetThumbSize(0.25f);
    ASSERT_EQ(thumb->GetParent(), slider);
    EXPECT_EQ(thumb->GetColor().GetA(), 0u) << "hidden while the window is";

    window->SetOpacity(255.0f);
    // The own colour is the tint set above, 255, 200, 180, 160 in hex, with no trace of the fade.
    // GetColor is the one that includes the parents' opacity.
    EXPECT_EQ(thumb->GetOwnColor().GetPackedColor(), 0xFFC8B4A0u);
    EXPECT_EQ(thumb->GetColor().GetA(), 255u);
    EXPECT_EQ(slider->GetBase()->GetColor().GetA(), 255u);
    for (const CBaseWidget* picture : thumb->GetChildren())
    {
        // Pictures that are hidden at the moment are skipped; just what is on screen has to be
        // opaque.
        if (picture->IsVisible())
        {
            EXPECT_EQ(picture->GetColor().GetA(), 255u) << "the picture shown is drawn";
        }
    }
}

TEST_F(SliderTest, LayoutAttributes)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<object type="slider" base="images/slider/base.png"
        fill="images/slider/fill.png" button="images/slider/knob" fill_offset_x="3" fill_offset_y="-2"
        percent="0.5"/>)"));
    auto* slider = dynamic_cast<CSliderWidget*>(CWidgetFactory::GetInstance().CreateWidget("slider"));
    ASSERT_NE(slider, nullptr);
    m_Scope.Root(slider);
    // Set before ApplyXml, so a notice sent while the layout is applied would be caught.
    slider->SetChangeHandler([this](CSliderWidget*, CSliderWidget_EventType type, float value) {
        m_Events.push_back({type, value});
    });
    slider->ApplyXml(document.document_element());
    EXPECT_EQ(slider->GetPercent(), 0.5f);
    EXPECT_NE(slider->GetButton(), nullptr);
    EXPECT_EQ(slider->GetFill()->GetPosition(), Vector(3, -2));
    EXPECT_TRUE(m_Events.empty()) << "the layout's percent is applied without notifying";
}

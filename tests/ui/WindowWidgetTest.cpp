/*
 * Drives a window widget under a root on a fake clock and checks how showing and hiding it affect
 * its look, its sounds, its input and the widgets below it. Show and Hide change the flags at
 * once, while opacity and scale move over later frames. The fixture's Run supplies those frames:
 * it updates the tree from the root, then brings the child lists up to date, then purges. What a
 * test checks before the next Run is therefore the work of the call itself, and the rest is up to
 * the animation.
 */
#include "VisualFixture.h"

#include "helpers/ActionQueue.h"
#include "ui/ButtonWidget.h"
#include "ui/WindowWidget.h"

#include <algorithm>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

namespace
{
// Counts the ends of its animations.
class CountingWindow : public CWindowWidget
{
public:
    // The overrides only count, so a test can tell an animation that ran to its end from one that
    // was cut short.
    void OnShowFinished() override { ++showFinished; }
    void OnHideFinished() override { ++hideFinished; }

    int showFinished = 0;
    int hideFinished = 0;
};

// Binary-exact frame time.
constexpr float kFrame = 0.0625f;
} // namespace

class WindowWidgetTest : public VisualTest
{
protected:
    void SetUp() override
    {
        VisualTest::SetUp();
        root = Make<CBaseWidget>();
        root->SetCatchTouch(true);
        window = TVZ::tarvel::Create<CountingWindow>();
        window->SetSize(Vector(200, 100));
        root->AddChild(window);
    }

    // Frames of the fake clock, with the after-frame child-list pass and purge.
    void Run(float seconds)
    {
        // A sixteenth of a second adds up without rounding, so the number of frames is exact:
        // Run(0.125f) makes 2 and Run(0.5f) makes 8.
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            root->Update(kFrame);
            root->UpdateChildList();
            TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
        }
    }

    size_t Queues() const
    {
        // Animation queues are found among the children by their type. Pending adds count whatever
        // their type, so a queue that has not yet joined the child list is not missed, and 0 means
        // neither kind is left.
        size_t count = 0;
        for (CBaseWidget* child : window->GetChildren())
            count += dynamic_cast<TVZ::tarvel::helpers::CActionQueue*>(child) != nullptr ? 1 : 0;
        return count + window->GetPendingAdds().size();
    }

    CBaseWidget* root = nullptr;
    CountingWindow* window = nullptr;
    std::vector<std::string> log; // outlives the probes, which write into it when deleted
};

TEST_F(WindowWidgetTest, HiddenUntilShown)
{
    EXPECT_TRUE(window->IsDisabled());
    EXPECT_EQ(window->GetColor().GetA(), 0u);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->IsModal());
    EXPECT_TRUE(window->GetDarker());
    EXPECT_TRUE(window->GetCloseOnEsc());
    EXPECT_EQ(window->GetOpenSound(), "open_window");
    EXPECT_EQ(window->GetCloseSound(), "close_window");
}

TEST_F(WindowWidgetTest, ShowFadesAndGrowsInAFifthOfASecond)
{
    window->Show();
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsDisabled());
    // No frame has run yet: Show itself sets the transparent and small start, so the window cannot
    // flash at full size.
    EXPECT_EQ(window->GetColor().GetA(), 0u);
    EXPECT_FLOAT_EQ(window->GetScale().x, 0.4f);
    EXPECT_EQ(sounds, std::vector<std::string>{"open_window"});

    // Half way: both tweens run together.
    Run(0.125f);
    // Two frames make 0.125 s of the 0.2 s. The strict bounds only ask that each tween has begun
    // and not ended, whatever its curve.
    EXPECT_GT(window->GetColor().GetA(), 0u);
    EXPECT_LT(window->GetColor().GetA(), 255u);
    EXPECT_GT(window->GetScale().x, 0.4f);
    EXPECT_LT(window->GetScale().x, 1.0f);
    EXPECT_EQ(window->showFinished, 0);

    Run(0.25f);
    EXPECT_EQ(window->GetColor().GetA(), 255u);
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(window->GetScale().y, 1.0f);
    EXPECT_EQ(window->showFinished, 1);
    // The finished queue went with its animation.
    EXPECT_EQ(Queues(), 0u);
    EXPECT_EQ(window->GetAnimation(), nullptr);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(WindowWidgetTest, AShowStartsFromTransparentAndSmallAlsoWhenTheWindowWasShown)
{
    CBaseWidget* part = TVZ::tarvel::Create<CBaseWidget>();
    window->AddChild(part);
    window->Show();
    Run(0.5f);
    ASSERT_EQ(window->GetColor().GetA(), 255u);
    ASSERT_EQ(part->GetColor().GetA(), 255u);
    window->Show();
    EXPECT_EQ(window->GetColor().GetA(), 0u);
    EXPECT_EQ(window->GetOwnColor().GetA(), 0u);
    EXPECT_EQ(part->GetColor().GetA(), 0u); // pushed down to the window's children
    EXPECT_FLOAT_EQ(window->GetScale().x, 0.4f);
    Run(0.5f);
    EXPECT_EQ(window->GetColor().GetA(), 255u);
    EXPECT_EQ(window->showFinished, 2);
}

TEST_F(WindowWidgetTest, ShowBringsTheWindowToTheFrontOfItsParent)
{
    for (int sortMode : {0, 1})
    {
        SCOPED_TRACE(sortMode);
        CBaseWidget* parent = Make<CBaseWidget>();
        parent->SetSortMode(sortMode);
        parent->SetCatchTouch(true);
        root->AddChild(parent);
        auto* kept = TVZ::tarvel::Create<CountingWindow>();
        kept->SetSize(Vector(200, 100));
        kept->SetModal(true);
        parent->AddChild(kept);
        kept->Show();
        Run(0.5f);
        kept->Hide();
        Run(0.5f);
        // Widgets added while the window was hidden lie above it.
        std::vector<CBaseWidget*> newer;
        std::vector<int> seen;
        for (int layer : {3, 5})
        {
            CBaseWidget* sibling = TVZ::tarvel::Create<CBaseWidget>();
            sibling->SetSize(Vector(2000, 2000));
            sibling->SetCatchTouch(true);
            sibling->SetLayer(layer);
            sibling->SetListener([&seen](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData) {
                seen.push_back(type);
                return RC_CONTINUE;
            });
            parent->AddChild(sibling);
            newer.push_back(sibling);
        }
        // Guards the test: had the window been last already, the check after Show would prove
        // nothing.
        ASSERT_NE(parent->GetChildren().back(), kept);

        kept->Show();
        EXPECT_EQ(parent->GetChildren().back(), kept);
        if (sortMode == 1)
        {
            // The siblings have the layers 3 and 5, so one above the highest is 6.
            EXPECT_EQ(kept->GetLayer(), 6);
        }
        // The shown window is the first to take input, and as it is modal nothing below sees it.
        seen.clear();
        EXPECT_EQ(parent->OnMouseDown(Vector(0, 0), 0), RC_CONSUMED);
        EXPECT_TRUE(seen.empty());
        // Shown again while on top, it keeps its place and its layer.
        const int layer = kept->GetLayer();
        // A second raise that counted the window's own layer as the highest would move it from 6
        // to 7 in sort mode 1.
        kept->Show();
        EXPECT_EQ(parent->GetChildren().back(), kept);
        EXPECT_EQ(kept->GetLayer(), layer);
    }
}

TEST_F(WindowWidgetTest, HideFadesOutGrowsAndIsDisabledAtOnce)
{
    window->Show();
    Run(0.5f);
    window->Hide();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->IsDisabled());
    EXPECT_EQ(sounds, (std::vector<std::string>{"open_window", "close_window"}));
    Run(0.5f);
    EXPECT_EQ(window->GetColor().GetA(), 0u);
    // Hiding grows the window past its full size, from 1.0 to 1.3, rather than shrinking it back
    // to 0.4.
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.3f);
    EXPECT_EQ(window->hideFinished, 1);
    EXPECT_EQ(Queues(), 0u);
}

TEST_F(WindowWidgetTest, LastCallDecidesWhenAnimationsOverlap)
{
    struct Case
    {
        const char* name;
        bool showAtEnd;
        int showFinished;
        int hideFinished;
    };
    for (const Case& c : {Case{"hide, then show 0.0625 s later", true, 1, 0},
                          Case{"show, then hide 0.0625 s later", false, 0, 1}})
    {
        SCOPED_TRACE(c.name);
        window->Show();
        Run(0.5f);
        if (!c.showAtEnd)
        {
            window->Hide();
            Run(0.5f);
        }
        // The lead-in ran full animations of its own; only the two overlapping ones may count from
        // here.
        window->showFinished = window->hideFinished = 0;
        if (c.showAtEnd)
            window->Hide();
        else
            window->Show();
        // One frame leaves the first animation unfinished, so the second call has to replace it.
        // In the first case Hide is cut off, which is why its end is expected 0 times and that of
        // Show once.
        Run(kFrame);
        if (c.showAtEnd)
            window->Show();
        else
            window->Hide();
        Run(0.5f);
        EXPECT_EQ(window->IsShown(), c.showAtEnd);
        EXPECT_EQ(window->GetParent(), root);
        EXPECT_EQ(window->GetColor().GetA(), c.showAtEnd ? 255u : 0u);
        EXPECT_FLOAT_EQ(window->GetScale().x, c.showAtEnd ? 1.0f : 1.3f);
        EXPECT_EQ(window->showFinished, c.showFinished);
        EXPECT_EQ(window->hideFinished, c.hideFinished);
        EXPECT_EQ(Queues(), 0u);
    }
}

TEST_F(WindowWidgetTest, QueuesDoNotPileUp)
{
    const size_t children = window->GetChildren().size();
    for (int i = 0; i < 20; ++i)
    {
        // Show gets 0.125 s and Hide 0.0625 s, too little for either to end. Of the 40 animations
        // started in 20 rounds only the last Hide runs out, which gives the single end counted
        // below.
        window->Show();
        Run(kFrame * 2);
        window->Hide();
        Run(kFrame);
    }
    Run(0.5f);
    EXPECT_EQ(window->GetChildren().size(), children);
    EXPECT_EQ(window->hideFinished, 1);
}

TEST_F(WindowWidgetTest, ModalWindowPausesWhatLiesBelowIt)
{
    CProbeWidget* below = TVZ::tarvel::Create<CProbeWidget>(&log, "below");
    CProbeWidget* inside = TVZ::tarvel::Create<CProbeWidget>(&log, "inside");
    root->AddChild(below);
    // The probe was added after the window and has to be moved below it; the assertion further
    // down makes sure of the order.
    root->PlaceChildBelow(below, window);
    window->AddChild(inside);
    ASSERT_EQ(root->GetChildren().front(), below);

    struct Case
    {
        bool modal;
        bool shown;
        bool belowUpdated;
    };
    // Only modal and shown together stop the updates below. The last case calls Hide and updates
    // without a frame between, so the pause has to end with the call and not with the fade.
    for (const Case& c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}})
    {
        window->SetModal(c.modal);
        if (c.shown)
            window->Show();
        else
            window->Hide();
        log.clear();
        root->Update(kFrame);
        EXPECT_EQ(std::count(log.begin(), log.end(), "update below"), c.belowUpdated ? 1 : 0)
            << c.modal << c.shown;
        // The window's own children go on in all three cases, also while it fades out.
        EXPECT_EQ(std::count(log.begin(), log.end(), "update inside"), 1);
    }
}

TEST_F(WindowWidgetTest, ModalWindowTakesAllInputButTheWheel)
{
    // A widget below the window that covers the screen and writes down what reaches it.
    CBaseWidget* below = TVZ::tarvel::Create<CBaseWidget>();
    below->SetSize(Vector(2000, 2000));
    below->SetCatchTouch(true);
    std::vector<int> seen;
    below->SetListener([&](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData) {
        seen.push_back(type);
        return RC_CONTINUE;
    });
    root->AddChild(below);
    root->PlaceChildBelow(below, window);
    below->OnMouseMove(Vector(500, 300)); // hovered, so the wheel may reach it

    window->SetModal(true);
    window->Show();
    // Outside the window's 200 by 100 but inside the widget below, so without the modal rule the
    // mouse events would land there.
    const Vector outside(400, 300);
    seen.clear();
    EXPECT_EQ(root->OnMouseMove(outside), RC_CONSUMED);
    EXPECT_EQ(root->OnMouseDown(outside, 0), RC_CONSUMED);
    EXPECT_EQ(root->OnMouseUp(outside, 0), RC_CONSUMED);
    EXPECT_EQ(root->OnKeyDown('A'), RC_CONSUMED);
    EXPECT_EQ(root->OnKeyUp('A'), RC_CONSUMED);
    EXPECT_TRUE(seen.empty());
    root->OnMouseWheel(1);
    EXPECT_EQ(seen, std::vector<int>{BW_WHEEL});

    // Not modal: the events go on to the widget below.
    window->SetModal(false);
    seen.clear();
    root->OnMouseDown(outside, 0);
    root->OnKeyDown('A');
    EXPECT_EQ(seen, (std::vector<int>{BW_MOUSE_DOWN, BW_KEY_DOWN}));
}

TEST_F(WindowWidgetTest, EscapeHidesUnlessAChildTookTheKey)
{
    CBaseWidget* field = TVZ::tarvel::Create<CBaseWidget>();
    bool takeKeys = true;
    field->SetListener([&](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
        // The field takes nothing but the release of Escape, and only while takeKeys is set; the
        // flag is captured by reference, so the test can switch it off later.
        return type == BW_KEY_UP && data.key == CWindowWidget::kEscape && takeKeys ? RC_CONSUMED : RC_CONTINUE;
    });
    window->AddChild(field);
    window->Show();
    Run(0.5f);
    sounds.clear();
    EXPECT_EQ(root->OnKeyUp(CWindowWidget::kEscape), RC_CONSUMED);
    EXPECT_TRUE(window->IsShown());

    takeKeys = false;
    EXPECT_EQ(root->OnKeyUp('A'), RC_CONTINUE);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(root->OnKeyUp(CWindowWidget::kEscape), RC_CONSUMED);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(sounds, std::vector<std::string>{"close_window"});

    window->Show();
    window->SetCloseOnEsc(false);
    EXPECT_EQ(root->OnKeyUp(CWindowWidget::kEscape), RC_CONTINUE);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(WindowWidgetTest, ButtonsStopAnsweringDuringTheHideAnimation)
{
    WriteFilledPng("buttons/ok/normal.png", 40, 20);
    auto* button = TVZ::tarvel::Create<CButtonWidget>();
    button->SetTexture("buttons/ok");
    window->AddChild(button);
    int clicks = 0;
    button->m_ClickHandler = [&](CButtonWidget*, CButtonWidget_EventType) { ++clicks; };
    auto click = [&] {
        root->OnMouseMove(Vector(0, 0));
        root->OnMouseDown(Vector(0, 0), 0);
        root->OnMouseUp(Vector(0, 0), 0);
        root->OnMouseMove(Vector(300, 300));
    };
    window->Show();
    Run(0.5f);
    click();
    EXPECT_EQ(clicks, 1);
    window->Hide();
    // One frame into the fade the window is still visible, so the button must be dead because of
    // the Hide and not because it is gone.
    Run(kFrame);
    EXPECT_GT(window->GetColor().GetA(), 0u); // still drawn
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowWidgetTest, DarkeningQuadBehindTheWindow)
{
    struct Case
    {
        bool darker;
        bool shown;
        float alpha;
        bool drawn;
        // The quad is black at half the window's opacity: 255 gives 0x7F, which is 127, and 200
        // gives 0x64, which is 100. At opacity 0 no quad is drawn at all.
        uint32_t color;
    };
    const Case cases[] = {
        {true, true, 255, true, 0x7F000000u},
        {true, true, 200, true, 0x64000000u},
        {true, true, 0, false, 0},
        {false, true, 255, false, 0},
        {true, false, 255, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.alpha) + (c.darker ? " darker" : "") + (c.shown ? " shown" : ""));
        window->SetDarker(c.darker);
        if (c.shown)
            window->Show();
        else
            window->Hide();
        Run(0.5f);
        // Set after the fade, which would otherwise write its own opacity over this one.
        window->SetOpacity(c.alpha);
        const auto& draws = DrawTree(*root);
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        EXPECT_EQ(draws[0].texture, nullptr);
        ASSERT_EQ(draws[0].Quads(), 1);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const SVertex& v : draws[0].vertices)
        {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
            EXPECT_EQ(v.color, c.color);
        }
        // The quad measures 1368 by 770 around the origin, far beyond the window's 200 by 100.
        EXPECT_FLOAT_EQ(x0, -684.0f);
        EXPECT_FLOAT_EQ(x1, 684.0f);
        EXPECT_FLOAT_EQ(y0, -385.0f);
        EXPECT_FLOAT_EQ(y1, 385.0f);
    }
}

TEST_F(WindowWidgetTest, LayoutAttributesAndSounds)
{
    Apply(*window, R"(<window is_modal="true" is_darker="false" esc="0" width="300" height="200"/>)");
    EXPECT_TRUE(window->IsModal());
    EXPECT_FALSE(window->GetDarker());
    EXPECT_FALSE(window->GetCloseOnEsc());
    // A missing is_modal sets the flag back to false, while a missing is_darker keeps the last
    // value: a new window has it true, yet it stays false here.
    Apply(*window, R"(<window/>)");
    EXPECT_FALSE(window->IsModal());
    EXPECT_FALSE(window->GetDarker());

    window->SetOpenSound("");
    window->Show();
    EXPECT_TRUE(sounds.empty());
    window->Hide();
    EXPECT_EQ(sounds, std::vector<std::string>{"close_window"});
}

/*
 * Checks the single action types: what they write to a widget or a float at each step, at their
 * end, and when finished early. Many tests call Start, Step and Finish directly, so values can be
 * read between steps; others put actions in a CActionQueue to see how they behave under Stop,
 * repeats and instant passing. The fixture's widget is the usual target and starts at (100, 100),
 * so most expected numbers are that start plus a share of the change. Sound tests also replace a
 * process-wide player and have to clear it again.
 */
#include "ActionProbe.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/ColorToAction.h"
#include "helpers/FloatToAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/PlaySoundAction.h"
#include "ui/WidgetServices.h"
#include "helpers/RotateByAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TVZ::tarvel::helpers;
using TVZ::Vector;
using TVZ::tarvel::Create;
using TVZ::tarvel::CreateWithArgument;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
void ExpectVector(const Vector& actual, const Vector& expected)
{
    // Components are compared one by one with a tolerance of a few float steps, so a failure names
    // the axis that is off.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Runs an action as the queue would: Start, then Step until it ends (at most the given steps).
int RunToEnd(CBaseAction& action, float dt, int maxSteps = 100)
{
    action.Start();
    int steps = 0;
    // An action that has already ended after Start gives 0 steps. The step limit keeps an action
    // that never ends from hanging the test run.
    while (!action.IsEnded() && steps < maxSteps)
    {
        action.Step(dt);
        ++steps;
    }
    return steps;
}

// The widget is declared before the queue and so outlives it: the actions the queue owns hold
// plain pointers to the widget.
class ActionTypesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        widget.SetPosition(Vector(100.0f, 100.0f, 0.0f));
        queue.Init();
    }

    CBaseWidget widget;
    CActionQueue queue;
};
} // namespace

TEST_F(ActionTypesTest, MoveToStepsLinearly)
{
    CMoveToAction move(1.0f, &widget, Vector(200.0f, 100.0f, 0.0f), EasingType_Linear, -1.0f);
    move.Start();
    move.Step(0.25f);
    // A quarter of the way from 100 to 200 is 125.
    ExpectVector(widget.GetPosition(), Vector(125.0f, 100.0f, 0.0f));
    EXPECT_FALSE(move.IsEnded());
    for (int i = 0; i < 3; ++i)
        move.Step(0.25f);
    ExpectVector(widget.GetPosition(), Vector(200.0f, 100.0f, 0.0f));
    EXPECT_TRUE(move.IsEnded());
    move.Step(0.25f);
    // The step past the end is cut off: elapsed stays at the duration instead of growing to 1.25.
    EXPECT_FLOAT_EQ(move.GetElapsed(), 1.0f);
}

TEST_F(ActionTypesTest, StopHalfwayPutsTheMoveAtItsTarget)
{
    queue.AddAction(new CMoveToAction(1.0f, &widget, Vector(200.0f, 100.0f, 0.0f), EasingType_Linear, -1.0f));
    queue.Update(0.25f);
    queue.Update(0.25f);
    ExpectVector(widget.GetPosition(), Vector(150.0f, 100.0f, 0.0f));
    queue.Stop();
    // Stop finishes the running move, and finishing writes the target itself, so the widget jumps
    // from 150 to 200 instead of staying halfway.
    ExpectVector(widget.GetPosition(), Vector(200.0f, 100.0f, 0.0f));
    EXPECT_TRUE(queue.GetRunningActions().empty());
    queue.Update(0.25f);
    EXPECT_TRUE(queue.IsDisabled());
    EXPECT_FALSE(queue.GetUpdatable());
}

TEST_F(ActionTypesTest, RepeatedMoveRunsTheSameWayTwice)
{
    auto* move = new CMoveToAction(0.5f, &widget, Vector(200.0f, 100.0f, 0.0f), EasingType_Linear, -1.0f);
    queue.AddAction(move);
    // Puts the widget back at the end of each run, so the second run also starts from 100. The
    // move has to read its start anew; its first step then gives 150 in both runs.
    queue.AddAction(new CCallbackAction([this] { widget.SetPosition(Vector(100.0f, 100.0f, 0.0f)); }));
    queue.SetRepeatType(RepeatType_Count, 1);
    std::vector<float> xs;
    // The queue is done in frame 10; the two further frames show that nothing moves the widget
    // afterwards.
    for (int i = 0; i < 12; ++i)
    {
        queue.Update(0.25f);
        xs.push_back(widget.GetPosition().x);
    }
    // Run 1: 150, 200, removed, the callback puts it back; the refill frame; run 2 the same; finished.
    EXPECT_EQ(xs, (std::vector<float>{150, 200, 200, 100, 100, 150, 200, 200, 100, 100, 100, 100}));
    EXPECT_TRUE(queue.IsDisabled());
}

TEST_F(ActionTypesTest, MoveByWithoutDuration)
{
    CMoveByAction now(0.0f, &widget, Vector(0.0f, 50.0f, 0.0f), EasingType_Linear, -1.0f);
    // With duration 0 there is no step to wait for, so Start itself applies the whole offset.
    now.Start();
    ExpectVector(widget.GetPosition(), Vector(100.0f, 150.0f, 0.0f));
    EXPECT_TRUE(now.IsEnded());

    CMoveByAction finishedFirst(1.0f, &widget, Vector(0.0f, 50.0f, 0.0f), EasingType_Linear, -1.0f);
    // Finish without Start takes the current position as the start: 150 + 50 = 200.
    finishedFirst.Finish();
    ExpectVector(widget.GetPosition(), Vector(100.0f, 200.0f, 0.0f));
}

TEST_F(ActionTypesTest, MoveByFinishesFromItsStart)
{
    CMoveByAction move(1.0f, &widget, Vector(40.0f, 0.0f, 0.0f), EasingType_Linear, -1.0f);
    move.Start();
    move.Step(0.25f);
    ExpectVector(widget.GetPosition(), Vector(110.0f, 100.0f, 0.0f));
    move.Finish();
    // Finish adds the offset to the start and not to the current position: 100 + 40 = 140. Adding
    // it to 110 would give 150 and count the first quarter twice.
    ExpectVector(widget.GetPosition(), Vector(140.0f, 100.0f, 0.0f));
}

TEST_F(ActionTypesTest, ScaleAndRotateByWithoutDurationAddTheirOffset)
{
    widget.SetScale(Vector(2.0f, 3.0f, 1.0f));
    widget.SetRotation(30.0f);
    CScaleByAction scale(0.0f, &widget, Vector(0.5f, -1.0f, 0.0f), EasingType_Linear, -1.0f);
    scale.Start();
    // The offset is added to the scale, not multiplied with it: 2 + 0.5 = 2.5 and 3 - 1 = 2.
    EXPECT_FLOAT_EQ(widget.GetScale().x, 2.5f);
    EXPECT_FLOAT_EQ(widget.GetScale().y, 2.0f);
    CRotateByAction rotate(0.0f, &widget, 45.0f, EasingType_Linear, -1.0f);
    rotate.Start();
    EXPECT_FLOAT_EQ(widget.GetRotation(), 75.0f);
}

TEST_F(ActionTypesTest, ScaleToEndsAtItsTarget)
{
    CScaleToAction scale(0.5f, &widget, Vector(3.0f, 2.0f, 1.0f), EasingType_QuadOut, -1.0f);
    // 0.5 / 0.125 = 4 steps. The easing changes the path but neither the number of steps nor the
    // end value.
    EXPECT_EQ(RunToEnd(scale, 0.125f), 4);
    EXPECT_FLOAT_EQ(widget.GetScale().x, 3.0f);
    EXPECT_FLOAT_EQ(widget.GetScale().y, 2.0f);
    widget.SetScaleOne(1.0f);
    // Finish writes the target again even after the tween has ended, so the scale that was changed
    // in between is overwritten.
    scale.Finish();
    EXPECT_FLOAT_EQ(widget.GetScale().x, 3.0f);
}

TEST_F(ActionTypesTest, FullTurnWrapsToZero)
{
    CRotateByAction rotate(0.5f, &widget, 360.0f, EasingType_Linear, -1.0f);
    rotate.Start();
    rotate.Step(0.25f);
    EXPECT_FLOAT_EQ(widget.GetRotation(), 180.0f);
    rotate.Step(0.25f);
    // The widget holds the angle within one turn, so 360 reads back as 0. The action must
    // therefore judge its end by elapsed time and not by comparing the angle.
    EXPECT_FLOAT_EQ(widget.GetRotation(), 0.0f);
    EXPECT_TRUE(rotate.IsEnded());
}

TEST_F(ActionTypesTest, ShowMakesAHiddenWidgetVisibleAndOpaque)
{
    widget.SetVisible(false);
    widget.SetOpacity(0.0f);
    CShowAction show(0.5f, &widget, EasingType_Linear, -1.0f);
    show.Start();
    // Visibility is switched on by Start, before the first step; otherwise the fade would run
    // unseen.
    EXPECT_TRUE(widget.IsVisible());
    show.Step(0.25f);
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(widget.GetColor().GetA(), 127u);
    show.Step(0.25f);
    EXPECT_EQ(widget.GetColor().GetA(), 255u);
}

TEST_F(ActionTypesTest, ShowFinishedBeforeItStartedShowsTheWidget)
{
    widget.SetVisible(false);
    widget.SetOpacity(0.0f);
    CShowAction show(0.5f, &widget, EasingType_SineIn, -1.0f);
    // A stopped queue can finish an action that never started, so Finish alone must set both the
    // visible flag and the full alpha.
    show.Finish();
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_EQ(widget.GetColor().GetA(), 255u);
}

TEST_F(ActionTypesTest, HideFadesOutAndLeavesTheWidgetVisible)
{
    CHideAction hide(0.25f, &widget, EasingType_SineOut, -1.0f);
    RunToEnd(hide, 0.125f);
    // Only the alpha goes to 0. Code that asks IsVisible still gets true after a hide, so the
    // alpha has to be read to tell that the widget is faded out.
    EXPECT_EQ(widget.GetColor().GetA(), 0u);
    EXPECT_TRUE(widget.IsVisible());
}

TEST_F(ActionTypesTest, AlphaClampsAnOvershootingEasing)
{
    widget.SetOpacity(200.0f);
    CAlphaToAction fade(1.0f, &widget, 250.0f, EasingType_ElasticOut, -1.0f);
    fade.Start();
    // Both start at the opposite end of the range, so the first alpha read replaces them.
    unsigned int lowest = 255;
    unsigned int highest = 0;
    for (int i = 0; i < 16; ++i)
    {
        // 16 * 0.0625 = 1.0 exactly, so the last step lands on the duration and the final alpha is
        // the target 250.
        fade.Step(0.0625f);
        lowest = std::min(lowest, widget.GetColor().GetA());
        highest = std::max(highest, widget.GetColor().GetA());
    }
    // The elastic curve passes 255 (about 268 at 1/8 s); the alpha stays at 255 there instead
    // of wrapping to a small value.
    EXPECT_EQ(highest, 255u);
    // Easing runs from 200 to 250. A value of 268 stored in eight bits would wrap to 12 and break
    // this lower bound.
    EXPECT_GE(lowest, 200u);
    EXPECT_EQ(widget.GetColor().GetA(), 250u);
}

TEST_F(ActionTypesTest, ColorToFromWhite)
{
    CColorToAction tint(0.5f, &widget, TVZ::Color(0xFF, 0xFF, 0x50, 0x50), EasingType_Linear, -1.0f);
    tint.Start();
    tint.Step(0.25f);
    // The fraction is dropped here too, so 167.5 becomes 167. Green has to go from 255 to 80, a
    // change of 175.
    EXPECT_EQ(widget.GetColor().GetG(), 167u); // 255 - 175 / 2 = 167.5
    tint.Step(0.25f);
    const TVZ::Color color = widget.GetColor();
    // Alpha and red have the same start and target, so the tween must leave them at 255.
    EXPECT_EQ(color.GetA(), 255u);
    EXPECT_EQ(color.GetR(), 255u);
    EXPECT_EQ(color.GetG(), 80u);
    EXPECT_EQ(color.GetB(), 80u);
}

TEST_F(ActionTypesTest, FloatToAndReset)
{
    float value = 10.0f;
    // The action keeps the address of the float and writes through it, so the variable has to live
    // as long as the action is stepped.
    CFloatToAction to(1.0f, &value, 20.0f, EasingType_Linear, -1.0f);
    to.Start();
    to.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 15.0f);
    to.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    // After a reset the change is measured from the new start again.
    value = 0.0f;
    to.Reset();
    EXPECT_FALSE(to.IsStarted());
    to.Start();
    to.Step(0.5f);
    // Halfway from the new start 0 to the target 20. With the start of the first run, 10, it would
    // be 15.
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(ActionTypesTest, BezierMovePassesTheCurve)
{
    widget.SetPosition(Vector(0.0f, 0.0f, 0.0f));
    // The end point comes before the control point in the arguments. The curve is drawn towards
    // the control point but does not pass through it: at half time y is 50, not 100.
    CMoveToBezierAction curve(1.0f, &widget, Vector(100.0f, 0.0f, 0.0f), Vector(50.0f, 100.0f, 0.0f),
                              EasingType_Linear, -1.0f);
    curve.Start();
    curve.Step(0.5f);
    // u = t = 0.5: 0.25 * start + 0.5 * control + 0.25 * end
    ExpectVector(widget.GetPosition(), Vector(50.0f, 50.0f, 0.0f));
    curve.Step(0.5f);
    ExpectVector(widget.GetPosition(), Vector(100.0f, 0.0f, 0.0f));
}

TEST_F(ActionTypesTest, EasingIdsThatSelectNothingFallBackToLinear)
{
    for (int id : {12, 21, -4})
    {
        widget.SetPosition(Vector(100.0f, 100.0f, 0.0f));
        CMoveToAction move(1.0f, &widget, Vector(200.0f, 100.0f, 0.0f), id, -1.0f);
        // An id without a curve leaves the function pointer null, so the step has to test it
        // before the call and use the plain share of time: 100 + 100 * 0.25 = 125.
        EXPECT_EQ(move.GetEasingFunction(), nullptr) << id;
        move.Start();
        move.Step(0.25f);
        EXPECT_FLOAT_EQ(widget.GetPosition().x, 125.0f) << id;
    }
}

TEST_F(ActionTypesTest, NullTargetsEndAtOnceAndChangeNothing)
{
    float* none = nullptr;
    // These actions never enter a queue, so the test has to delete them itself.
    std::vector<std::unique_ptr<CBaseAction>> actions;
    actions.emplace_back(new CMoveToAction(1.0f, nullptr, Vector(1.0f, 2.0f, 0.0f), 0, -1.0f));
    actions.emplace_back(new CMoveByAction(1.0f, nullptr, Vector(1.0f, 2.0f, 0.0f), 0, -1.0f));
    actions.emplace_back(new CScaleToAction(1.0f, nullptr, Vector(1.0f, 2.0f, 0.0f), 0, -1.0f));
    actions.emplace_back(new CRotateByAction(1.0f, nullptr, 90.0f, 0, -1.0f));
    actions.emplace_back(new CAlphaToAction(1.0f, nullptr, 0.0f, 0, -1.0f));
    actions.emplace_back(new CShowAction(1.0f, nullptr, 0, -1.0f));
    actions.emplace_back(new CColorToAction(1.0f, nullptr, TVZ::Color(), 0, -1.0f));
    actions.emplace_back(new CFloatToAction(1.0f, none, 3.0f, 0, -1.0f));
    for (auto& action : actions)
    {
        action->Start();
        EXPECT_TRUE(action->IsEnded());
        // The slot is 0 although -1 and a duration of 1 were passed. A slot as long as the
        // duration would hold back the next action for nothing.
        EXPECT_EQ(action->GetTimeSlot(), 0.0f);
        action->Step(0.25f);
        action->Finish();
        EXPECT_TRUE(action->IsEnded()); // stepping and finishing do not bring it back
    }
    // In a queue they pass at once: what follows runs in the same update.
    int reached = 0;
    queue.AddAction(new CMoveToAction(1.0f, nullptr, Vector(1.0f, 2.0f, 0.0f), 0, -1.0f));
    queue.AddAction(new CAlphaToAction(1.0f, nullptr, 0.0f, 0, -1.0f));
    queue.AddAction(Create<CCallbackAction>(std::function<void()>([&reached] { ++reached; })));
    queue.Update(0.25f);
    // Both actions without a target and the callback behind them pass within this single update.
    EXPECT_EQ(reached, 1);
}

TEST_F(ActionTypesTest, BadDurationsFromDataEndAtOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Negative durations are raised to 0. NaN needs its own care, since each ordered comparison
    // with it is false and a plain test for "less than 0" lets it through.
    CMoveToAction negative(-1.0f, &widget, Vector(0.0f, 0.0f, 0.0f), 0, -1.0f);
    EXPECT_EQ(negative.GetDuration(), 0.0f);
    CMoveToAction notANumber(nan, &widget, Vector(0.0f, 0.0f, 0.0f), 0, nan);
    EXPECT_EQ(notANumber.GetDuration(), 0.0f);
    // A NaN slot becomes 0 as well. Elapsed time never compares as having reached NaN, so such a
    // slot could hold the queue for good.
    EXPECT_EQ(notANumber.GetTimeSlot(), 0.0f);
    CSleepAction sleep(nan);
    EXPECT_EQ(sleep.GetTimeSlot(), 0.0f);
}

TEST_F(ActionTypesTest, StoppedQueuePlaysPendingSoundsAndCallbacks)
{
    std::vector<std::string> played;
    // The player is set for the whole process and refers to a local vector, so it must be cleared
    // before the test returns.
    TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer([&played](const std::string& name) { played.push_back(name); });
    int calls = 0;
    void* seen = nullptr;
    int argument = 7;
    queue.AddAction(new CSleepAction(1.0f));
    queue.AddAction(new CPlaySoundAction("click"));
    queue.AddAction(Create<CCallbackAction>(std::function<void()>([&calls] { ++calls; })));
    queue.AddAction(CreateWithArgument<CCallbackAction>([&seen](void* value) { seen = value; }, &argument));
    queue.Update(0.25f);
    // The sleep with its slot of 1.0 holds back what follows, so the sound and the callbacks are
    // still pending when Stop comes.
    EXPECT_TRUE(played.empty());
    queue.Stop();
    // Stop does not drop pending work: each sound and callback takes effect once when it is
    // finished.
    EXPECT_EQ(played, std::vector<std::string>{"click"});
    EXPECT_EQ(calls, 1);
    // Compares addresses: the callback must get the very pointer that was given at creation.
    EXPECT_EQ(seen, &argument);
    TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer(nullptr);
}

TEST_F(ActionTypesTest, SoundPlaysOnceWhenTheQueueReachesIt)
{
    std::vector<std::string> played;
    TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer([&played](const std::string& name) { played.push_back(name); });
    queue.AddAction(new CPlaySoundAction("chime"));
    queue.AddAction(new CPlaySoundAction("unknown sound"));
    queue.Update(0.25f);
    // Both sounds have already played and been removed in the update, so Stop must not play them
    // again.
    queue.Stop();
    // The action hands any name to the player; an unknown one is not filtered out here.
    EXPECT_EQ(played, (std::vector<std::string>{"chime", "unknown sound"}));
    TVZ::tarvel::ui::CWidgetServices::SetSoundPlayer(nullptr);
    // Without a player a sound action is silent and still ends, so a queue goes on past it.
    CPlaySoundAction silent("chime");
    silent.Start();
    EXPECT_TRUE(silent.IsEnded());
    EXPECT_EQ(played.size(), 2u);
    CActionQueue silentQueue;
    silentQueue.Init();
    silentQueue.AddAction(new CPlaySoundAction("chime"));
    int after = 0;
    silentQueue.AddAction(Create<CCallbackAction>(std::function<void()>([&after] { ++after; })));
    silentQueue.Update(0.25f);
    EXPECT_EQ(after, 1);
    // The callback behind the silent sound was reached, and the removed player got nothing more.
    EXPECT_EQ(played.size(), 2u);
}

// The creation functions take the widget before the duration, while the constructors take the
// duration first. Values are read back through the getters, so swapped arguments show up.
TEST_F(ActionTypesTest, CreationFunctionsPassTheirArguments)
{
    std::unique_ptr<CSleepAction> sleep(Create<CSleepAction>(0.5f));
    EXPECT_FLOAT_EQ(sleep->GetTimeSlot(), 0.5f);
    std::unique_ptr<CShowAction> show(Create<CShowAction>(&widget, 0.5f, EasingType_SineIn, 0.0f));
    EXPECT_FLOAT_EQ(show->GetDuration(), 0.5f);
    EXPECT_EQ(show->GetEasingId(), EasingType_SineIn);
    EXPECT_EQ(show->GetTimeSlot(), 0.0f);
    std::unique_ptr<CHideAction> hide(Create<CHideAction>(&widget, 0.25f, EasingType_SineOut, -1.0f));
    // The slot of -1 is replaced by the duration, 0.25; slots of 0 and 0.125 are kept as given.
    EXPECT_FLOAT_EQ(hide->GetTimeSlot(), 0.25f);
    std::unique_ptr<CScaleToAction> scale(
        Create<CScaleToAction>(&widget, 0.5f, Vector(2.0f, 2.0f, 1.0f), EasingType_QuadIn, 0.125f));
    EXPECT_FLOAT_EQ(scale->GetTimeSlot(), 0.125f);
    std::unique_ptr<CMoveToBezierAction> curve(Create<CMoveToBezierAction>(
        &widget, 1.0f, Vector(1.0f, 1.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), EasingType_Linear, -1.0f));
    EXPECT_FLOAT_EQ(curve->GetTimeSlot(), 1.0f);
}

TEST_F(ActionTypesTest, ResetRunsEveryTweenTheSameWayAgain)
{
    // Each tween runs to its end, is reset, the widget is put elsewhere, and it runs again:
    // to-tweens end at their target again, by-tweens add their offset to the new start.
    struct SCase
    {
        const char* name;
        // Makes the action only when the row is run, as each row gets a widget of its own.
        std::function<CBaseAction*(CBaseWidget*)> make;
        std::function<void(CBaseWidget&)> scatter;
        std::function<float(const CBaseWidget&)> read;
        float firstEnd;
        // Equal to firstEnd for tweens with a fixed target. For those with an offset it is the
        // scattered value plus the offset: -50 + 10 = -40 for the move, 0.5 + 1 = 1.5 for the
        // scale, 10 + 90 = 100 for the rotation.
        float secondEnd;
    } cases[] = {
        {"move to", [](CBaseWidget* w) { return new CMoveToAction(0.5f, w, Vector(200.0f, 0.0f), 2, -1.0f); },
         [](CBaseWidget& w) { w.SetPosition(Vector(-50.0f, 0.0f)); }, [](const CBaseWidget& w) { return w.GetPosition().x; },
         200.0f, 200.0f},
        {"move by", [](CBaseWidget* w) { return new CMoveByAction(0.5f, w, Vector(10.0f, 0.0f), 0, -1.0f); },
         [](CBaseWidget& w) { w.SetPosition(Vector(-50.0f, 0.0f)); }, [](const CBaseWidget& w) { return w.GetPosition().x; },
         110.0f, -40.0f},
        {"bezier", [](CBaseWidget* w) { return new CMoveToBezierAction(0.5f, w, Vector(7.0f, 0.0f), Vector(0.0f, 9.0f), 0, -1.0f); },
         [](CBaseWidget& w) { w.SetPosition(Vector(-50.0f, 0.0f)); }, [](const CBaseWidget& w) { return w.GetPosition().x; },
         7.0f, 7.0f},
        {"scale to", [](CBaseWidget* w) { return new CScaleToAction(0.5f, w, Vector(3.0f, 3.0f), 0, -1.0f); },
         [](CBaseWidget& w) { w.SetScaleOne(0.5f); }, [](const CBaseWidget& w) { return w.GetScale().x; }, 3.0f, 3.0f},
        {"scale by", [](CBaseWidget* w) { return new CScaleByAction(0.5f, w, Vector(1.0f, 1.0f), 0, -1.0f); },
         [](CBaseWidget& w) { w.SetScaleOne(0.5f); }, [](const CBaseWidget& w) { return w.GetScale().x; }, 2.0f, 1.5f},
        {"rotate by", [](CBaseWidget* w) { return new CRotateByAction(0.5f, w, 90.0f, 0, -1.0f); },
         [](CBaseWidget& w) { w.SetRotation(10.0f); }, [](const CBaseWidget& w) { return w.GetRotation(); }, 90.0f, 100.0f},
        {"alpha to", [](CBaseWidget* w) { return new CAlphaToAction(0.5f, w, 100.0f, 3, -1.0f); },
         [](CBaseWidget& w) { w.SetOpacity(250.0f); },
         [](const CBaseWidget& w) { return static_cast<float>(w.GetColor().GetA()); }, 100.0f, 100.0f},
        {"hide", [](CBaseWidget* w) { return new CHideAction(0.5f, w, 18, -1.0f); },
         [](CBaseWidget& w) { w.SetOpacity(250.0f); },
         [](const CBaseWidget& w) { return static_cast<float>(w.GetColor().GetA()); }, 0.0f, 0.0f},
        {"show", [](CBaseWidget* w) { return new CShowAction(0.5f, w, 17, -1.0f); },
         [](CBaseWidget& w) { w.SetOpacity(3.0f); },
         [](const CBaseWidget& w) { return static_cast<float>(w.GetColor().GetA()); }, 255.0f, 255.0f},
        {"colour to", [](CBaseWidget* w) { return new CColorToAction(0.5f, w, TVZ::Color(255, 10, 20, 30), 0, -1.0f); },
         [](CBaseWidget& w) { w.SetColor(TVZ::Color(255, 200, 200, 200), true); },
         [](const CBaseWidget& w) { return static_cast<float>(w.GetColor().GetR()); }, 10.0f, 10.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh widget for each row keeps the changes of one tween out of the next. It is
        // declared before the action, which points to it, and so is destroyed after it.
        CBaseWidget target;
        target.SetPosition(Vector(100.0f, 0.0f));
        std::unique_ptr<CBaseAction> action(c.make(&target));
        EXPECT_EQ(RunToEnd(*action, 0.125f), 4);
        EXPECT_FLOAT_EQ(c.read(target), c.firstEnd);
        action->Reset();
        EXPECT_FALSE(action->IsStarted());
        // Reset has to clear the elapsed time as well as the started flag; otherwise the action
        // would still count as ended and the second run would take 0 steps.
        EXPECT_FALSE(action->IsEnded());
        // Done after Reset and before the next Start, so a tween that kept its old start value
        // would end at the wrong number in the offset rows.
        c.scatter(target);
        EXPECT_EQ(RunToEnd(*action, 0.125f), 4);
        EXPECT_FLOAT_EQ(c.read(target), c.secondEnd);
    }
}

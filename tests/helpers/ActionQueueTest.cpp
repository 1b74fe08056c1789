/*
 * Drives CActionQueue frame by frame and compares what its actions did, in exact order, with an
 * expected log. A test adds actions, advances the queue through SActionLog::Run or a bare Update,
 * then reads the log and the queue's state. The probes of a test write to one shared log, so
 * starts, steps, finishes and resets of several actions form a single sequence. Durations and dt
 * are multiples of 0.25, so elapsed times add up without rounding. The expected lines fix the
 * frame of each event, so moving a removal or a refill to another frame breaks them.
 */
#include "ActionProbe.h"
#include "ConsoleCapture.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TVZ::tarvel::helpers;
using Lines = std::vector<std::string>;

namespace
{
class ActionQueueTest : public testing::Test
{
protected:
    void SetUp() override { queue.Init(); }

    // Returns a raw pointer that nothing owns until AddAction takes it; the queue then deletes it.
    // A negative time slot stands for the whole duration, so the next action waits for this one.
    CProbeAction* Probe(const std::string& name, float duration, float timeSlot)
    {
        return new CProbeAction(log, name, duration, timeSlot);
    }
    CCallbackAction* Callback(const std::string& name)
    {
        // The name is captured by value because the callback runs long after the caller's string
        // is gone.
        return new CCallbackAction([this, name] { log.Add(name, "call"); });
    }
    // Both flags are needed: Pause alone also makes GetUpdatable false.
    bool Finished() const { return queue.IsDisabled() && !queue.GetUpdatable(); }
    // The names of the actions started, in order, over the given frames.
    Lines Starts(int frames)
    {
        Lines starts;
        for (const std::string& line : log.Run(queue, frames, 0.25f))
            if (line.ends_with(".start"))
                starts.push_back(line.substr(line.find(':') + 1, 1));
        return starts;
    }

    // Declared before the queue so that it is destroyed after it: the probes the queue owns hold a
    // reference to this log.
    SActionLog log;
    CActionQueue queue;
};
} // namespace

TEST_F(ActionQueueTest, EmptyQueueFinishesAtItsFirstUpdate)
{
    // Init leaves the queue unfinished; the end is noticed inside Update, even when there is
    // nothing to run.
    EXPECT_FALSE(Finished());
    queue.Update(0.25f);
    EXPECT_TRUE(queue.IsDisabled());
    EXPECT_FALSE(queue.GetUpdatable());
}

TEST_F(ActionQueueTest, SequenceRemovesAnEndedActionOneFrameLate)
{
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.AddAction(Probe("B", 1.0f, -1.0f));
    // A reaches 1.0 in frame 4. Frame 5 only removes it and logs nothing, so B starts in frame 6.
    EXPECT_EQ(log.Run(queue, 7, 0.25f),
              (Lines{"1:A.start", "1:A.step", "2:A.step", "3:A.step", "4:A.step", "6:B.start", "6:B.step", "7:B.step"}));
    log.Run(queue, 3, 0.25f); // B steps in 8 and 9 and is removed in 10
    EXPECT_TRUE(queue.GetRunningActions().empty());
    // An empty running list is not yet the finished state: frame 10 removes B and frame 11
    // finishes the queue.
    EXPECT_FALSE(Finished());
    log.Run(queue, 1, 0.25f);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, InstantActionsAtTheFrontFireInOneFrame)
{
    queue.AddAction(Callback("C1"));
    queue.AddAction(Callback("C2"));
    queue.AddAction(Callback("C3"));
    queue.AddAction(Probe("T", 1.0f, -1.0f));
    // Each callback is removed in the frame it fires and the queue goes on at once, so T still
    // gets its first step in frame 1.
    EXPECT_EQ(log.Run(queue, 2, 0.25f), (Lines{"1:C1.call", "1:C2.call", "1:C3.call", "1:T.start", "1:T.step", "2:T.step"}));
    EXPECT_EQ(queue.GetRunningActions().size(), 1u);
}

TEST_F(ActionQueueTest, ParallelSlotStartsTheNextActionInTheSameFrame)
{
    queue.AddAction(Probe("A", 1.0f, 0.0f));
    queue.AddAction(Probe("B", 0.5f, -1.0f));
    // Slot 0 lets B start beside A. B ends in frame 2 and its removal in frame 3 does not cost A
    // its step, as A comes first in the list.
    EXPECT_EQ(log.Run(queue, 5, 0.25f), (Lines{"1:A.start", "1:A.step", "1:B.start", "1:B.step", "2:A.step", "2:B.step",
                                              "3:A.step", "4:A.step"}));
    EXPECT_TRUE(queue.GetRunningActions().empty());
    EXPECT_FALSE(Finished());
    log.Run(queue, 1, 0.25f);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, SingleParallelTweenIsSteppedOncePerFrame)
{
    queue.AddAction(Probe("T", 1.0f, 0.0f));
    EXPECT_EQ(log.Run(queue, 5, 0.25f), (Lines{"1:T.start", "1:T.step", "2:T.step", "3:T.step", "4:T.step"}));
    EXPECT_TRUE(queue.GetRunningActions().empty());
}

TEST_F(ActionQueueTest, ParallelTweenBeforeAnInstantActionIsSteppedTwice)
{
    // The instant action's removal runs a second pass in the same frame.
    auto* tween = Probe("T", 1.0f, 0.0f);
    queue.AddAction(tween);
    queue.AddAction(Callback("C"));
    EXPECT_EQ(log.Run(queue, 2, 0.25f), (Lines{"1:T.start", "1:T.step", "1:C.call", "1:T.step", "2:T.step"}));
    // Two steps in frame 1 and one in frame 2: 3 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(tween->GetElapsed(), 0.75f);
}

TEST_F(ActionQueueTest, PositiveSlotOverlapsTheNextAction)
{
    queue.AddAction(Probe("A", 1.0f, 0.5f));
    queue.AddAction(Probe("B", 1.0f, -1.0f));
    // A has used up its slot of 0.5 after frame 2, so B starts in frame 3. Frame 5 removes A and B
    // gets no step in it, which is why B's four steps end in frame 7 and not in 6.
    EXPECT_EQ(log.Run(queue, 8, 0.25f), (Lines{"1:A.start", "1:A.step", "2:A.step", "3:A.step", "3:B.start", "3:B.step",
                                              "4:A.step", "4:B.step", "6:B.step", "7:B.step"}));
    EXPECT_TRUE(queue.GetRunningActions().empty());
}

TEST_F(ActionQueueTest, SleepHoldsTheQueueForItsDuration)
{
    queue.AddAction(Callback("C1"));
    queue.AddAction(new CSleepAction(0.5f));
    queue.AddAction(Callback("C2"));
    // The sleep follows the timing of a tween: 0.5 is used up in frames 1 and 2, frame 3 removes
    // it, and C2 fires in frame 4.
    EXPECT_EQ(log.Run(queue, 5, 0.25f), (Lines{"1:C1.call", "4:C2.call"}));
}

TEST_F(ActionQueueTest, RepeatTypes)
{
    // The count is the number of extra runs: count 2 gives three runs of 7 frames, so the queue is
    // unfinished after 20 frames and finished after 21. A reversed type turns the order once, for
    // the second run, and keeps it: ABC, CBA, CBA. A negative count or an unknown type runs once.
    struct SCase
    {
        int type;
        int count;
        int frames;
        std::string starts;
        bool finished;
    } cases[] = {
        // Each run of A B C takes 6 frames and the refill one more.
        {RepeatType_None, 0, 14, "ABC", true},
        {RepeatType_Count, 2, 20, "ABCABCABC", false},
        {RepeatType_Count, 2, 21, "ABCABCABC", true},
        {RepeatType_Unlimited, 0, 28, "ABCABCABCABC", false},
        {RepeatType_UnlimitedReversed, 0, 28, "ABCCBACBACBA", false},
        {RepeatType_CountReversed, 1, 15, "ABCCBA", true},
        {RepeatType_Count, -3, 14, "ABC", true},
        {7, 5, 14, "ABC", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
        // Own log and queue for each case, so frame numbers and repeat state start afresh; the log
        // again comes first to outlive the probes.
        SActionLog caseLog;
        CActionQueue q;
        q.Init();
        for (const char* name : {"A", "B", "C"})
            q.AddAction(new CProbeAction(caseLog, name, 0.25f, -1.0f));
        q.SetRepeatType(c.type, c.count);
        std::string starts;
        // Takes the one character after the colon, so "10:B.start" yields "B"; this works only for
        // names of one letter.
        for (const std::string& line : caseLog.Run(q, c.frames, 0.25f))
            if (line.ends_with(".start"))
                starts += line.substr(line.find(':') + 1, 1);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(q.IsDisabled(), c.finished);
    }
}

TEST_F(ActionQueueTest, RefillResetsEveryActionAndStartsInTheNextFrame)
{
    queue.AddAction(Probe("A", 0.25f, 0.0f));
    queue.SetRepeatType(RepeatType_Count, 1);
    // Frame 2 removes A, frame 3 resets it and uses up the one repeat, and frame 4 starts it
    // again.
    EXPECT_EQ(log.Run(queue, 4, 0.25f), (Lines{"1:A.start", "1:A.step", "3:A.reset", "4:A.start", "4:A.step"}));
    EXPECT_EQ(queue.GetRepeatCount(), 0);
}

TEST_F(ActionQueueTest, StopFinishesEveryPendingAction)
{
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.AddAction(Probe("B", 1.0f, -1.0f));
    log.Run(queue, 2, 0.25f);
    // Stop is called outside Run, which would have cleared the old lines, so they are dropped by
    // hand here.
    log.lines.clear();
    queue.Stop();
    // B is finished although it never started, so Finish has to work without a Start before it.
    EXPECT_EQ(log.lines, (Lines{"2:A.finish", "2:B.finish"}));
    EXPECT_TRUE(queue.GetRunningActions().empty());
    // Stop empties the running list but keeps the full list, from which a repeating queue is
    // refilled.
    EXPECT_EQ(queue.GetActions().size(), 2u);
    EXPECT_FALSE(Finished());
    log.Run(queue, 1, 0.25f);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, RepeatingQueueStoppedRefillsInTheNextFrame)
{
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.AddAction(Probe("B", 1.0f, -1.0f));
    queue.SetRepeatType(RepeatType_Unlimited, 0);
    log.Run(queue, 1, 0.25f);
    queue.Stop();
    // Stop does not end the repeating: the next update resets both actions, B included, and the
    // one after starts A.
    EXPECT_EQ(log.Run(queue, 2, 0.25f), (Lines{"2:A.reset", "2:B.reset", "3:A.start", "3:A.step"}));
}

TEST_F(ActionQueueTest, SkipAction)
{
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.AddAction(Probe("B", 1.0f, -1.0f));
    EXPECT_EQ(queue.SkipAction(), &queue);
    EXPECT_EQ(queue.GetRunningActions().size(), 1u);
    EXPECT_FALSE(Finished());
    // Skipping the last action returns null and finishes the queue at once, without the further
    // update that Stop needs. The third call finds nothing and logs nothing.
    EXPECT_EQ(queue.SkipAction(), nullptr);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(queue.SkipAction(), nullptr);
    EXPECT_EQ(log.lines, (Lines{"0:A.finish", "0:B.finish"}));
}

TEST_F(ActionQueueTest, NullActionIsReportedAndIgnored)
{
    ConsoleCapture console;
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.AddAction(nullptr);
    EXPECT_EQ(console.Lines(), Lines{"ERROR: Action is nullptr!"});
    // The running list also counts actions that have not started yet, so A is in it before the
    // first update.
    EXPECT_EQ(queue.GetRunningActions().size(), 1u);
    EXPECT_EQ(queue.GetActions().size(), 1u);

    console.Clear();
    queue.AddActions({Probe("B", 1.0f, -1.0f), nullptr, Probe("C", 1.0f, -1.0f)});
    EXPECT_EQ(console.Lines(), Lines{"ERROR: Action is nullptr!"});
    // A null inside the list is passed over and does not cut off what follows: C is added after
    // it.
    EXPECT_EQ(queue.GetActions().size(), 3u);
    log.Run(queue, 1, 0.25f);
}

TEST_F(ActionQueueTest, AnActionJoinsOneQueueOnce)
{
    ConsoleCapture console;
    CProbeAction* action = Probe("A", 1.0f, -1.0f);
    queue.AddAction(action);
    queue.AddAction(action);
    CActionQueue other;
    other.Init();
    other.AddAction(action);
    // The second add is refused by the same queue and by another one. The owning queue deletes its
    // actions, so an action held twice would be deleted twice.
    EXPECT_EQ(console.Lines(), (Lines{"ERROR: Action is already in a queue!", "ERROR: Action is already in a queue!"}));
    EXPECT_EQ(queue.GetActions().size(), 1u);
    EXPECT_TRUE(other.GetActions().empty());
}

TEST_F(ActionQueueTest, DestroyedQueueDeletesItsActionsAndCallsNothing)
{
    int calls = 0;
    // The counter is static and shared by all tests in the process, so only the difference counts.
    const int destroyedBefore = CProbeAction::Destroyed();
    {
        auto doomed = std::make_unique<CActionQueue>();
        doomed->Init();
        doomed->AddAction(new CProbeAction(log, "A", 1.0f, -1.0f));
        doomed->AddAction(new CCallbackAction([&calls] { ++calls; }));
        doomed->AddAction(new CProbeAction(log, "B", 1.0f, -1.0f));
        doomed->Update(0.25f);
    }
    // Destruction differs from Stop: pending actions are deleted without Finish, so the callback
    // is not called and no finish line is logged.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CProbeAction::Destroyed() - destroyedBefore, 2);
    EXPECT_EQ(log.lines, (Lines{"0:A.start", "0:A.step"}));
}

TEST_F(ActionQueueTest, CallbackThatStopsItsOwnQueueRunsOnce)
{
    int first = 0;
    int second = 0;
    queue.AddAction(new CCallbackAction([&] {
        ++first;
        // Stop runs here while the queue is still inside its own update. It finishes the second
        // callback and T, but must not call this one again.
        queue.Stop();
    }));
    queue.AddAction(new CCallbackAction([&] { ++second; }));
    queue.AddAction(Probe("T", 1.0f, -1.0f));
    log.Run(queue, 1, 0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.lines, Lines{"1:T.finish"});
    log.Run(queue, 1, 0.25f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(first, 1);
}

TEST_F(ActionQueueTest, CallbackMayAddActionsWhileTheQueueRuns)
{
    queue.AddAction(new CCallbackAction([&] { queue.AddAction(Callback("late")); }));
    queue.AddAction(Probe("T", 0.25f, 0.0f));
    // The new callback is put behind T. T has slot 0 and does not hold it back, so it still fires
    // in frame 1.
    EXPECT_EQ(log.Run(queue, 1, 0.25f), (Lines{"1:T.start", "1:T.step", "1:late.call"}));
}

TEST_F(ActionQueueTest, GuardedCallbackIsSkippedOnceItsObjectIsGone)
{
    int calls = 0;
    auto record = std::make_shared<int>(1);
    auto* kept = new CCallbackAction([&calls] { ++calls; });
    kept->SetGuard(record);
    auto* dropped = new CCallbackAction([&calls] { calls += 10; });
    {
        auto gone = std::make_shared<int>(2);
        // The guard must not keep the object alive: the block ends the last owner, and the
        // callback is then skipped. Had it run, calls would be 11.
        dropped->SetGuard(gone);
    }
    queue.AddAction(kept);
    queue.AddAction(dropped);
    queue.Update(0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionQueueTest, PauseOnlyStopsTheWalkOverChildren)
{
    // The actions keep running: Pause stops the base walk over the queue's own children only.
    queue.AddAction(Probe("A", 1.0f, -1.0f));
    queue.Pause();
    EXPECT_FALSE(queue.GetUpdatable());
    EXPECT_EQ(log.Run(queue, 2, 0.25f), (Lines{"1:A.start", "1:A.step", "2:A.step"}));
}

TEST_F(ActionQueueTest, EndlessChainOfInstantActionsEndsTheFrame)
{
    // A callback that keeps adding callbacks gets only a bounded number of passes per frame.
    int calls = 0;
    // The lambda refers to locals of this test. Callbacks still queued at the end outlive them,
    // which works because destroying the queue calls nothing.
    std::function<void()> again = [&] {
        ++calls;
        queue.AddAction(new CCallbackAction(again));
    };
    queue.AddAction(new CCallbackAction(again));
    queue.Update(0.25f);
    // Only the lower bound is checked, so the test does not depend on the exact limit of passes.
    EXPECT_GT(calls, 1);
    const int firstFrame = calls;
    queue.Update(0.25f);
    EXPECT_GT(calls, firstFrame);
    // Stop ends too, although every finished callback adds another.
    queue.Stop();
}

TEST_F(ActionQueueTest, FinishedQueueStillRunsActionsAddedLater)
{
    queue.Update(0.25f);
    ASSERT_TRUE(Finished());
    queue.AddAction(Probe("A", 0.25f, -1.0f));
    // The finished state does not block Update: an action added afterwards starts in the next
    // frame.
    EXPECT_EQ(log.Run(queue, 1, 0.25f), (Lines{"1:A.start", "1:A.step"}));
}

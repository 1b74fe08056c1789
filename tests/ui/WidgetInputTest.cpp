/*
 * Sends mouse, wheel and key input to a root widget and checks which child listeners run, in what
 * order and with what answer; the last test does the same for a dispatcher's own listeners. Most
 * tests build a CWidgetScope, a touchable root from TouchRoot and children from Recorder, feed
 * input to the root and compare the recorded lines with a literal list. Those lines hold numeric
 * event codes, so the expectations depend on the enum values as well as on the call order. The
 * listeners write through a pointer to the Recorder, so it has to exist for as long as input is
 * sent to its widgets.
 */
#include "WidgetProbe.h"

#include "core/EventDispatcher.h"
#include "ui/BaseWidget.h"

#include <gtest/gtest.h>

#include <map>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A 100 x 100 touchable widget at a position whose listener logs "<name> <code>" and answers
// with the result set for that code.
struct Recorder
{
    // Lines from the widget listeners, oldest first; tests clear it when earlier input should not
    // count.
    std::vector<std::string> log;
    // Lines from the event listeners added for ids 5 and 6, kept apart because those ids belong to
    // another numbering than the codes in log.
    std::vector<std::string> dispatched;

    // The name and the answers are copied into the lambdas, so the caller may pass temporaries.
    // The widget comes back without a parent, and the test has to add it to a tree.
    CProbeWidget* Make(CWidgetScope& scope, const std::string& name, Vector position,
                       std::map<int, ReturnCodes> answers = {})
    {
        CProbeWidget* w = scope.Probe(name);
        w->SetSize(Vector(100, 100));
        w->SetPosition(position);
        w->SetCatchTouch(true);
        w->SetListener([this, name, answers](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
            std::string line = name + " " + std::to_string(type);
            // A value is appended just for the codes listed here, so a press with button 2 on "b"
            // reads "b 2 b2" while a move is only "w 4".
            if (type == BW_MOUSE_DOWN || type == BW_MOUSE_UP || type == BW_UP_OUTSIDE)
                line += " b" + std::to_string(data.button);
            if (type == BW_KEY_DOWN || type == BW_KEY_UP)
                line += " k" + std::to_string(data.key);
            if (type == BW_WHEEL)
                line += " w" + std::to_string(data.wheel);
            log.push_back(line);
            // A code without a set answer returns RC_CONTINUE, which lets the event go on to other
            // widgets.
            auto it = answers.find(type);
            return it == answers.end() ? RC_CONTINUE : it->second;
        });
        // Entering a widget logs listener code 8 but dispatches id 5, and leaving logs 9 but
        // dispatches id 6.
        for (int id : {5, 6})
            w->AddEventListener(id, [this, name](const SDispatcherEvent& e) {
                dispatched.push_back(name + " event " + std::to_string(e.id) + " " +
                                     (e.sender ? e.sender->GetName() : "none"));
            });
        return w;
    }
};

// The root gets no listener here, so it adds no lines of its own to a log. Registering it with the
// scope means that its whole subtree is destroyed at the end of the test.
CProbeWidget* TouchRoot(CWidgetScope& scope)
{
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    root->SetSize(Vector(1024, 768));
    root->SetCatchTouch(true);
    return root;
}
} // namespace

TEST(WidgetInput, OverlappingWidgetsGetTheEventTopmostFirst)
{
    struct Case
    {
        const char* label;
        ReturnCodes topAnswer;
        std::vector<std::string> expected;
        ReturnCodes result;
    };
    // RC_IGNORED from the top widget neither stops the walk nor reaches the caller: bottom is
    // asked next and its RC_CONTINUE becomes the result.
    const std::vector<Case> cases = {
        {"consumed", RC_CONSUMED, {"top 2 b0"}, RC_CONSUMED},
        {"1 goes on like 0", RC_IGNORED, {"top 2 b0", "bottom 2 b0"}, RC_CONTINUE},
        {"0 goes on", RC_CONTINUE, {"top 2 b0", "bottom 2 b0"}, RC_CONTINUE},
    };
    for (const Case& test : cases)
    {
        CWidgetScope scope;
        Recorder rec;
        CProbeWidget* root = TouchRoot(scope);
        root->AddChild(rec.Make(scope, "bottom", Vector(0, 0)));
        // Both widgets have the same layer, so the one added later lies on top and is asked first.
        // The press at (30, 30) is inside both.
        root->AddChild(rec.Make(scope, "top", Vector(20, 20), {{BW_MOUSE_DOWN, test.topAnswer}}));
        EXPECT_EQ(root->OnMouseDown(Vector(30, 30), 0), test.result) << test.label;
        EXPECT_EQ(rec.log, test.expected) << test.label;
    }
}

TEST(WidgetInput, DownUpAndTheOutsideRelease)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    CProbeWidget* button = rec.Make(scope, "b", Vector(0, 0));
    root->AddChild(button);

    root->OnMouseDown(Vector(200, 200), 2); // outside: nothing for the listener
    EXPECT_TRUE(rec.log.empty());
    root->OnMouseDown(Vector(10, 10), 2);
    // The press is remembered in the widget, and the release far outside has to clear it again.
    EXPECT_TRUE(button->IsPressed());
    root->OnMouseUp(Vector(300, 0), 2); // no capture: released outside gives 7
    EXPECT_FALSE(button->IsPressed());
    root->OnMouseUp(Vector(0, 0), 0); // a click needs no press before it
    // The first press left no line, so the list starts with the press at (10, 10). The final
    // release gives code 3, not 7, because it lands inside.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"b 2 b2", "b 7 b2", "b 3 b0"}));
}

TEST(WidgetInput, EnterAndLeaveSequences)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    CProbeWidget* w = rec.Make(scope, "w", Vector(0, 0));
    root->AddChild(w);

    root->OnMouseMove(Vector(300, 300)); // outside, never hovered
    root->OnMouseMove(Vector(10, 10));   // enters
    root->OnMouseMove(Vector(20, 10));   // stays
    root->OnMouseMove(Vector(300, 10));  // leaves
    // The four moves give 5, then 4 and 8, then 4 alone, then 5 and 9. The move code comes before
    // the enter or leave code, which appears only when the hover state changes.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"w 5", "w 4", "w 8", "w 4", "w 5", "w 9"}));
    EXPECT_EQ(rec.dispatched, (std::vector<std::string>{"w event 5 w", "w event 6 w"}));
    EXPECT_FALSE(w->IsHovered());
}

TEST(WidgetInput, AnAnsweredMoveSuppressesEnterButStillHovers)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    // Even RC_IGNORED counts as an answer here. It holds back code 8 and event 5 on the way in, as
    // RC_CONSUMED holds back 9 and 6 on the way out.
    CProbeWidget* w = rec.Make(scope, "w", Vector(0, 0), {{BW_MOVE_INSIDE, RC_IGNORED}, {BW_MOVE_OUTSIDE, RC_CONSUMED}});
    root->AddChild(w);
    EXPECT_EQ(root->OnMouseMove(Vector(0, 0)), RC_IGNORED);
    EXPECT_TRUE(w->IsHovered());
    EXPECT_EQ(root->OnMouseMove(Vector(500, 0)), RC_CONSUMED);
    EXPECT_FALSE(w->IsHovered());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"w 4", "w 5"}));
    EXPECT_TRUE(rec.dispatched.empty());
}

TEST(WidgetInput, WheelReachesOnlyHoveredWidgetsWithAListener)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    CProbeWidget* a = rec.Make(scope, "a", Vector(0, 0));
    CProbeWidget* b = rec.Make(scope, "b", Vector(300, 0));
    CProbeWidget* silent = scope.Probe("silent");
    silent->SetSize(Vector(100, 100));
    silent->SetCatchTouch(true);
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(silent);
    // A wheel event carries no position, so this move decides who receives it: a is under the
    // pointer and b, at x 300, is not.
    root->OnMouseMove(Vector(0, 0));
    EXPECT_FALSE(silent->IsHovered()); // no listener, never hovered
    // The move has logged lines of its own, which would hide what the wheel does.
    rec.log.clear();
    root->OnMouseWheel(-2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a 6 w-2"}));
}

// The panel and its child both cover the point and both record, so an empty log shows that the
// refusal of the panel also shields the child.
TEST(WidgetInput, CatchTouchOffOrDisabledCutsOffTheSubtree)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        CWidgetScope scope;
        Recorder rec;
        CProbeWidget* root = TouchRoot(scope);
        CProbeWidget* panel = rec.Make(scope, "panel", Vector(0, 0));
        CProbeWidget* inner = rec.Make(scope, "inner", Vector(0, 0));
        panel->AddChild(inner);
        root->AddChild(panel);
        if (variant == 0)
            panel->SetCatchTouch(false);
        else if (variant == 1)
            panel->SetDisabled(true);
        else
            panel->Destroy();
        root->OnMouseDown(Vector(0, 0), 0);
        root->OnMouseMove(Vector(0, 0));
        EXPECT_TRUE(rec.log.empty()) << variant;
        // Asked directly, a panel that does not catch touch answers RC_IGNORED, while a disabled
        // or destroyed one answers RC_CONTINUE.
        EXPECT_EQ(panel->OnMouseDown(Vector(0, 0), 0), variant == 0 ? RC_IGNORED : RC_CONTINUE);
    }
}

TEST(WidgetInput, KeysAreNotFilteredByPosition)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    CProbeWidget* far = rec.Make(scope, "far", Vector(400, 300));
    CProbeWidget* deaf = rec.Make(scope, "deaf", Vector(0, 0));
    deaf->SetCatchKeys(false);
    root->AddChild(far);
    root->AddChild(deaf);
    root->OnKeyDown(0x41);
    root->OnKeyUp(27);
    // Keys are logged in decimal, so 0x41 appears as 65. The widget deaf leaves no line for either
    // key.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"far 0 k65", "far 1 k27"}));
}

TEST(WidgetInput, BaseEventListenerSwallowsAfterItsChildren)
{
    CWidgetScope scope;
    Recorder rec;
    CProbeWidget* root = TouchRoot(scope);
    CProbeWidget* below = rec.Make(scope, "below", Vector(0, 0));
    CProbeWidget* panel = rec.Make(scope, "panel", Vector(0, 0));
    CProbeWidget* button = rec.Make(scope, "button", Vector(0, 0));
    panel->AddChild(button);
    root->AddChild(below);
    root->AddChild(panel);
    // This listener would log "root" if the event came back up to the root. Its absence below
    // shows that the consumed result ends the walk before the root's own listener.
    root->SetListener([&](CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData) {
        rec.log.push_back("root");
        return RC_CONTINUE;
    });
    // From here on the panel logs nothing itself and consumes what its children let through, so
    // below is not reached either.
    panel->SetBaseEventListener();
    EXPECT_EQ(root->OnMouseDown(Vector(0, 0), 0), RC_CONSUMED);
    EXPECT_EQ(root->OnKeyDown(13), RC_CONSUMED);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"button 2 b0", "button 0 k13"}));
}

TEST(WidgetInput, ListenerMayReplaceItselfWhileRunning)
{
    CWidgetScope scope;
    CProbeWidget* root = TouchRoot(scope);
    int calls = 0;
    root->SetListener([&](CBaseWidget* self, CBaseWidget_EventType, CBaseWidget_EventData) {
        // The lambda goes on to use its captures after this call, so the widget must keep the
        // running function alive until it returns, although its listener is already replaced.
        self->SetListener(nullptr);
        ++calls;
        return RC_CONSUMED;
    });
    EXPECT_EQ(root->OnKeyDown(1), RC_CONSUMED);
    EXPECT_EQ(root->OnKeyDown(1), RC_CONTINUE);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, ListenersRunByKeyThenInTheOrderAdded)
{
    CEventDispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.AddEventListener(0, [&](const SDispatcherEvent&) { calls.push_back("k5 first"); }, 5);
    dispatcher.AddEventListener(0, [&](const SDispatcherEvent&) { calls.push_back("k-1"); }, -1);
    // This entry removes itself and its neighbours while the dispatcher is running them.
    dispatcher.AddEventListener(0, [&](const SDispatcherEvent& e) {
        calls.push_back("k5 second " + std::to_string(e.value));
        dispatcher.RemoveEventListeners(0); // takes effect at the next dispatch
    }, 5);
    dispatcher.AddEventListener(1, [&](const SDispatcherEvent&) { calls.push_back("other id"); });

    SDispatcherEvent event(0);
    EXPECT_EQ(event.sender, nullptr);
    EXPECT_EQ(event.position.x, 0.0f);
    event.value = 1.5f;
    dispatcher.DispatchEvent(event);
    dispatcher.DispatchEvent(event);
    dispatcher.DispatchEvent(SDispatcherEvent(7)); // no entries: nothing
    // The smaller key runs first, so -1 precedes both entries with key 5 although it was added
    // between them. The second dispatch adds nothing because the removal has taken effect, and
    // std::to_string prints 1.5 with six decimals.
    EXPECT_EQ(calls, (std::vector<std::string>{"k-1", "k5 first", "k5 second 1.500000"}));
}

/*
 * Checks when a reorder request takes effect if the widget has no parent at the time of asking.
 * The request is queued on the widget, passes to the parent's queue while the parent draws its
 * children, and is applied when the parent draws again. The tests therefore draw twice and compare
 * child order and queue lengths in between. A request that names a widget under no common parent
 * is dropped without a change.
 */
#include "WidgetProbe.h"

#include "ui/BaseWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;

namespace
{
// Joins the child names in list order, so with one-letter names the whole order compares as a
// short string such as "abwcd".
std::string Order(const CBaseWidget* parent)
{
    std::string names;
    for (const CBaseWidget* child : parent->GetChildren())
        names += child->GetName();
    return names;
}
} // namespace

// A reorder asked of a widget that has no parent yet waits on the widget and takes effect once it
// is drawn under a parent (the parent applies what the child's draw queued at its next draw).
TEST(QueuedReorder, ReordersAskedWithoutAParentActOnceTheWidgetIsDrawnUnderOne)
{
    using Ask = std::function<void(CBaseWidget* w, CBaseWidget* a, CBaseWidget* b, CBaseWidget* d)>;
    // With sort mode 0 a request moves the widget within the list and its layer stays 5. With sort
    // mode 1 the layer itself changes: below d (8) gives 7, above a (2) gives 3, and front gives
    // 9, one more than the highest sibling.
    const struct
    {
        const char* name;
        int sortMode;
        Ask ask;
        std::string order; // after the second draw
        int layer;         // the widget's layer then (sort mode 1)
    } cases[] = {
        {"front, insertion order", 0, [](CBaseWidget* w, auto, auto, auto) { w->BringToFront(); }, "abcdw", 5},
        {"back, insertion order", 0, [](CBaseWidget* w, auto, auto, auto) { w->SendToBack(); }, "wabcd", 5},
        {"below, insertion order", 0, [](CBaseWidget* w, auto, CBaseWidget* b, auto) { w->PlaceBelow(b); }, "awbcd", 5},
        {"above, insertion order", 0, [](CBaseWidget* w, auto, CBaseWidget* b, auto) { w->PlaceAbove(b); }, "abwcd", 5},
        {"front, layers", 1, [](CBaseWidget* w, auto, auto, auto) { w->BringToFront(); }, "abcdw", 9},
        {"back, layers", 1, [](CBaseWidget* w, auto, auto, auto) { w->SendToBack(); }, "wabcd", 0},
        {"below, layers", 1, [](CBaseWidget* w, auto, auto, CBaseWidget* d) { w->PlaceBelow(d); }, "abcwd", 7},
        {"above, layers", 1, [](CBaseWidget* w, CBaseWidget* a, auto, auto) { w->PlaceAbove(a); }, "awbcd", 3},
    };
    for (const auto& c : cases)
    {
        CWidgetScope scope;
        CProbeWidget* parent = scope.Root(scope.Probe("parent"));
        parent->SetSortMode(c.sortMode);
        CProbeWidget* a = scope.Probe("a");
        CProbeWidget* b = scope.Probe("b");
        // Named cc because c is already the current case.
        CProbeWidget* cc = scope.Probe("c");
        CProbeWidget* d = scope.Probe("d");
        CProbeWidget* w = scope.Probe("w");
        a->SetLayer(2);
        b->SetLayer(4);
        cc->SetLayer(6);
        d->SetLayer(8);
        w->SetLayer(5);
        for (CProbeWidget* child : {a, b, cc})
            parent->AddChild(child);

        // Asked before w has a parent, and before d is a child of it either, so the target can't
        // be resolved at this point and the request has to wait.
        c.ask(w, a, b, d);
        EXPECT_EQ(w->GetQueuedChildOpCount(), 1u) << c.name;
        parent->AddChild(w);
        parent->AddChild(d);
        // Insertion order has w ahead of d, as they are added in that order. By layer, w (5) falls
        // between b (4) and c (6).
        const std::string added = c.sortMode == 0 ? "abcwd" : "abwcd";
        EXPECT_EQ(Order(parent), added) << c.name << ": nothing moves before a draw";

        parent->DrawChildren(); // the widget's draw hands the request to its parent
        EXPECT_EQ(w->GetQueuedChildOpCount(), 0u) << c.name;
        EXPECT_EQ(Order(parent), added) << c.name << ": the parent was drawing";
        // The second draw applies what the first one queued on the parent.
        parent->DrawChildren();
        EXPECT_EQ(Order(parent), c.order) << c.name;
        EXPECT_EQ(w->GetLayer(), c.layer) << c.name;
        EXPECT_EQ(parent->GetQueuedChildOpCount(), 0u) << c.name;
    }
}

TEST(QueuedReorder, ARequestRelativeToAWidgetOfAnotherParentChangesNothing)
{
    CWidgetScope scope;
    CProbeWidget* parent = scope.Root(scope.Probe("parent"));
    CProbeWidget* a = scope.Probe("a");
    CProbeWidget* w = scope.Probe("w");
    CProbeWidget* other = scope.Root(scope.Probe("other"));
    parent->AddChild(a);
    // Both widgets are roots here, so the request is queued just as a valid one would be; its
    // target is looked at later.
    w->PlaceBelow(other); // the other widget is never a sibling
    parent->AddChild(w);
    parent->DrawChildren();
    parent->DrawChildren();
    EXPECT_EQ(Order(parent), "aw");
    // The useless request must leave the queue too, or it would be tried again at later draws.
    EXPECT_EQ(w->GetQueuedChildOpCount(), 0u);
}

/*
 * Checks how a parent keeps its children: their order, who may be added, how they are found, and
 * what happens when the tree changes during a walk. Children are listed from back to front;
 * updates visit them from the front and draws from the back. A change asked for while the parent
 * walks its list does not disturb that walk: new children wait for UpdateChildList and reorders
 * are queued for later. Most tests build a small tree of probes in a CWidgetScope, change it and
 * compare the names or the log with a literal list.
 */
#include "ConsoleCapture.h"
#include "WidgetProbe.h"

#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;

namespace
{
// Layers in list order, back to front, so the result shows the sorting as well as the values.
std::vector<int> Layers(const CBaseWidget* parent)
{
    std::vector<int> layers;
    for (const CBaseWidget* child : parent->GetChildren())
        layers.push_back(child->GetLayer());
    return layers;
}

std::vector<std::string> Names(const CBaseWidget* parent)
{
    std::vector<std::string> names;
    for (const CBaseWidget* child : parent->GetChildren())
        names.push_back(child->GetName());
    return names;
}

// Reads the index stored in each child. After a sort it has to match the child's place in the
// list, giving 0, 1, 2 and so on.
std::vector<int> Indices(const CBaseWidget* parent)
{
    std::vector<int> indices;
    for (const CBaseWidget* child : parent->GetChildren())
        indices.push_back(child->GetChildIndex());
    return indices;
}
} // namespace

TEST(WidgetTree, ChildrenSortByLayerAndKeepTheOrderOfEqualLayers)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    const std::vector<std::pair<std::string, int>> added = {{"a", 0}, {"b", 5}, {"c", 3}, {"d", 3}, {"e", 0}};
    for (const auto& [name, layer] : added)
    {
        CProbeWidget* child = scope.Probe(name);
        child->SetLayer(layer);
        root->AddChild(child);
    }
    // Layers 0, 5, 3, 3, 0 sort to a, e (0), c, d (3), b (5). Within a layer the order of adding
    // stays, so e follows a although it was added last.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "e", "c", "d", "b"}));
    EXPECT_EQ(Indices(root), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(root->GetHighestChildLayer(), 5);

    // The same layer again re-sorts without swapping.
    root->GetChildByName("c", false)->SetLayer(3);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "e", "c", "d", "b"}));
}

TEST(WidgetTree, BringChildToFrontInLayerModeRaisesTheHighestLayer)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* children[3];
    const int layers[3] = {0, 5, 3};
    for (int i = 0; i < 3; ++i)
    {
        // Builds the names "a", "b" and "c" for the layers 0, 5 and 3.
        children[i] = scope.Probe(std::string(1, char('a' + i)));
        children[i]->SetLayer(layers[i]);
        root->AddChild(children[i]);
    }
    // The highest layer is 5, so a gets 6. The second call raises it to 7 although it is already
    // in front.
    root->BringChildToFront(children[0]);
    EXPECT_EQ(children[0]->GetLayer(), 6);
    EXPECT_EQ(root->GetChildren().back(), children[0]);
    root->BringChildToFront(children[0]);
    EXPECT_EQ(children[0]->GetLayer(), 7);

    // Lowering a layer never lowers the highest one.
    children[0]->SetLayer(1);
    // The parent remembers 7 as its highest layer even though a has dropped to 1, so c gets 8 and
    // not 6.
    root->BringChildToFront(children[2]);
    EXPECT_EQ(children[2]->GetLayer(), 8);

    root->SendChildToBack(children[2]);
    // Layer 0 puts c behind a, which is at 1.
    EXPECT_EQ(children[2]->GetLayer(), 0);
    // Placing relative to b, at layer 5, means one more or one less: 6 above it and 4 below it.
    root->PlaceChildAbove(children[2], children[1]);
    EXPECT_EQ(children[2]->GetLayer(), 6);
    root->PlaceChildBelow(children[2], children[1]);
    EXPECT_EQ(children[2]->GetLayer(), 4);
    EXPECT_EQ(Layers(root), (std::vector<int>{1, 4, 5}));
}

// One reorder in a parent that lists its children in the order they were added.
struct InsertionOrderCase
{
    const char* label;
    // Receives the parent, its children a to d in order, and a widget that is not a child of that
    // parent.
    std::function<void(CBaseWidget*, std::vector<CBaseWidget*>&, CBaseWidget*)> op;
    std::vector<std::string> expected;
};

TEST(WidgetTree, ReordersInInsertionOrderMode)
{
    // "below" moves d to just before b and "above" moves a to just after c. A reference widget
    // from outside the parent, or the moved widget itself, leaves the list as it was.
    const std::vector<InsertionOrderCase> cases = {
        {"front", [](CBaseWidget* p, auto& c, CBaseWidget*) { p->BringChildToFront(c[0]); }, {"b", "c", "d", "a"}},
        {"back", [](CBaseWidget* p, auto& c, CBaseWidget*) { p->SendChildToBack(c[3]); }, {"d", "a", "b", "c"}},
        {"below", [](CBaseWidget* p, auto& c, CBaseWidget*) { p->PlaceChildBelow(c[3], c[1]); }, {"a", "d", "b", "c"}},
        {"above", [](CBaseWidget* p, auto& c, CBaseWidget*) { p->PlaceChildAbove(c[0], c[2]); }, {"b", "c", "a", "d"}},
        {"below a stranger", [](CBaseWidget* p, auto& c, CBaseWidget* s) { p->PlaceChildBelow(c[0], s); },
         {"a", "b", "c", "d"}},
        {"above a stranger", [](CBaseWidget* p, auto& c, CBaseWidget* s) { p->PlaceChildAbove(c[0], s); },
         {"a", "b", "c", "d"}},
        {"below itself", [](CBaseWidget* p, auto& c, CBaseWidget*) { p->PlaceChildBelow(c[1], c[1]); },
         {"a", "b", "c", "d"}},
        {"self to front", [](CBaseWidget*, auto& c, CBaseWidget*) { c[1]->BringToFront(); }, {"a", "c", "d", "b"}},
        {"self above", [](CBaseWidget*, auto& c, CBaseWidget*) { c[3]->PlaceAbove(c[0]); }, {"a", "d", "b", "c"}},
    };
    for (const InsertionOrderCase& test : cases)
    {
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        CProbeWidget* stranger = scope.Root(scope.Probe("stranger"));
        // Has to come before the children are added, so that their layers do not sort them.
        root->SetSortMode(0);
        std::vector<CBaseWidget*> children;
        for (const char* name : {"a", "b", "c", "d"})
        {
            children.push_back(scope.Probe(name));
            // Gives layers 8, 7, 6 and 5, so sorting by layer would turn the list into d, c, b, a
            // and show up at once.
            children.back()->SetLayer(9 - static_cast<int>(children.size())); // ignored in this mode
            root->AddChild(children.back());
        }
        test.op(root, children, stranger);
        EXPECT_EQ(Names(root), test.expected) << test.label;
    }
}

TEST(WidgetTree, AddingRefusesNullSelfTwiceAndSecondParents)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* other = scope.Root(scope.Probe("other"));
    CProbeWidget* child = scope.Probe("child");
    root->AddChild(child);

    // Starts after the valid add, so the captured lines come only from the five refused calls
    // below.
    ConsoleCapture capture;
    root->AddChild(nullptr);
    root->AddChild(root);
    // The child already has a parent, and the message names that parent, root, rather than the one
    // that was asked. Adding it to root a second time therefore gives the same line.
    other->AddChild(child);
    root->AddChild(child);
    child->AddChild(root); // an ancestor would close a loop
    const std::vector<std::string> lines = capture.Lines();
    // An assertion that ends the test, since the lines below index the vector and would read past
    // its end if messages were missing.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ERROR: Child is NULL!");
    EXPECT_EQ(lines[1], "ERROR: You try to add object as his child! root");
    EXPECT_EQ(lines[2], "ERROR: Object - child was already added to parent root!'");
    EXPECT_EQ(lines[3], "ERROR: Object - child was already added to parent root!'");
    EXPECT_EQ(lines[4].rfind("ERROR: ", 0), 0u);

    // The refused calls must leave the tree as it was, with root still on top and the child listed
    // once.
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_TRUE(other->GetChildren().empty());
    EXPECT_TRUE(root->GetChildren().size() == 1 && child->GetChildren().empty());
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST(WidgetTree, LookupsSearchDepthFirstThenThePendingAdds)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* a = scope.Probe("a");
    // This widget and b share the name "x" and the tag 7, so only the search order and depth
    // decide which of them is found.
    CProbeWidget* a1 = scope.Probe("x");
    CProbeWidget* b = scope.Probe("x");
    a1->SetTag(7);
    b->SetTag(7);
    a->AddChild(a1);
    root->AddChild(a);
    root->AddChild(b);

    EXPECT_EQ(root->GetChildByName("x", true), a1); // a's subtree comes before the next sibling
    // Without the deep search only direct children count, so the "x" inside a is passed over.
    EXPECT_EQ(root->GetChildByName("x", false), b);
    EXPECT_EQ(root->GetChildByTag(7, true), a1);
    EXPECT_EQ(root->GetChildByTag(7, false), b);
    EXPECT_EQ(root->GetChildByTag(8, true), nullptr);
    EXPECT_EQ(root->GetChildByName("missing", true), nullptr);
}

TEST(WidgetTree, ChildAddedDuringUpdateWaitsForTheChildListPass)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root", &log));
    CProbeWidget* spawner = scope.Probe("spawner", &log);
    CProbeWidget* top = scope.Probe("top", &log);
    // Layers 0 and 5 leave room between the two for the late child with layer 3.
    top->SetLayer(5);
    root->AddChild(spawner);
    root->AddChild(top);
    CProbeWidget* late = scope.Probe("late", &log);
    late->SetTag(42);
    late->SetLayer(3);
    spawner->m_OnUpdate = [&](CProbeWidget*) {
        // The function runs again in the second update, when late already has a parent, and must
        // not add it twice.
        if (!late->GetParent())
            root->AddChild(late);
        // Both lookups have to find the widget while it is still pending and not yet in the child
        // list.
        EXPECT_EQ(root->GetChildByTag(42, false), late);
        EXPECT_EQ(root->GetChildByName("late", true), late);
        return RC_CONTINUE;
    };

    root->Update(0.016f);
    root->DrawChildren();
    // The update visits top before spawner and the draw does the reverse. There is no line for
    // late, because a pending widget is neither updated nor drawn.
    EXPECT_EQ(log, (std::vector<std::string>{"update root", "update top", "update spawner", "draw root",
                                             "draw spawner", "draw top"}));
    // The parent is set at once, while the list still holds two children and the third is pending.
    EXPECT_EQ(late->GetParent(), root);
    EXPECT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetPendingAdds().size(), 1u);

    root->UpdateChildList();
    // The pending widget is sorted in by layer, 0, 3, 5, and not appended at the end.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"spawner", "late", "top"}));
    EXPECT_EQ(late->GetChildIndex(), 1);
    log.clear();
    root->Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update root", "update top", "update late", "update spawner"}));
}

TEST(WidgetTree, UpdateWalkStopRules)
{
    struct Case
    {
        const char* label;
        ReturnCodes middle;
        bool middleDestroysItself;
        std::vector<std::string> expected;
        ReturnCodes result;
    };
    // The child added last is updated first, so c runs, then b gives the result under test, and a
    // shows whether the walk went on.
    const std::vector<Case> cases = {
        {"0 goes on", RC_CONTINUE, false, {"update c", "update b", "update a"}, RC_CONTINUE},
        {"1 goes on", RC_IGNORED, false, {"update c", "update b", "update a"}, RC_CONTINUE},
        {"2 stops the siblings below", RC_CONSUMED, false, {"update c", "update b"}, RC_CONSUMED},
        {"3 stops as well", static_cast<ReturnCodes>(3), false, {"update c", "update b"}, static_cast<ReturnCodes>(3)},
        {"a destroyed child's result is ignored", RC_CONSUMED, true, {"update c", "update b", "update a"},
         RC_CONTINUE},
    };
    for (const Case& test : cases)
    {
        std::vector<std::string> log;
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        CProbeWidget* a = scope.Probe("a", &log);
        CProbeWidget* b = scope.Probe("b", &log);
        CProbeWidget* c = scope.Probe("c", &log);
        for (CProbeWidget* w : {a, b, c})
            root->AddChild(w);
        b->m_OnUpdate = [&](CProbeWidget* self) {
            if (test.middleDestroysItself)
                self->Destroy();
            return test.middle;
        };
        // The root has no update function of its own, so this is the plain result of the walk over
        // its children.
        EXPECT_EQ(root->Update(0.01f), test.result) << test.label;
        EXPECT_EQ(log, test.expected) << test.label;
    }
}

TEST(WidgetTree, UpdateSkipsWhatIsNotUpdatableOrDestroyed)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root", &log));
    CProbeWidget* frozen = scope.Probe("frozen", &log);
    CProbeWidget* inner = scope.Probe("inner", &log);
    CProbeWidget* gone = scope.Probe("gone", &log);
    frozen->AddChild(inner);
    root->AddChild(frozen);
    root->AddChild(gone);
    frozen->SetUpdatable(false); // its override runs, its walk does not
    gone->Destroy();
    // Children are visited from the front: gone is skipped as destroyed, then frozen logs its
    // line, and its base walk returns RC_IGNORED without reaching inner.
    EXPECT_EQ(root->Update(0.01f), RC_IGNORED); // the last result: the frozen walk's 1
    EXPECT_EQ(log, (std::vector<std::string>{"update root", "update frozen"}));

    root->SetUpdatable(false);
    EXPECT_EQ(root->Update(0.01f), RC_IGNORED);
}

TEST(WidgetTree, ReorderDuringDrawTakesEffectAtTheNextDraw)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root", &log));
    CProbeWidget* a = scope.Probe("a", &log);
    CProbeWidget* b = scope.Probe("b", &log);
    root->AddChild(a);
    root->AddChild(b);

    struct CFrontOnDraw : CProbeWidget
    {
        using CProbeWidget::CProbeWidget;
        ReturnCodes Draw() override
        {
            // Asks for a new order while the parent is iterating over the very list that would
            // change, so the request has to be queued.
            GetParent()->BringChildToFront(this);
            return CProbeWidget::Draw();
        }
    };
    auto* c = Create<CFrontOnDraw>(&log, "c");
    // Layer -1 makes c the first to be drawn, so a reorder applied at once would change the rest
    // of the running walk.
    c->SetLayer(-1);
    root->AddChild(c);

    root->DrawChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"draw root", "draw c", "draw a", "draw b"}));
    EXPECT_EQ(root->GetQueuedChildOpCount(), 1u);
    // The layer is untouched as well, since the queued request has not run yet.
    EXPECT_EQ(c->GetLayer(), -1);

    log.clear();
    root->DrawChildren(); // the queued op runs first, then c draws last
    EXPECT_EQ(log, (std::vector<std::string>{"draw root", "draw a", "draw b", "draw c"}));
    // The highest layer was 0, from a and b, so the queued request gives c layer 1.
    EXPECT_EQ(c->GetLayer(), 1);
}

TEST(WidgetTree, ListenersChangingTheListDuringAWalk)
{
    // A child removes a sibling below it, removes itself and adds a widget while the parent walks.
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* a = scope.Probe("a", &log);
    CProbeWidget* b = scope.Probe("b", &log);
    CProbeWidget* c = scope.Probe("c", &log);
    CProbeWidget* d = scope.Probe("d", &log);
    // A second parent outside the walked tree, registered as a root so that the scope destroys it
    // together with b.
    CProbeWidget* keep = scope.Root(scope.Probe("keep"));
    for (CProbeWidget* w : {a, b, c, d})
        root->AddChild(w);
    // The child d is updated first, so b has not had its turn when it is taken away, and the walk
    // has to skip it.
    d->m_OnUpdate = [&](CProbeWidget*) {
        root->RemoveChild(b);
        // This works only because RemoveChild clears the parent at once, even during the walk.
        // AddChild refuses a widget that still has one.
        keep->AddChild(b);
        return RC_CONTINUE;
    };
    // After its removal c has no parent whose destruction would reach it, so it destroys itself to
    // be freed by a later purge.
    c->m_OnUpdate = [&](CProbeWidget* self) {
        root->RemoveChild(self);
        self->Destroy();
        root->AddChild(scope.Probe("new", &log));
        return RC_CONTINUE;
    };
    root->Update(0.01f);
    // The walk goes on past both removed children to a, and the widget added by c is not updated
    // in the same walk.
    EXPECT_EQ(log, (std::vector<std::string>{"update d", "update c", "update a"}));
    root->UpdateChildList();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "d", "new"}));
    EXPECT_EQ(b->GetParent(), keep);
}

TEST(WidgetTree, RemoveChildDetachesAndKeepsTheColour)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    // Registered separately, because once it is removed, destroying the root no longer reaches it.
    CProbeWidget* child = scope.Root(scope.Probe("child"));
    root->SetOpacity(128);
    root->AddChild(child);
    // The child is fully opaque itself, so its effective alpha is that of the parent, 128.
    EXPECT_EQ(child->GetColor().GetA(), 128u);
    root->RemoveChild(child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetTransform().parent, nullptr);
    EXPECT_TRUE(root->GetChildren().empty());
    // The effective colour at the time of removal becomes the own colour.
    EXPECT_EQ(child->GetOwnColor().GetA(), 128u);
    EXPECT_FALSE(child->IsDestroyed());

    root->RemoveChild(child); // no longer a child: nothing
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST(WidgetTree, RemoveAllChildrenDestroysThem)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* a = scope.Probe("a");
    CProbeWidget* b = scope.Probe("b");
    root->AddChild(a);
    root->AddChild(b);
    // Unlike RemoveChild, this also destroys the children, so their owner must not go on using
    // them.
    root->RemoveAllChildren();
    EXPECT_TRUE(root->GetChildren().empty());
    // The objects may still be read here because they are only queued, and no purge has run since.
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(CWidgetRegistry::GetInstance().IsQueued(a));
}

TEST(WidgetTree, MoveToParentKeepsTheWidgetInPlaceOnScreen)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* left = scope.Probe("left");
    CProbeWidget* right = scope.Probe("right");
    CProbeWidget* item = scope.Probe("item");
    root->SetSize(TVZ::Vector(400, 400));
    for (CProbeWidget* w : {left, right})
    {
        w->SetSize(TVZ::Vector(100, 100));
        root->AddChild(w);
    }
    left->SetPositionF(-100, 0, 0);
    right->SetPositionF(100, 0, 0);
    // The two parents differ in place and in scale, so keeping the item where it is takes a newly
    // computed local position. Its old one, (5, 5), would show it somewhere else.
    right->SetScaleOne(2.0f);
    item->SetSize(TVZ::Vector(10, 10));
    left->AddChild(item);
    item->SetPositionF(5, 5, 0);
    // Copied before the move, because the transform it comes from changes with the parent.
    const TVZ::Vector before = item->GetWorldTransform().position;

    item->MoveToParent(right, true);
    EXPECT_EQ(item->GetParent(), right);
    EXPECT_EQ(right->GetChildren().size(), 1u);
    EXPECT_TRUE(left->GetChildren().empty());
    const TVZ::Vector after = item->GetWorldTransform().position;
    // Converting to the new parent's space is floating-point arithmetic, so a small tolerance
    // replaces an exact comparison.
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);

    item->MoveToParent(right, true); // already there: nothing
    EXPECT_EQ(right->GetChildren().size(), 1u);
}

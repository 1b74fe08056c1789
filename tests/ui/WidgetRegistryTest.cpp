/*
 * Checks the life of a widget from Create to its final delete, and the registry's lists of live
 * and queued widgets. Destroy marks a widget and, if it is registered, queues it; UpdateChildList
 * drops it from its parent's list, and DeleteMarked frees it. Frame runs these steps in the order
 * they need, after an update and a draw. The registry is one instance shared by all tests, so what
 * one test leaves queued is visible to the next. Probes write into a log from their destructors,
 * which makes the order of deletion testable.
 */
#include "LayoutFiles.h"
#include "ListEnds.h"
#include "WidgetProbe.h"

#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// The same registry serves each test, so tests that count live widgets compare with a count taken
// earlier instead of a fixed number.
CWidgetRegistry& Registry()
{
    return CWidgetRegistry::GetInstance();
}

// One frame as the application runs it: update, draw, child-list pass, purge.
void Frame(CBaseWidget* root)
{
    root->Update(0.016f);
    root->DrawChildren();
    // The child lists drop destroyed widgets here, while the objects still exist; the purge after
    // it frees them.
    root->UpdateChildList();
    Registry().DeleteMarked();
}
} // namespace

TEST(WidgetRegistry, CreationInitialisesOnceAndRegisters)
{
    // Counts calls of the virtual Init, so a creation that skipped it or ran it twice would show.
    struct CCounted : CBaseWidget
    {
        int inits = 0;
        void Init() override { ++inits; }
    };
    CWidgetScope scope;
    CCounted* w = scope.Root(Create<CCounted>());
    EXPECT_EQ(w->inits, 1);
    EXPECT_TRUE(Registry().IsLive(w));

    // A widget whose own Init takes arguments still gets the virtual one from its creation.
    struct CWithArguments : CCounted
    {
        using CCounted::Init;
        void Init(int value) { inits += value; }
    };
    struct CHiding : CWithArguments
    {
        // This overload hides both inherited ones by name, so Init() cannot be called through a
        // CHiding pointer. Creation has to reach it through the base class, where the virtual call
        // still ends in CCounted::Init.
        void Init(int value, int) { inits += value; }
    };
    CHiding* hiding = scope.Root(Create<CHiding>());
    // A count of 1 means that just the version without arguments ran, and ran once.
    EXPECT_EQ(hiding->inits, 1);
}

TEST(WidgetRegistry, WidgetDestroyingItselfInItsUpdate)
{
    // Declared before the scope, so it is destroyed after it. The scope's destructor deletes the
    // remaining probes, and their destructors still write into this log.
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    root->SetCatchTouch(true);
    root->SetSize(Vector(100, 100));
    CProbeWidget* w = scope.Probe("w", &log);
    w->SetSize(Vector(100, 100));
    w->SetCatchTouch(true);
    int events = 0;
    w->SetListener([&](CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData) {
        ++events;
        return RC_CONTINUE;
    });
    root->AddChild(w);
    // The probe calls this after its own walk. Destroy only marks the widget, so the function may
    // go on using self, and the flag prints as 1.
    w->m_OnUpdate = [&](CProbeWidget* self) {
        self->Destroy();
        self->Write("still running " + std::to_string(self->IsDestroyed()));
        return RC_CONTINUE;
    };

    root->Update(0.016f);
    root->DrawChildren();
    root->OnMouseDown(Vector(0, 0), 0);
    // The listener is still set, but a marked widget gets no input even before it leaves the child
    // list.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"update w", "still running 1"}));
    EXPECT_TRUE(Registry().IsQueued(w));
    // Two separate steps: this one takes w out of the root's list, and the purge further down runs
    // its destructor.
    root->UpdateChildList();
    EXPECT_TRUE(root->GetChildren().empty());
    Registry().DeleteMarked();
    EXPECT_EQ(Last(log), "delete w");
    EXPECT_EQ(Registry().GetQueuedCount(), 0u);

    log.clear();
    Frame(root);
    EXPECT_TRUE(log.empty());
}

TEST(WidgetRegistry, DestroyingAParentDeletesItsSubtreeParentsFirst)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* parent = scope.Probe("parent", &log);
    CProbeWidget* child = scope.Probe("child", &log);
    CProbeWidget* grandchild = scope.Probe("grandchild", &log);
    CProbeWidget* window = scope.Probe("window", &log);
    // A persistent widget is not deleted along with its parent, so the window must be missing from
    // the deletion log.
    window->SetPersistent(true);
    child->AddChild(grandchild);
    parent->AddChild(child);
    parent->AddChild(window);
    root->AddChild(parent);
    parent->SetOnDestroy([&] { log.push_back("on destroy parent"); });

    parent->Destroy();
    root->UpdateChildList();
    // Only the parent is queued when the purge starts. Its destructor queues the child, whose
    // destructor queues the grandchild, and the same call deletes them all.
    Registry().DeleteMarked();
    // The subclass destructor runs first, then the base: children queued, then the on-destroy function.
    EXPECT_EQ(log, (std::vector<std::string>{"delete parent", "on destroy parent", "delete child", "delete grandchild"}));
    EXPECT_TRUE(root->GetChildren().empty());

    // The persistent window was only detached; it can join the next scene.
    EXPECT_EQ(window->GetParent(), nullptr);
    EXPECT_EQ(window->GetTransform().parent, nullptr);
    EXPECT_FALSE(window->IsDestroyed());
    root->AddChild(window);
    EXPECT_EQ(window->GetParent(), root);
    Frame(root);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    // Taken out of the list first, so that the root keeps no pointer to the deleted window.
    root->RemoveChild(window);
    delete window; // kept for the whole run in the game; the test frees it
}

TEST(WidgetRegistry, PersistentDestroyLeavesTheParentsList)
{
    CWidgetScope scope;
    CProbeWidget* scene = scope.Root(scope.Probe("scene"));
    CProbeWidget* window = scope.Probe("window");
    window->SetPersistent(true);
    // Opacity passes down to children, so a window with full opacity of its own shows an effective
    // alpha of 100.
    scene->SetOpacity(100);
    scene->AddChild(window);
    EXPECT_EQ(window->GetColor().GetA(), 100u);

    window->Destroy();
    // No child-list pass has run, so Destroy itself took the persistent window out of the scene.
    EXPECT_TRUE(scene->GetChildren().empty());
    EXPECT_EQ(window->GetParent(), nullptr);
    EXPECT_EQ(window->GetColor().GetA(), 100u); // recomputed without a parent: its effective colour
    // The window has left the live list but still exists, and adding it to a parent again clears
    // its destroyed state.
    EXPECT_FALSE(Registry().IsLive(window));

    // Shown again in the same parent it is listed once.
    scene->AddChild(window);
    EXPECT_EQ(scene->GetChildren().size(), 1u);
    Frame(scene);
    EXPECT_EQ(scene->GetChildren().size(), 1u);
    EXPECT_FALSE(window->IsDestroyed());
    scene->RemoveChild(window);
    // The scope destroys only its roots and their subtrees, so a detached persistent window has to
    // be freed by hand.
    delete window;
}

TEST(WidgetRegistry, LifeTokenExpiresWithTheWidget)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* w = scope.Probe("w");
    root->AddChild(w);
    // The widget owns the token and this is a weak reference, so a holder can find out whether the
    // widget still exists without keeping it alive.
    std::weak_ptr<const void> token = w->GetLifeToken();
    w->Destroy();
    EXPECT_FALSE(token.expired()); // marked, not yet deleted
    Frame(root);
    EXPECT_TRUE(token.expired());
    EXPECT_FALSE(root->GetLifeToken().expired());
}

TEST(WidgetRegistry, SecondDestroyQueuesNothing)
{
    CWidgetScope scope;
    CProbeWidget* w = scope.Probe("w");
    const size_t before = Registry().GetQueuedCount();
    w->Destroy();
    w->Destroy();
    // One widget adds one entry, however often it is destroyed. A double entry would make the
    // purge delete the same object twice.
    EXPECT_EQ(Registry().GetQueuedCount(), before + 1);
    Registry().DeleteMarked();
    EXPECT_EQ(Registry().GetQueuedCount(), 0u);

    // A widget that was never registered is not queued either.
    CBaseWidget loose;
    // This object lives on the stack, so an entry in the queue would make the purge call delete on
    // memory that did not come from new.
    loose.Destroy();
    EXPECT_EQ(Registry().GetQueuedCount(), 0u);
}

// A widget deleted outside the purge leaves both lists at once; the queue keeps the order of the rest.
TEST(WidgetRegistry, WidgetDeletedOutsideThePurgeLeavesBothLists)
{
    std::vector<std::string> log;
    std::vector<CProbeWidget*> widgets;
    for (const char* name : {"a", "b", "c", "d", "e"})
        widgets.push_back(TVZ::tarvel::Create<CProbeWidget>(&log, name));
    const size_t live = Registry().GetLiveCount();
    // Queues d, a, c and b in this order, neither creation nor name order, so the log can tell
    // queue order from both. The widget e stays live.
    for (int i : {3, 0, 2, 1})
        widgets[i]->Destroy();
    // Destroy takes a widget out of the live list at once, without waiting for the purge.
    EXPECT_EQ(Registry().GetLiveCount(), live - 4);
    EXPECT_TRUE(Registry().IsLive(widgets[4]));
    EXPECT_TRUE(Registry().IsQueued(widgets[2]));

    delete widgets[2]; // queued: it must not be deleted a second time
    delete widgets[4]; // live
    EXPECT_EQ(Registry().GetLiveCount(), live - 5);
    // Four were queued and c has been deleted directly, which leaves d, a and b.
    EXPECT_EQ(Registry().GetQueuedCount(), 3u);
    Registry().DeleteMarked();
    EXPECT_EQ(log, (std::vector<std::string>{"delete c", "delete e", "delete d", "delete a", "delete b"}));
    EXPECT_EQ(Registry().GetQueuedCount(), 0u);
}

TEST(WidgetRegistry, DestroyedChildOfAFrozenParentLeavesNoDanglingEntry)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* clip = scope.Probe("clip", &log);
    CProbeWidget* part = scope.Probe("part", &log);
    CProbeWidget* other = scope.Probe("other", &log);
    clip->AddChild(part);
    clip->AddChild(other);
    root->AddChild(clip);
    // A frozen list does not change during the normal passes, yet a deleted child must still leave
    // it.
    clip->SetChildListFrozen(true);
    clip->BringChildToFront(part); // queued reorders must not outlive the widget either
    clip->SetSortMode(0);

    part->Destroy();
    Frame(root);
    EXPECT_EQ(clip->GetChildren().size(), 1u);
    // The remaining entry is the sibling, so the right one of the two was removed.
    EXPECT_EQ(clip->GetChildren()[0], other);
    Frame(root); // walks the frozen parent again: nothing left of the deleted child
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete part"), 1);
}

TEST(WidgetRegistry, DestroyedPendingAddAndDetachedParent)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    // Registered as a root of its own so that the scope destroys it, but it is not a child of root
    // and Frame never walks it.
    CProbeWidget* detached = scope.Root(scope.Probe("detached", &log));
    CProbeWidget* inside = scope.Probe("inside", &log);
    detached->AddChild(inside);
    CProbeWidget* late = scope.Probe("late", &log);
    root->m_OnUpdate = [&](CProbeWidget* self) {
        if (!late->GetParent())
        {
            self->AddChild(late);
            late->Destroy();
        }
        return RC_CONTINUE;
    };
    inside->Destroy(); // its parent is not in the tree: no pass ever visits it
    Frame(root);
    // No UpdateChildList ran on detached, so the entry disappeared along with the deletion of
    // inside.
    EXPECT_TRUE(detached->GetChildren().empty());
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_TRUE(root->GetPendingAdds().empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "delete inside"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "delete late"), log.end());
}

TEST(WidgetRegistry, NothingIsFreedWhileAWalkRuns)
{
    std::vector<std::string> log;
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* a = scope.Probe("a", &log);
    CProbeWidget* b = scope.Probe("b", &log);
    root->AddChild(a);
    root->AddChild(b);
    // The topmost child is updated first, so b runs while a is still waiting its turn in the
    // root's walk. Freeing a here would leave that walk with a dangling pointer.
    b->m_OnUpdate = [&](CProbeWidget*) {
        a->Destroy();
        Registry().DeleteMarked(); // a caller purging too early is held off
        return RC_CONTINUE;
    };
    root->Update(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete a"), 0);
    root->UpdateChildList();
    // The same call that did nothing inside the walk frees the widget now that the walk has ended.
    Registry().DeleteMarked();
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete a"), 1);
}

TEST(WidgetRegistry, PurgeUnloadsResourcesItsWidgetsReleased)
{
    LayoutFiles files;
    files.Write("used.xml", "<root/>");
    files.Write("idle.xml", "<root/>");
    TVZ::CResourceManager& cache = files.Cache();

    // Released in a frame in which nothing is deleted: stays cached.
    cache.ReleaseResource(cache.GetXMLResource("idle.xml"));
    Registry().DeleteMarked();
    EXPECT_NE(cache.FindResource("idle.xml"), nullptr);

    // Released by a widget deleted in this frame: freed by the same purge.
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    CProbeWidget* user = scope.Probe("user");
    root->AddChild(user);
    TVZ::CXMLResource* resource = cache.GetXMLResource("used.xml");
    // The release happens inside the widget's destructor, in the middle of the purge. The purge
    // therefore has to unload resources after its deletions, or used.xml would stay cached.
    user->SetOnDestroy([&cache, resource] { cache.ReleaseResource(resource); });
    user->Destroy();
    Frame(root);
    EXPECT_EQ(cache.FindResource("used.xml"), nullptr);
    // The idle file goes as well: a purge that deletes a widget unloads the unused resources,
    // including those released earlier.
    EXPECT_EQ(cache.FindResource("idle.xml"), nullptr);
}

TEST(WidgetRegistry, ListsChangeSafelyFromTwoThreads)
{
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 2000; ++i)
        {
            CBaseWidget* w = Create<CBaseWidget>();
            // The other thread may free w as soon as it is queued, so the loop does not touch it
            // again.
            w->Destroy();
        }
        done = true;
    });
    while (!done)
    {
        CBaseWidget* w = Create<CBaseWidget>();
        w->Destroy();
        // Only the main thread purges, so the loader's widgets are also deleted here.
        Registry().DeleteMarked();
    }
    loader.join();
    // The loader may have queued widgets after the last purge in the loop, so one more is needed
    // once it has finished.
    Registry().DeleteMarked();
    EXPECT_EQ(Registry().GetQueuedCount(), 0u);
}

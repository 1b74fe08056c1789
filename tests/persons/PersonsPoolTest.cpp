// The persons pool: the hero and the workers made once and carried from level to level.
#include "GameWorld.h"

#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

using TVZ::tarvel::ui::CWidgetRegistry;

// Checks how the shared pool makes its persons, replaces them and resets them between levels. Both
// tests set max_workers before CreatePersons, because the count of workers is taken from it: 3
// gives three workers, a second call with 1 leaves one. Liveness is asked of the widget registry,
// so a pointer to a person that may be gone is compared but not dereferenced.
TEST(PersonsPoolTest, CreatesTheHeroAndTheConfiguredWorkersOnce)
{
    GameWorld world;
    world.Config().SetInt("max_workers", 3);
    CPersonsPool& pool = CPersonsPool::GetInstance();
    pool.CreatePersons();
    CZarvokh* hero = pool.GetHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsPersistent());
    // A copy of the list, so the former pointers are still at hand after the pool has been filled
    // again.
    const std::vector<CWorker*> workers = pool.GetWorkers();
    ASSERT_EQ(workers.size(), 3u);
    for (CWorker* worker : workers)
    {
        EXPECT_TRUE(worker->IsPersistent());
        EXPECT_TRUE(CWidgetRegistry::GetInstance().IsLive(worker));
    }
    // Made again, the former persons go.
    world.Config().SetInt("max_workers", 1);
    pool.CreatePersons();
    GameWorld::Purge();
    EXPECT_EQ(pool.GetWorkers().size(), 1u);
    EXPECT_FALSE(CWidgetRegistry::GetInstance().IsLive(workers[0]));
    EXPECT_NE(pool.GetHero(), hero);
}

TEST(PersonsPoolTest, ResetDetachesAndResetsThePersons)
{
    GameWorld world;
    world.Config().SetInt("max_workers", 3);
    CPersonsPool& pool = CPersonsPool::GetInstance();
    pool.CreatePersons();
    CZarvokh* hero = pool.GetHero();
    // The tint, the parent and the route are set up here so that the reset has something to undo.
    hero->SetColor(TVZ::Color(255, 10, 20, 30), true);
    world.Layer().AddChild(hero);
    hero->FollowRoute({0, 0}); // standing again at once, with a route
    for (CWorker* worker : pool.GetWorkers())
    {
        world.Layer().AddChild(worker);
        worker->SetActive(true);
    }
    pool.ResetPersons();
    EXPECT_EQ(hero->GetParent(), nullptr);
    const auto& children = world.Layer().GetChildren();
    EXPECT_EQ(std::count(children.begin(), children.end(), hero), 0);
    EXPECT_TRUE(hero->GetRoute().empty());
    EXPECT_EQ(hero->GetColor().GetPackedColor(), hero->GetOwnColor().GetPackedColor());
    const std::vector<CWorker*> workers = pool.GetWorkers();
    for (size_t i = 0; i < workers.size(); ++i)
    {
        EXPECT_EQ(workers[i]->GetParent(), nullptr) << i;
        // Every worker was made active above, so the reset must switch off those after the first:
        // with three workers, 1 and 2 end inactive and 0 active.
        EXPECT_EQ(workers[i]->IsActive(), i == 0) << i;
    }
    // The persons outlive the layer they stood in.
    world.Layer().Destroy();
    GameWorld::Purge();
    EXPECT_TRUE(CWidgetRegistry::GetInstance().IsLive(hero));
    EXPECT_TRUE(CWidgetRegistry::GetInstance().IsLive(workers[1]));
}

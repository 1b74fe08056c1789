// The quest marks of the shipped levels: level 2's bridge, marked by its script, and the search
// place of bonus level 1, marked by the content version.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "level/BalanceConfig.h"
#include "level/ObjectsConfig.h"
#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "objects/SearchPlaceObject.h"
#include "persons/PersonsPool.h"
#include "play/GameResources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class ShippedQuestMarksTest : public ::testing::Test
{
protected:
    // The object and balance settings and the persons are set up before the level is loaded. The
    // tests call this themselves, since each needs another level.
    void Load(int level, bool gv)
    {
        CObjectsConfig::GetInstance().Load();
        CBalanceConfig::GetInstance().Load();
        CPersonsPool::GetInstance().CreatePersons();
        world.Field().Clear();
        world.Field().LoadLevel(level, gv);
    }
    // Gives the first object with this resource id, or null, so callers check the result before
    // using it.
    CBasePathObject* Find(const std::string& type)
    {
        for (CBasePathObject* object : world.Field().GetObjects())
        {
            if (object->GetResourceId() == type)
                return object;
        }
        return nullptr;
    }

    // Declared before the world, so it is built first and also hears what the world prints while
    // being made.
    ConsoleCapture console;
    GameWorld world{true};
};
} // namespace

TEST_F(ShippedQuestMarksTest, LevelTwosBridgeIsTheMarkedGoal)
{
    Load(2, false);
    CBasePathObject* bridge = Find("obstacle_bridge");
    ASSERT_NE(bridge, nullptr);
    // The whole list is compared: the bridge must be the only marked object.
    EXPECT_EQ(world.Field().GetQuestMarkedObjects(), std::vector<CBasePathObject*>{bridge});
    CQuestMark* mark = bridge->GetQuestMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsVisible());
    EXPECT_FALSE(mark->IsDisabled());
    // Unready until its wood is at hand.
    world.Scene().GetResources().Init(0, 0, 0, 0, 0);
    // The pictures are brought up to date by hand after each change of the resources.
    world.Field().RefreshReadyMarks(false);
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
    EXPECT_FALSE(mark->GetReadyPicture()->IsVisible());
    // Only the second amount differs from the call above, so the switch to the ready picture comes
    // from the wood.
    world.Scene().GetResources().Init(0, 50, 0, 0, 0);
    world.Field().RefreshReadyMarks(false);
    EXPECT_TRUE(mark->GetReadyPicture()->IsVisible());
    // Mended, the bridge's script completes the mark.
    bridge->Take();
    // The results are read only after this stretch of play, which gives the work and the script
    // time to finish.
    world.Play(6.5f, 0.05f);
    EXPECT_TRUE(bridge->IsTaked());
    EXPECT_TRUE(mark->IsComplete());
    // This comes last so that it covers loading, marking and mending alike.
    for (const std::string& line : console.Lines())
        EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
}

TEST_F(ShippedQuestMarksTest, BonusLevelOnesSearchPlaceCarriesItsMarkAboveIt)
{
    Load(1, true);
    // The cast is null for a missing object and for one of another class, so the next check covers
    // both.
    auto* place = dynamic_cast<CSearchPlaceObject*>(Find("obstacle_search_place"));
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->HasQuest());
    CQuestMark* mark = place->GetQuestMark();
    ASSERT_NE(mark, nullptr);
    // A negative y lies above the place.
    EXPECT_EQ(mark->GetPosition(), TVZ::Vector(0, -35, 0));
    const std::vector<CBasePathObject*> marked = world.Field().GetQuestMarkedObjects();
    // A search instead of a full comparison, so other marked objects are allowed here.
    EXPECT_NE(std::find(marked.begin(), marked.end(), place), marked.end());
    // Checked before hiding, so that the completion below is known to come from Hide.
    EXPECT_FALSE(mark->IsComplete());
    place->Hide();
    EXPECT_TRUE(mark->IsComplete());
}

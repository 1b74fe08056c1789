// The shipped levels with townsfolk, guards and mummies (levels 2 and 3, bonus level 1), each
// played for a minute by the program object as the program's main sets it up: every few seconds
// each object without an order, and each guard or mummy that can be clicked, gets its order
// through the order queue. The persons walk their roads, and no line of the console is an error.
#include "ChildTest.h"
#include "ConsoleCapture.h"
#include "EntryPoint.h"
#include "FixedStepGame.h"
#include "Handlers.h"
#include "LevelClicks.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "objects/PersonSpotObject.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "persons/WalkingNPC.h"
#include "persons/orders/GameActionManager.h"
#include "platform/TimeManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int PLAY_TURNS = 60 * 1000 / STEP_MS; // a minute of play
constexpr int ORDER_EVERY = 100;                // two seconds
constexpr int MAX_TURNS = PLAY_TURNS + 2000;

// The widgets of a class in the level's objects layer.
template <class T>
std::vector<T*> InLayer(const CSceneDuskhollow& scene)
{
    std::vector<T*> persons;
    if (TVZ::tarvel::ui::CBaseWidget* layer = scene.GetField().GetObjectsLayer())
    {
        for (TVZ::tarvel::ui::CBaseWidget* child : layer->GetChildren())
        {
            if (auto* person = dynamic_cast<T*>(child); person && !child->IsDestroyed())
                persons.push_back(person);
        }
    }
    return persons;
}

struct SRun
{
    int turns = 0;
    int playTurns = 0;
    int orders = 0;
    int errors = -1;
    std::string raided; // the type of a building a tower's guard went out to
    std::vector<std::string> errorLines;
    // Each cast person's start place and how far from it he ever got.
    std::map<CPerson*, TVZ::Vector> start;
    std::map<CPerson*, float> farthest;
};

SRun PlayAMinute(int level, bool gv, const char* castClass, const std::string& leaveAlone)
{
    const TemporaryHome home("tvz_cast");
    EXPECT_FALSE(home.Path().empty());

    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);
    app.m_Config.SetBool("gv", gv);

    ConsoleCapture console;
    SRun run;
    CNoticeCloser notices;
    int stage = 0;
    int wait = 0;
    const std::string cast = castClass;
    const auto castOf = [&cast](const CSceneDuskhollow& scene) {
        std::vector<CPerson*> persons;
        if (cast == "townsfolk")
        {
            for (CWalkingNPC* walker : InLayer<CWalkingNPC>(scene))
                persons.push_back(walker);
        }
        else if (cast == "guard")
        {
            // The patrolling guards; the tower's guard waits hidden for a road to a building.
            for (CGuard* guard : InLayer<CGuard>(scene))
            {
                if (guard->GetTowerFlag() == 0)
                    persons.push_back(guard);
            }
        }
        else
        {
            for (CMummy* mummy : InLayer<CMummy>(scene))
                persons.push_back(mummy);
        }
        return persons;
    };
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        ++run.turns;
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (scene && run.turns == 1)
            scene->StartLevel(level, gv);
        ++wait;
        if (scene && stage == 0 && scene->GetPreloader() && scene->GetPreloader()->IsReady())
        {
            Click(TVZ::Vector()); // the preloader's prompt
            stage = 1;
            wait = 0;
        }
        else if (scene && stage == 1 && !scene->GetPreloader())
        {
            // The start board takes the first click on the level; again until it has.
            if (!scene->IsPaused())
                stage = 2;
            else if (wait % 50 == 10)
                Click(TVZ::Vector());
        }
        else if (scene && stage == 2)
        {
            ++run.playTurns;
            for (CPerson* person : castOf(*scene))
            {
                const auto known = run.start.find(person);
                if (known == run.start.end())
                {
                    run.start[person] = person->GetPosition();
                    run.farthest[person] = 0.0f;
                    continue;
                }
                const float distance = (person->GetPosition() - known->second).GetLength();
                run.farthest[person] = std::max(run.farthest[person], distance);
            }
            if (notices.Turn())
            {
                // a find's notice stops the field until it is closed
            }
            else if (run.playTurns % ORDER_EVERY == 1)
            {
                // The objects without an order, then the guards and mummies that take a click.
                CGameActionManager& orders = CGameActionManager::GetSceneQueue();
                std::vector<CBasePathObject*> targets;
                for (CBasePathObject* object : scene->GetField().GetObjects())
                {
                    if (!object->IsTaked() && !object->IsWorking() && object->GetCatchTouch() &&
                        !orders.HasAction(object))
                        targets.push_back(object);
                }
                for (CBasePathObject* spot : InLayer<CPersonSpotObject>(*scene))
                {
                    if (spot->GetCatchTouch() && !orders.HasAction(spot))
                        targets.push_back(spot);
                }
                for (CBasePathObject* target : targets)
                {
                    if (target->GetResourceId() != leaveAlone)
                        run.orders += target->OnClick() ? 1 : 0;
                }
            }
            for (CGuard* guard : InLayer<CGuard>(*scene))
            {
                if (guard->GetTowerFlag() != 0 && guard->IsVisible() && guard->GetTargetObject())
                    run.raided = guard->GetTargetObject()->GetResourceId();
            }
            if (run.playTurns >= PLAY_TURNS)
                stage = 3;
        }
        HandleUpdate();
        if (stage == 3 || run.turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.Run();
    run.errors = console.ErrorCount();
    for (const std::string& line : console.Lines())
    {
        if (line.rfind("ERROR: ", 0) == 0)
            run.errorLines.push_back(line);
    }
    return run;
}

// The run of a level: every object but those of one type ordered again and again.
SRun ExpectAMinuteWithoutErrors(int level, bool gv, const char* cast, size_t persons, const std::string& leaveAlone = "")
{
    SRun run = PlayAMinute(level, gv, cast, leaveAlone);
    EXPECT_EQ(run.playTurns, PLAY_TURNS) << "the level did not start; " << run.turns << " turns";
    EXPECT_GT(run.orders, 0);
    EXPECT_EQ(run.errors, 0);
    for (const std::string& line : run.errorLines)
        ADD_FAILURE() << line;
    EXPECT_EQ(run.start.size(), persons) << cast;
    for (const auto& [person, farthest] : run.farthest)
        EXPECT_GT(farthest, 40.0f) << cast << " stayed where he started";
    return run;
}

} // namespace

TEST(CastLevels, LevelTwosTownsfolkWalkAMinuteOfPlay)
{
    ExpectPassedInChild("CastLevels.DISABLED_ChildLevelTwo");
}

TEST(CastLevels, LevelThreesGuardsPatrolAndRaidAMinuteOfPlay)
{
    ExpectPassedInChild("CastLevels.DISABLED_ChildLevelThree");
}

TEST(CastLevels, BonusLevelOnesMummiesWalkAMinuteOfPlay)
{
    ExpectPassedInChild("CastLevels.DISABLED_ChildBonusLevelOne");
}

TEST(CastLevels, DISABLED_ChildLevelTwo)
{
    ExpectAMinuteWithoutErrors(2, false, "townsfolk", 2);
}

TEST(CastLevels, DISABLED_ChildLevelThree)
{
    // The tower is left to its guard, who goes out to a building of the player once one is built
    // and the road to it is clear.
    const SRun run = ExpectAMinuteWithoutErrors(3, false, "guard", 1, "building_guard_tower");
    EXPECT_EQ(run.raided.rfind("building_", 0), 0u) << run.raided;
    EXPECT_NE(run.raided, "building_guard_tower");
}

TEST(CastLevels, DISABLED_ChildBonusLevelOne)
{
    ExpectAMinuteWithoutErrors(1, true, "mummy", 2);
}

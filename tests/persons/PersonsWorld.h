#pragma once

// A small level for the persons' tests: the game world of the tests with a line of points
// 100 units apart along x (point i at x = 100 i), the workers' house on point 0, the hero's home
// on point 1, path objects of a few records and the one order queue, emptied before and after.

#include "GameWorld.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "profiles/RunnerPlayer.h"
#include "ui/WidgetRegistry.h"

#include <string>
#include <vector>

namespace persons_test
{
// The records of the test objects: sizes, take times, needs and gives.
inline const char* const RECORDS = R"(<objects>
  <object id="pile" take_time="0"><size x="60" y="40"/><gives><give id="wood" count="10"/></gives></object>
  <object id="slow_pile" take_time="1"><size x="60" y="40"/><gives><give id="food" count="5"/></gives></object>
  <object id="rock" take_time="1"><size x="60" y="40"/><needs><need id="wood" count="2"/></needs></object>
  <object id="quick_rock" take_time="0"><size x="60" y="40"/></object>
  <object id="stump" take_time="1"><size x="60" y="40"/></object>
  <object id="bridge" take_time="1"><size x="60" y="40"/><needs><need id="stone" count="1"/></needs></object>
  <object id="wide" take_time="1"><size x="300" y="200"/></object>
  <object id="other_pile" take_time="0"><size x="60" y="40"/><gives><give id="gold" count="7"/></gives></object>
</objects>)";

// A path object that counts its hits and can bar the road.
class CTestObject : public CBasePathObject
{
public:
    int hits = 0;
    bool blocking = false;
    void OnHit() override { ++hits; }
    bool IsBlocking() override { return blocking; }
};

class PersonsWorld
{
public:
    explicit PersonsWorld(int points = 6)
    {
        world.LoadObjects(RECORDS);
        std::vector<TVZ::Vector> line;
        for (int i = 0; i < points; ++i)
            line.emplace_back(100.0f * static_cast<float>(i), 0.0f);
        world.AddPoints(line);
        for (int i = 0; i + 1 < points; ++i)
            world.Join({{i, i + 1}});
        Field().SetHousePoint(Point(0));
        world.Player().SetMode(GAME_MODE_NORMAL);
        world.Scene().SetActionManager(&Queue());
        Queue().Clear();
    }
    ~PersonsWorld() { Queue().Clear(); }
    PersonsWorld(const PersonsWorld&) = delete;
    PersonsWorld& operator=(const PersonsWorld&) = delete;

    CField& Field() { return world.Field(); }
    SGamePoint* Point(int id) { return Field().FindPoint(id); }
    static CGameActionManager& Queue() { return CGameActionManager::GetInstance(); }

    // A worker living in the house (point 0), standing on a point, in play; appended to the
    // field's workers.
    CWorker* AddWorker(int point = 0)
    {
        auto* worker = TVZ::tarvel::Create<CWorker>();
        worker->SetHome(Point(0));
        world.Layer().AddChild(worker);
        worker->PlaceAtPoint(point);
        workers.push_back(worker);
        Field().GetPersons().SetWorkers(workers);
        return worker;
    }

    // The hero, at home on point 1 unless told otherwise.
    CZarvokh* AddHero(int point = 1)
    {
        auto* hero = TVZ::tarvel::Create<CZarvokh>();
        hero->SetHome(Point(1));
        world.Layer().AddChild(hero);
        hero->PlaceAtPoint(point);
        Field().GetPersons().SetZarvokh(hero);
        return hero;
    }

    // An object of a record standing on a point, drawn dy units off the point.
    CTestObject* AddObject(const std::string& record, int point, int dy = 0)
    {
        auto* object = TVZ::tarvel::Create<CTestObject>();
        const std::string x = std::to_string(100 * point);
        world.Place(object, "<object type=\"" + record + "\" x=\"" + x + "\" y=\"" + std::to_string(dy) + "\" point=\"" +
                                std::to_string(point) + "\"/>");
        return object;
    }

    // Frames of the scene and the order queue (the queue first, as the scene's update runs it).
    void Play(float seconds, float step = 0.02f)
    {
        for (float t = 0.0f; t + step * 0.5f < seconds; t += step)
        {
            Queue().Update(step);
            world.Play(step, step);
        }
    }

    GameWorld world;
    std::vector<CWorker*> workers;
};
} // namespace persons_test

#pragma once

// Small fields for the level tests: points on a grid of positions, edges written as a text,
// and objects that block their point on demand. The field lives in a game scene that is the
// current one while the fixture lives.

#include "core/Config.h"
#include "core/InputState.h"
#include "level/GamePoint.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/Worker.h"
#include "play/RegisterPlay.h"
#include "play/SceneDuskhollow.h"

#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fixtures
{
// A document parsed from a text (several top-level elements allowed, as the data files have).
inline pugi::xml_document ParseXml(const char* text)
{
    pugi::xml_document document;
    document.load_string(text);
    return document;
}

// A path object whose blocking the test decides.
class CTestObject : public CBasePathObject
{
public:
    bool blocking = true;
    bool IsBlocking() override { return blocking; }
};

class CLevelField
{
public:
    CLevelField()
    {
        // As the program's start: the game's script API for the world's scripts.
        RegisterPlay(TVZ::tarvel::managers::CScenesManager::GetInstance());
        scene.Init();
        CGameServices::SetConfig(&config);
        CGameServices::SetInput(&input);
    }
    ~CLevelField()
    {
        CGameServices::Reset();
    }
    CLevelField(const CLevelField&) = delete;
    CLevelField& operator=(const CLevelField&) = delete;

    CField& Field() { return scene.GetField(); }

    // Adds count points, point i at (x, y) = ((i % 10) * 100, (i / 10) * 100).
    void AddPoints(int count)
    {
        for (int i = 0; i < count; ++i)
            Field().AddPoint(TVZ::Vector(static_cast<float>((i % 10) * 100), static_cast<float>((i / 10) * 100)));
    }

    // Edges in listing order: "a-b" both ways (a lists b, then b lists a), "a>b" from a to b only.
    void AddEdges(const std::string& edges)
    {
        std::istringstream words(edges);
        std::string word;
        while (words >> word)
        {
            const size_t mark = word.find_first_of("->");
            const int a = std::stoi(word.substr(0, mark));
            const int b = std::stoi(word.substr(mark + 1));
            Field().FindPoint(a)->AddNeighbour(Field().FindPoint(b));
            if (word[mark] == '-')
                Field().FindPoint(b)->AddNeighbour(Field().FindPoint(a));
        }
    }

    // A new object on a point, appended to the field's objects.
    CTestObject* AddObject(int point, bool blocking = true)
    {
        objects.push_back(std::make_unique<CTestObject>());
        CTestObject* object = objects.back().get();
        object->blocking = blocking;
        object->SetPoint(Field().FindPoint(point));
        Field().AddObject(object);
        return object;
    }

    // A new active, free worker standing on a point, appended to the field's workers.
    CWorker* AddWorker(int point)
    {
        workers.push_back(std::make_unique<CWorker>());
        CWorker* worker = workers.back().get();
        worker->Init();
        worker->SetCurrentPoint(point);
        std::vector<CWorker*> list = Field().GetPersons().GetWorkers();
        list.push_back(worker);
        Field().GetPersons().SetWorkers(list);
        return worker;
    }

    // "cheats" on or off and the key S held or not.
    void SetBypass(bool cheats, bool keyS)
    {
        config.SetBool("cheats", cheats);
        input.m_Keys[0x53] = keyS;
    }

    TVZ::CConfig config;
    TVZ::CInputState input;
    CSceneDuskhollow scene;
    std::vector<std::unique_ptr<CTestObject>> objects;
    std::vector<std::unique_ptr<CWorker>> workers;
};
} // namespace fixtures

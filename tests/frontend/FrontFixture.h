#pragma once

// The front end's scenes as the program makes them, on the shipped data, layouts and texts, with
// a current player and the sound calls written down.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "managers/ScenesManager.h"
#include "profiles/RunnerPlayer.h"
#include "ui/BaseWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class FrontFixture : public ::testing::Test
{
protected:
    FrontFixture()
    {
        world.LoadTexts();
        Scenes().Init();
    }

    static TVZ::tarvel::managers::CScenesManager& Scenes()
    {
        return TVZ::tarvel::managers::CScenesManager::GetInstance();
    }
    // The scenes manager's scene of a name, made current.
    template <class T>
    T* Open(const std::string& name)
    {
        Scenes().ChangeScene(name);
        auto* scene = dynamic_cast<T*>(Scenes().GetCurrentScene());
        EXPECT_NE(scene, nullptr) << name;
        return scene;
    }
    // How many times the sound calls hold a call.
    int Calls(const std::string& call) const
    {
        const std::vector<std::string>& calls = world.soundCalls.calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    CRunnerPlayer& Player() { return world.Player(); }

    ConsoleCapture console;
    GameWorld world{true};
};

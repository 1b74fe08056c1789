// Every level of the demo world, the 45 of the main chapter and the 15 of the bonus chapter, played
// to its win by the scripted player on the built data: update turns only, on a fixed step of
// 20 ms, with the paid orders of each level's plan. Each level plays in a child of the test
// program (the program object is made once per process), a few at once. A made level is won with
// three stars (its time was set from this player's play); a hand-made one with at least one.
// Under the sanitizers, where a play takes many times as long, one made level of each template
// stands for all (the hand-made ones are played by clicks in the level tests).
#include "ChildProcess.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr float LIMIT_SECONDS = 900.0f;
constexpr size_t AT_ONCE = 4;
constexpr double CHILD_SECONDS = 600.0;

struct SLevelPlan
{
    int number = 0;
    bool bonus = false;
    bool made = false;
    std::vector<SPlayStep> steps;
};

std::vector<SLevelPlan> ReadPlans()
{
    std::vector<SLevelPlan> plans;
    pugi::xml_document document;
    if (!document.load_file(TVZ_LEVEL_PLANS))
        return plans;
    for (const pugi::xml_node& level : document.child("levels").children("level"))
    {
        SLevelPlan plan;
        plan.number = level.attribute("n").as_int();
        plan.bonus = std::string(level.attribute("chapter").as_string()) == "bonus";
        plan.made = std::string(level.attribute("made").as_string()) == "generated";
        for (const pugi::xml_node& step : level.children("step"))
            plan.steps.push_back(SPlayStep{step.attribute("object").as_int(), step.attribute("level").as_int()});
        plans.push_back(plan);
    }
    return plans;
}

#ifdef TVZ_SANITIZED
// One short made level of each template: meadow, river, hills, lakes, forest, and one of the
// bonus chapter.
bool Played(const SLevelPlan& plan)
{
    return plan.made && (plan.bonus ? plan.number == 2 : plan.number == 4 || plan.number == 6 || plan.number == 10 ||
                                                           plan.number == 14 || plan.number == 17);
}
#else
bool Played(const SLevelPlan&)
{
    return true;
}
#endif

std::string Name(const SLevelPlan& plan)
{
    return (plan.bonus ? "bonus level " : "level ") + std::to_string(plan.number);
}
} // namespace

TEST(EveryLevelPlay, EachLevelIsWonByTheScriptedPlayer)
{
    const std::vector<SLevelPlan> all = ReadPlans();
    ASSERT_EQ(all.size(), 60u) << TVZ_LEVEL_PLANS;
    std::vector<SLevelPlan> plans;
    std::copy_if(all.begin(), all.end(), std::back_inserter(plans), Played);
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    const std::string folder = std::filesystem::current_path().string();

    struct SRunning
    {
        const SLevelPlan* plan;
        std::unique_ptr<ChildProcess> child;
    };
    std::vector<SRunning> running;
    size_t next = 0;
    int won = 0;
    auto finish = [&](SRunning& run) {
        const int code = run.child->Wait(CHILD_SECONDS);
        const std::string errors = run.child->Errors();
        SPlayOutcome outcome;
        const size_t line = errors.rfind("won=");
        if (code != 0 || line == std::string::npos || !ParseOutcome(errors.substr(line, errors.find('\n', line) - line), outcome))
        {
            ADD_FAILURE() << Name(*run.plan) << ": the child ended with " << code << "\n" << errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0);
            return;
        }
        EXPECT_TRUE(outcome.won) << Name(*run.plan) << ": " << outcome.stuck;
        EXPECT_EQ(outcome.errors.size(), 0u) << Name(*run.plan) << " printed error lines:\n" << errors;
        if (run.plan->made)
            EXPECT_EQ(outcome.stars, 3) << Name(*run.plan) << " in " << outcome.levelTime << " s";
        else
            EXPECT_GE(outcome.stars, 1) << Name(*run.plan) << " in " << outcome.levelTime << " s";
        won += outcome.won ? 1 : 0;
    };
    while (next < plans.size() || !running.empty())
    {
        while (next < plans.size() && running.size() < AT_ONCE)
        {
            const SLevelPlan& plan = plans[next++];
            auto child = std::make_unique<ChildProcess>();
            const bool started = child->Start(
                self, {"--gtest_filter=EveryLevelPlay.DISABLED_ChildPlaysOneLevel", "--gtest_also_run_disabled_tests"}, folder,
                {{"TVZ_PLAY_LEVEL", std::to_string(plan.number)}, {"TVZ_PLAY_CHAPTER", plan.bonus ? "bonus" : "main"}});
            ASSERT_TRUE(started) << Name(plan);
            running.push_back(SRunning{&plan, std::move(child)});
        }
        finish(running.front());
        running.erase(running.begin());
    }
    EXPECT_EQ(won, static_cast<int>(plans.size()));
}

// One level, played in this child of the test above; the outcome is its last line.
TEST(EveryLevelPlay, DISABLED_ChildPlaysOneLevel)
{
    const char* level = std::getenv("TVZ_PLAY_LEVEL");
    const char* chapter = std::getenv("TVZ_PLAY_CHAPTER");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(chapter, nullptr);
    const bool bonus = std::string(chapter) == "bonus";
    for (const SLevelPlan& plan : ReadPlans())
    {
        if (plan.number != std::atoi(level) || plan.bonus != bonus)
            continue;
        const SPlayOutcome outcome = PlayLevel(plan.number, plan.bonus, plan.steps, STEP_MS, LIMIT_SECONDS);
        for (const std::string& error : outcome.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        std::fprintf(stderr, "%s\n", FormatOutcome(outcome).c_str());
        std::fflush(stderr);
        return;
    }
    FAIL() << "no plan for " << level << " " << chapter;
}

// Plays the made levels and sets their time.
//
//   levelplay <plans.xml> <source config folder> <data folder> <log folder> [--no-play]
//
// Writes "xml/config/ballance.xml" and "ballance_gv.xml" into the data folder: the hand-made
// files of the source folder with the made levels' records added in a block of their own. Each
// made level is first given a provisional time, then played to its win by the scripted player
// (each level in a process of its own, a few at once, update turns only on a fixed step). The
// scripted player orders within a tenth of a second and knows the level; a person first reads
// the goals and looks the level over, and needs a moment for each order. The level's time is
// the scripted player's time with that added, times the level's clock factor, rounded up to
// five seconds: three stars then need a good, not a perfect, play. A level that the player
// cannot win stops the build with an "ERROR: " line naming the level and what was left to do.
// What the game prints while a level is played goes to "<log folder>/<level>.txt". With
// "--no-play" (the sanitizer build, where a play takes many times as long) the made levels keep
// their provisional time.
#include "ScriptedPlayer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int STEP_MS = 20;
constexpr float LIMIT_SECONDS = 1200.0f;
constexpr int PROVISIONAL_TIME = 1000;
constexpr int AT_ONCE = 4;
constexpr int WALL_SECONDS = 600;
// What a person needs beyond the scripted player: reading the goals and looking the level over
// before the first order, and finding each object, reading its panel and clicking it.
constexpr float READ_SECONDS = 10.0f;
constexpr float ORDER_SECONDS = 2.0f;

struct SMade
{
    int number = 0;
    bool bonus = false;
    float clock = 1.4f;
    pugi::xml_node plan;
    int time = PROVISIONAL_TIME;
    SPlayOutcome outcome;
};

// The hand-made balance file with the made levels' records added after its own.
void WriteBalance(const fs::path& source, const fs::path& output, const std::vector<SMade>& made, bool bonus)
{
    pugi::xml_document document;
    if (!document.load_file(source.c_str()))
        throw std::runtime_error(source.string() + ": cannot be read");
    pugi::xml_node levels = document.child("levels");
    if (!levels)
        throw std::runtime_error(source.string() + ": no <levels>");
    levels.append_child(pugi::node_comment).set_value(" The levels made by tools/levelgen; their time comes from its scripted player. ");
    for (const SMade& level : made)
    {
        if (level.bonus != bonus)
            continue;
        pugi::xml_node record = levels.append_child("level");
        record.append_attribute("id") = level.number;
        record.append_attribute("time") = level.time;
        record.append_attribute("bonus_type") = 0;
        record.append_attribute("skin") = level.plan.attribute("skin").as_string("night");
        record.append_attribute("ambience") = level.plan.attribute("ambience").as_string();
        record.append_attribute("ambience_2") = level.plan.attribute("ambience_2").as_string();
        record.append_attribute("only_hero_finish") = "false";
        record.append_attribute("start_resources") = level.plan.attribute("start_resources").as_string("0,0,0,0,0");
    }
    fs::create_directories(output.parent_path());
    const fs::path temporary = output.string() + ".new";
    if (!document.save_file(temporary.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        throw std::runtime_error("cannot write " + temporary.string());
    fs::rename(temporary, output);
}

std::vector<SPlayStep> StepsOf(const pugi::xml_node& plan)
{
    std::vector<SPlayStep> steps;
    for (const pugi::xml_node& step : plan.children("step"))
        steps.push_back(SPlayStep{step.attribute("object").as_int(), step.attribute("level").as_int()});
    return steps;
}

// Plays the levels, a few at once, each in a child process that reports its outcome on a pipe;
// a child that takes longer than WALL_SECONDS of real time is stopped.
void PlayAll(std::vector<SMade>& made, const fs::path& logs)
{
    fs::create_directories(logs);
    struct SChild
    {
        pid_t pid;
        int pipe;
        SMade* level;
        std::chrono::steady_clock::time_point started;
        std::string text;
    };
    std::vector<SChild> running;
    size_t next = 0;
    while (next < made.size() || !running.empty())
    {
        while (next < made.size() && running.size() < AT_ONCE)
        {
            int ends[2];
            if (pipe(ends) != 0)
                throw std::runtime_error("no pipe for the player");
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid < 0)
                throw std::runtime_error("the player's process cannot be started");
            if (pid == 0)
            {
                close(ends[0]);
                SMade& level = made[next];
                const fs::path log = logs / ((level.bonus ? "bonus_" : "level_") + std::to_string(level.number) + ".txt");
                if (std::FILE* file = std::fopen(log.c_str(), "w"))
                {
                    dup2(fileno(file), STDOUT_FILENO);
                    dup2(fileno(file), STDERR_FILENO);
                }
                const SPlayOutcome outcome = PlayLevel(level.number, level.bonus, StepsOf(level.plan), STEP_MS, LIMIT_SECONDS);
                const std::string line = FormatOutcome(outcome) + "\n";
                if (write(ends[1], line.data(), line.size()) < 0)
                    _exit(3);
                _exit(0);
            }
            close(ends[1]);
            running.push_back(SChild{pid, ends[0], &made[next], std::chrono::steady_clock::now(), ""});
            ++next;
        }
        std::vector<pollfd> watched;
        for (const SChild& child : running)
            watched.push_back(pollfd{child.pipe, POLLIN, 0});
        poll(watched.data(), watched.size(), 1000);
        for (size_t i = running.size(); i-- > 0;)
        {
            SChild& child = running[i];
            bool ended = false;
            if (watched[i].revents & (POLLIN | POLLHUP | POLLERR))
            {
                char buffer[4096];
                const ssize_t n = read(child.pipe, buffer, sizeof(buffer));
                if (n > 0)
                    child.text.append(buffer, static_cast<size_t>(n));
                else
                    ended = true;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started).count();
            if (!ended && seconds > WALL_SECONDS)
            {
                kill(child.pid, SIGKILL);
                child.text.clear();
                child.level->outcome.stuck = "the play took longer than " + std::to_string(WALL_SECONDS) + " s";
                ended = true;
            }
            if (!ended)
                continue;
            close(child.pipe);
            int status = 0;
            waitpid(child.pid, &status, 0);
            if (!child.text.empty() && !ParseOutcome(child.text, child.level->outcome))
                child.level->outcome.stuck = "the player's process ended without an outcome";
            else if (child.text.empty() && child.level->outcome.stuck.empty())
                child.level->outcome.stuck = "the player's process ended without an outcome (status " + std::to_string(status) + ")";
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
}
} // namespace

// One level played in this process, its outcome printed: for looking into a level by hand.
int PlayOne(const char* plansFile, int number, bool bonus, float limit)
{
    pugi::xml_document plans;
    if (!plans.load_file(plansFile))
        throw std::runtime_error(std::string(plansFile) + ": cannot be read");
    for (const pugi::xml_node& plan : plans.child("levels").children("level"))
    {
        if (plan.attribute("n").as_int() != number || (std::string(plan.attribute("chapter").as_string()) == "bonus") != bonus)
            continue;
        const SPlayOutcome outcome = PlayLevel(number, bonus, StepsOf(plan), STEP_MS, limit);
        std::printf("%s\n", FormatOutcome(outcome).c_str());
        for (const std::string& error : outcome.errors)
            std::printf("  %s\n", error.c_str());
        return outcome.won ? 0 : 1;
    }
    throw std::runtime_error("no plan for that level");
}

int main(int argc, char** argv)
{
    // levelplay --one <plans.xml> <level> <main|bonus> [limit]
    if (argc >= 5 && std::string(argv[1]) == "--one")
    {
        try
        {
            return PlayOne(argv[2], std::atoi(argv[3]), std::string(argv[4]) == "bonus", argc > 5 ? std::stof(argv[5]) : LIMIT_SECONDS);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "ERROR: levelplay: %s\n", error.what());
            return 1;
        }
    }
    const bool play = !(argc == 6 && std::string(argv[5]) == "--no-play");
    if (argc != 5 && play)
    {
        std::fprintf(stderr, "usage: levelplay <plans.xml> <source config folder> <data folder> <log folder> [--no-play]\n");
        return 2;
    }
    try
    {
        pugi::xml_document plans;
        if (!plans.load_file(argv[1]))
            throw std::runtime_error(std::string(argv[1]) + ": cannot be read");
        const fs::path source = argv[2], data = argv[3];
        std::vector<SMade> made;
        for (const pugi::xml_node& plan : plans.child("levels").children("level"))
        {
            if (std::string(plan.attribute("made").as_string()) != "generated")
                continue;
            SMade level;
            level.number = plan.attribute("n").as_int();
            level.bonus = std::string(plan.attribute("chapter").as_string()) == "bonus";
            level.clock = plan.attribute("clock").as_float(1.4f);
            level.plan = plan;
            made.push_back(level);
        }
        const fs::path balance = data / "xml/config/ballance.xml", bonusBalance = data / "xml/config/ballance_gv.xml";
        WriteBalance(source / "ballance.xml", balance, made, false);
        WriteBalance(source / "ballance_gv.xml", bonusBalance, made, true);
        if (!play)
        {
            std::printf("levelplay: the made levels are not played; they keep the time %d\n", PROVISIONAL_TIME);
            return 0;
        }
        PlayAll(made, argv[4]);
        int failures = 0;
        for (SMade& level : made)
        {
            const std::string name = (level.bonus ? "bonus level " : "level ") + std::to_string(level.number);
            if (!level.outcome.won)
            {
                std::fprintf(stderr, "ERROR: levelplay: %s is not won by the scripted player: %s\n", name.c_str(),
                             level.outcome.stuck.c_str());
                ++failures;
                continue;
            }
            const float person = level.outcome.levelTime + READ_SECONDS + ORDER_SECONDS * static_cast<float>(level.outcome.orders);
            level.time = static_cast<int>(std::ceil(person * level.clock / 5.0f)) * 5;
            std::printf("levelplay: %s won in %.1f s (%d orders, %d clicks): time %d\n", name.c_str(),
                        static_cast<double>(level.outcome.levelTime), level.outcome.orders, level.outcome.clicks, level.time);
            if (!level.outcome.errors.empty())
                std::printf("levelplay: %s printed %zu error lines while played\n", name.c_str(), level.outcome.errors.size());
        }
        if (failures)
            return 1;
        WriteBalance(source / "ballance.xml", balance, made, false);
        WriteBalance(source / "ballance_gv.xml", bonusBalance, made, true);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "ERROR: levelplay: %s\n", error.what());
        return 1;
    }
    return 0;
}

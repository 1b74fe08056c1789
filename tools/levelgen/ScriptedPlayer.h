#pragma once

// The scripted player: plays one level to its win in the program object as the program's main
// sets it up, with no window and no drawing (update turns only, on a fixed clock step). It
// starts the level from its preloader and start board in the normal game mode, orders every
// free object whose order the game would take (piles, crates, products, free obstacles, the
// hero's and the companion's work, finds) again and again, and the plan's paid orders one after
// the other, each as soon as it is taken. One level per process: the program object and the
// game's pools are made once.
#include <string>
#include <vector>

struct SPlayStep
{
    int object = 0; // index in the level's objects (path.xml order)
    int level = 0;  // a building: the level the order raises it to; 0 otherwise
};

struct SPlayOutcome
{
    bool won = false;
    float levelTime = 0.0f;  // the level's clock when its last task was done
    float playedTime = 0.0f; // game seconds from the start board's click to the end of the run
    int stars = -1;          // as the profile keeps them
    int clicks = 0;          // clicks on objects, refused ones included
    int orders = 0;          // objects that the game took an order on
    std::string stuck;       // when not won: the tasks left and the plan's next order
    std::vector<std::string> errors; // the "ERROR: " lines of the run
};

// Plays level `level` (of the bonus chapter with `bonus`) with the paid orders of `plan`;
// gives up after `limitSeconds` of game time. The data folder is "Resources" beside the
// running program; the profiles go to a temporary folder.
SPlayOutcome PlayLevel(int level, bool bonus, const std::vector<SPlayStep>& plan, int stepMs, float limitSeconds);

// The outcome as one line: "won=1 time=T played=P stars=S clicks=C orders=O errors=E stuck=..." (stuck last).
std::string FormatOutcome(const SPlayOutcome& outcome);
// Reads a line of FormatOutcome back; false when it is none.
bool ParseOutcome(const std::string& line, SPlayOutcome& outcome);

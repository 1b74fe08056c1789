#pragma once

// Makes a level from its row of the level table and its template: the roads, the objects on
// them, the scripts that set the level up, the tasks, the start resources and the plan of paid
// orders that wins it. A level that cannot be made winnable throws std::runtime_error naming the
// level and what cannot be done.
#include "Model.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct SGeneratorInputs
{
    std::map<std::string, STemplate> templates;
    std::map<std::string, SObjectRecord> records;
    std::vector<std::vector<int>> houses, bonusHouses;
    std::set<std::string> configBools; // the names of the bool entries of the configuration
};

SLevel GenerateLevel(const SLevelSpec& spec, const SGeneratorInputs& inputs);

// A rectangle in the level's coordinates (its middle at 0, 0; y grows downwards).
struct SDecorBox
{
    float left = 0, top = 0, right = 0, bottom = 0;
};
// Where a piece of decor's picture lies.
SDecorBox DecorBox(const SDecor& item);
// The parts of the HUD drawn over the level.
const std::vector<SDecorBox>& HudBoxes();
// Whether the picture of a piece of decor reaches under the HUD.
bool UnderTheHud(const SDecor& item);

// "level 7" or "bonus level 3", for messages.
std::string LevelName(const SLevelSpec& spec);
// The level's folder under the data folder: "xml/levels/7" or "xml/levels_gv/3".
std::string LevelFolder(int number, bool bonus);

// The mechanics a level shows, from what it holds.
std::vector<std::string> MechanicsOf(const SLevel& level);

// A level may bring at most one mechanic that no level before it showed (hand-made levels count
// with the mechanics their row names), so that every mechanic has a level of its own before
// levels combine it; the bonus chapter follows the main chapter. Returns the mechanic each made
// level brings; throws std::runtime_error naming a level that brings several.
std::map<std::pair<bool, int>, std::string> CheckSchedule(const std::vector<SLevelSpec>& table,
                                                          const std::map<std::pair<bool, int>, SLevel>& made);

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

// "level 7" or "bonus level 3", for messages.
std::string LevelName(const SLevelSpec& spec);
// The level's folder under the data folder: "xml/levels/7" or "xml/levels_gv/3".
std::string LevelFolder(int number, bool bonus);

// The mechanics a level shows, from what it holds.
std::vector<std::string> MechanicsOf(const SLevel& level);

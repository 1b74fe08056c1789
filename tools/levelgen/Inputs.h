#pragma once

// Reading the generator's hand-made inputs: templates, the level table, the object records and
// the houses' level thresholds. Each reader throws std::runtime_error with a message naming the
// file and what is wrong in it.
#include "Model.h"

#include <string>
#include <vector>

STemplate ReadTemplate(const std::string& path);
std::vector<SLevelSpec> ReadTable(const std::string& path);
std::map<std::string, SObjectRecord> ReadRecords(const std::string& objectsXml);

// The level thresholds of each house kind (main building, food, wood, stone, iron, gold) of a
// balance file.
std::vector<std::vector<int>> ReadHouses(const std::string& balanceXml);
// The highest level a house kind may reach on a level (the game's own walk over the thresholds).
int HouseMaxLevel(const std::vector<std::vector<int>>& houses, int kind, int level);

// "a:1 b:2" as pairs (a count of 1 when ":n" is left out); "a b" as words.
std::vector<std::pair<std::string, int>> ParseCounts(const std::string& text);
std::vector<std::string> ParseWords(const std::string& text);

#pragma once

// Picture descriptions for the picture tool: a made level's background (its ground, its
// template's scenery and its roads), its preloader sketch (drawn by the picture tool from the
// level's path file) and the collectibles window's picture of every level.
#include "Model.h"

#include <pugixml.hpp>

#include <string>

void DescribeBackground(pugi::xml_node& pictures, const SLevel& level);
void DescribeSketch(pugi::xml_node& pictures, int number, bool bonus, const std::string& pathFile);
void DescribeCollectible(pugi::xml_node& pictures, int number, bool bonus);

// The collectibles window's picture of a level, relative to the data folder.
std::string CollectiblePath(int number, bool bonus);
// The preloader's sketch of a level, relative to the data folder.
std::string SketchPath(int number, bool bonus);

#pragma once

// Writing a made level's files into its folder: "path.xml" in the level file format, the scene
// layout "scene.xml" with the background, the decor and the objects layer, and "sounds.xml" when
// the level has a sound of its own.
#include "Model.h"

#include <string>

// Writes the files under `folder` (the level's folder in the data folder); false on failure.
bool WriteLevelFiles(const SLevel& level, const std::string& folder);

// The level's background picture, relative to the data folder.
std::string BackgroundPath(int number, bool bonus);

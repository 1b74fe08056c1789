#pragma once

// Writing a made level's files into its folder: "path.xml" in the level file format, the scene
// layout "scene.xml" with the background, the decor and the objects layer, and "sounds.xml" when
// the level has a sound of its own.
#include "Model.h"

#include <pugixml.hpp>

#include <string>

// Writes the files under `folder` (the level's folder in the data folder); false on failure.
bool WriteLevelFiles(const SLevel& level, const std::string& folder);

// Saves a document unless the file already holds the same text (so that what depends on the file
// is not made again): through a temporary file and a rename. False on failure.
bool SaveIfChanged(const pugi::xml_document& document, const std::string& file);

// The level's background picture, relative to the data folder.
std::string BackgroundPath(int number, bool bonus);

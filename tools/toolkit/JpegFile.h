#pragma once

#include "PngFile.h"

#include <string>

// Writes an RGBA image as a baseline JPEG, composited over black (JPEG has no alpha); creates
// the missing folders; false on failure (no file is left behind).
bool WriteJpeg(const std::string& path, const Image& image, int quality = 88);

// Writes a PNG or, for a path ending in ".jpg" or ".jpeg", a JPEG; false on failure.
bool WriteImage(const std::string& path, const Image& image);

#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace MediaGen
{
// Encodes the samples as an Ogg Vorbis file (quality from -0.1 to 1).
std::vector<unsigned char> EncodeVorbis(const Pcm& pcm, float quality = 0.4f, int serial = 1);

// Writes bytes to a file, creating its folder; false on failure.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
} // namespace MediaGen

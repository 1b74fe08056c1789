#pragma once

#include "core/Vector.h"

#include <string>

namespace TVZ
{
// One picture packed into an atlas texture.
struct SAtlasFrame
{
    std::string texturePath; // the atlas folder, "/", the image's "atlas"
    std::string atlasName;   // the description's file name without its extension
    float u1 = 0.0f;         // texture coordinates, widened by half a texel on every side
    float v1 = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
    Vector size;             // packed size in pixels
    Vector fullSize;         // the picture's size before trimming
    Vector cwch;             // "cw", "ch": kept with the frame, read by nothing
    Vector offset;           // where the packed frame sits in the full picture

    SAtlasFrame() = default;
};
} // namespace TVZ

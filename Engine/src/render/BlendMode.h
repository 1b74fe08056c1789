#pragma once

// How a sprite is blended with what lies under it.
enum BlendMode
{
    BLEND_ADD = 0,
    BLEND_MOD = 1,
    BLEND_SCREEN = 2,
    BLEND_NORMAL = 3
};

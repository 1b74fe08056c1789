/*
 * Lets a test add sprite quads to a CRender, read the output back as RGB pixels and compare them
 * within a tolerance. A test begins a frame, draws its quads, then reads back, which flushes the
 * renderer first. Textures are filled from packed colours, so a test can state its texels and
 * expected pixels as plain numbers.
 */
#pragma once

#include "GLTestWindow.h"

#include "core/Transform.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace TVZ;

// Helpers of the rendering tests: quads, textures, read-back and colour comparison.

// Draws one sprite quad of the given size at a design position, with a scale for mirroring.
inline void DrawQuad(CRender& render, STextureInfo* texture, float x, float y, float w, float h, uint32_t color,
              float scaleX = 1.0f, float scaleY = 1.0f)
{
    CSpriteMesh mesh;
    mesh.Allocate(4, 6);
    STransform transform;
    transform.position = Vector(x, y);
    transform.scale = Vector(scaleX, scaleY, 1.0f);
    mesh.BuildSprite(0, 0, 1, 1, transform, Vector(w, h), color, texture, false, Vector(0, 0));
    render.AddMesh(texture, mesh);
}

inline PixelImage ReadBack(CRender& render, int width, int height)
{
    // The flush has to come before the read, so that quads added but still waiting in a batch are
    // in the pixels.
    render.Flush(true);
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    EXPECT_TRUE(render.ReadPixels(0, 0, width, height, image.rgb.data()));
    return image;
}

// A texture of the given pixels (0xAARRGGBB each, rows top first).
inline void FillTexture(STextureInfo& texture, int width, int height, const std::vector<uint32_t>& argb)
{
    texture.width = width;
    texture.height = height;
    texture.size = Vector(static_cast<float>(width), static_cast<float>(height));
    texture.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        // Bytes are stored blue, green, red, alpha: 0x80FF4020 becomes 0x20, 0x40, 0xFF, 0x80. The
        // list must not hold more than width * height values, as the buffer is sized from those
        // two.
        texture.pixels[i * 4] = argb[i] & 0xFF;
        texture.pixels[i * 4 + 1] = (argb[i] >> 8) & 0xFF;
        texture.pixels[i * 4 + 2] = (argb[i] >> 16) & 0xFF;
        texture.pixels[i * 4 + 3] = argb[i] >> 24;
    }
    texture.Touch();
}

// Each channel is compared on its own; the default of 2 absorbs rounding in blending, so 127
// passes for 128.
inline ::testing::AssertionResult Near(const RGB& actual, const RGB& expected, int tolerance = 2)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ")";
}


#pragma once

#include <cstdint>
#include <string>

namespace TVZ
{
class Color;

// A colour as four floats of nominally 0 to 255 (particles, interpolated colours).
struct FloatColor
{
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float a = 255.0f;

    // Opaque white.
    FloatColor() = default;
    FloatColor(float a_, float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit FloatColor(const Color& color);

    // Sets the four channels, alpha first.
    void SetColor(float a_, float r_, float g_, float b_);
    // Four decimal integers "a r g b"; any other text keeps the colour and prints the error line.
    void Parse(const std::string& text);
    // Each channel truncated and clamped to 0..255, packed as 0xAARRGGBB.
    uint32_t GetPackedColor() const;
};
} // namespace TVZ

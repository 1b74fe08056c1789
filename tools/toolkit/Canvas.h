#pragma once

#include "PngFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour as 0xAARRGGBB.
using Argb = uint32_t;

// Reads "0xAARRGGBB", "0xRRGGBB" (opaque) or "#..." forms; false when it is not a colour.
bool ParseArgb(const std::string& text, Argb& out);

struct Point
{
    float x = 0;
    float y = 0;
};

// Paint of a shape: a flat colour, or a vertical gradient from top to bottom of the shape.
struct Paint
{
    Argb top = 0;
    Argb bottom = 0;
    bool gradient = false;
};

// Shape drawing with anti-aliased edges (signed distances), composited with "over".
class Canvas
{
public:
    explicit Canvas(Image& image) : m_Image(image) {}

    void SetAntialias(bool on) { m_Antialias = on; }

    // Fill with an outline of the given thickness inside the shape's edge (0: none).
    void Rect(float x, float y, float w, float h, float radius, const Paint& fill, Argb outline, float thickness);
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& fill, Argb outline, float thickness);
    void Polygon(const std::vector<Point>& points, const Paint& fill, Argb outline, float thickness);
    void Line(Point a, Point b, float thickness, Argb color);
    // Digits, capital letters and a few signs in a 3 x 5 block font, each cell `scale` pixels.
    void Text(float x, float y, float scale, const std::string& text, Argb color);

private:
    template <typename Distance>
    void Shade(float x0, float y0, float x1, float y1, float top, float bottom, Distance distance, const Paint& fill,
               Argb outline, float thickness);
    void Blend(int x, int y, Argb color, float coverage);
    float Coverage(float distance) const;

    Image& m_Image;
    bool m_Antialias = true;
};

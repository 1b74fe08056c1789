/*
 * Draws shapes into the Image held by the canvas, using signed distances that are negative inside
 * a shape. A shape method hands Shade a bounding box and a distance function. Shade samples it at
 * pixel centres, Coverage turns the distance into a share of the pixel, and Blend composites the
 * colour there. Text builds its glyphs from Rect calls. Drawing takes effect at once, so later
 * shapes cover earlier ones and SetAntialias affects only what is drawn after it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// A prefix is required, and out is written only on success, so a caller's default survives a
// failed parse.
bool ParseArgb(const std::string& text, Argb& out)
{
    std::string digits = text;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0)
        digits = digits.substr(2);
    else if (!digits.empty() && digits[0] == '#')
        digits = digits.substr(1);
    else
        return false;
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12345G" leaves end short
    // of the terminator and is refused.
    if (end == nullptr || *end != '\0')
        return false;
    out = static_cast<Argb>(value);
    // Six digits carry no alpha: "#102030" becomes 0xFF102030.
    if (digits.size() == 6)
        out |= 0xFF000000u;
    return true;
}

namespace
{
// Interpolates the four bytes separately, alpha included; t = 0 gives a and t = 1 gives b. A
// channel going from 0 to 255 at t = 0.5 is 127.5, rounded to 128.
Argb Mix(Argb a, Argb b, float t)
{
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        const int c = static_cast<int>(std::lround(ca + (cb - ca) * t));
        out |= static_cast<Argb>(std::clamp(c, 0, 255)) << shift;
    }
    return out;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

float SegmentDistance(Point p, Point a, Point b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // Projects p onto the line through a and b; the clamp below keeps the nearest point on the
    // segment. From (0,0) to (10,0), p = (13,4) gives t = 1.3, clamped to 1, and a distance of 5.
    // When both ends coincide, t = 0 avoids dividing by zero and measures to a.
    float t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Glyphs of the block font: five rows of three bits, top row first.
const char* Glyph(char c)
{
    switch (c)
    {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '-': return "000000111000000";
    case '+': return "000010111010000";
    case 'x': return "000101010101000";
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "011100100100011";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "011100101101011";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101010";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "010101101101010";
    case 'P': return "110101110100100";
    case 'Q': return "010101101110011";
    case 'R': return "110101110101101";
    case 'S': return "011100010001110";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    // Other characters, including the space and lowercase letters except 'x', have no glyph; Text
    // must test for null.
    default: return nullptr;
    }
}
} // namespace

float Canvas::Coverage(float distance) const
{
    if (!m_Antialias)
        return distance <= 0.0f ? 1.0f : 0.0f;
    // The edge is a ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Pixels outside the image are dropped here, so callers may pass any coordinates. The image stores
// straight alpha in R, G, B, A byte order, while color is packed with alpha in the top byte.
void Canvas::Blend(int x, int y, Argb color, float coverage)
{
    if (x < 0 || y < 0 || x >= m_Image.width || y >= m_Image.height || coverage <= 0.0f)
        return;
    uint8_t* p = m_Image.At(x, y);
    const float sa = ((color >> 24) & 0xFF) / 255.0f * coverage;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    const float src[3] = {static_cast<float>((color >> 16) & 0xFF), static_cast<float>((color >> 8) & 0xFF),
                          static_cast<float>(color & 0xFF)};
    for (int i = 0; i < 3; ++i)
    {
        // Colours are weighted by their alphas, then divided by the resulting alpha to make them
        // straight again. 0x80FF0000 at full coverage gives red 255 with alpha 128 on a
        // transparent pixel, but red 128 with alpha 255 on opaque black.
        const float value = oa > 0.0f ? (src[i] * sa + p[i] * da * (1.0f - sa)) / oa : 0.0f;
        p[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(value)), 0, 255));
    }
    p[3] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(oa * 255.0f)), 0, 255));
}

template <typename Distance>
void Canvas::Shade(float x0, float y0, float x1, float y1, float top, float bottom, Distance distance,
                   const Paint& fill, Argb outline, float thickness)
{
    // The box grows by a pixel because the soft edge reaches outside the shape, then is cut to the
    // image. A shape wholly outside leaves an empty range, so the loops do nothing.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int ix1 = std::min(m_Image.width - 1, static_cast<int>(std::ceil(x1 + 1)));
    const int iy1 = std::min(m_Image.height - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y)
    {
        // One gradient position serves the whole row, taken at its centre: with top 10 and bottom
        // 20, row 10 gives 0.05. An empty span gives 0 instead of a division by zero.
        const float t = bottom > top ? std::clamp((y + 0.5f - top) / (bottom - top), 0.0f, 1.0f) : 0.0f;
        const Argb fillColor = fill.gradient ? Mix(fill.top, fill.bottom, t) : fill.top;
        for (int x = ix0; x <= ix1; ++x)
        {
            const float d = distance(x + 0.5f, y + 0.5f);
            const float inside = Coverage(d);
            if (inside <= 0.0f)
                continue;
            if (thickness > 0.0f)
            {
                // Adding the thickness moves the edge inwards, so core is the fill's share and the
                // rest of inside is the outline's. With thickness 2, d = -1.5 is all outline, and
                // d = -2 is half of each.
                const float core = Coverage(d + thickness);
                Blend(x, y, fillColor, core);
                Blend(x, y, outline, inside - core);
            }
            else
                Blend(x, y, fillColor, inside);
        }
    }
}

void Canvas::Rect(float x, float y, float w, float h, float radius, const Paint& fill, Argb outline, float thickness)
{
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    // Half the shorter side is the largest radius that fits, so an oversized value gives fully
    // rounded ends.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    auto distance = [=](float px, float py) {
        // fabs folds the four corners into one; qx and qy are measured from a box shrunk by r. In
        // the result, Length handles points beyond that box, the min term handles depth within it,
        // and subtracting r rounds the corners. For a 20 by 10 rectangle with r = 0, the centre
        // gives -5.
        const float qx = std::fabs(px - cx) - (w * 0.5f - r);
        const float qy = std::fabs(py - cy) - (h * 0.5f - r);
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
    Shade(x, y, x + w, y + h, y, y + h, distance, fill, outline, thickness);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Paint& fill, Argb outline, float thickness)
{
    const float scale = std::min(rx, ry);
    auto distance = [=](float px, float py) {
        const float nx = (px - cx) / rx;
        const float ny = (py - cy) / ry;
        // Scaling to a unit circle makes the result zero on the edge; the shorter radius brings it
        // back to pixels, exactly so for a circle.
        return (Length(nx, ny) - 1.0f) * scale;
    };
    Shade(cx - rx, cy - ry, cx + rx, cy + ry, cy - ry, cy + ry, distance, fill, outline, thickness);
}

void Canvas::Polygon(const std::vector<Point>& points, const Paint& fill, Argb outline, float thickness)
{
    if (points.size() < 3)
        return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    auto distance = [&points](float px, float py) {
        float best = 1e30f;
        bool inside = false;
        const Point p{px, py};
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        {
            best = std::min(best, SegmentDistance(p, points[j], points[i]));
            // Counts edges crossed by a ray going right; an odd count means inside, so areas
            // crossed twice are holes. Comparing both ends with the same > counts a shared vertex
            // consistently and skips horizontal edges, whose height would be a zero divisor.
            if ((points[i].y > py) != (points[j].y > py) &&
                px < (points[j].x - points[i].x) * (py - points[i].y) / (points[j].y - points[i].y) + points[i].x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
    Shade(x0, y0, x1, y1, y0, y1, distance, fill, outline, thickness);
}

void Canvas::Line(Point a, Point b, float thickness, Argb color)
{
    const float half = thickness * 0.5f;
    // Points within half the thickness of the segment are inside, which gives the line round ends;
    // the box passed to Shade is widened by the same half.
    auto distance = [=](float px, float py) { return SegmentDistance(Point{px, py}, a, b) - half; };
    Paint paint{color, color, false};
    Shade(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
          std::max(a.y, b.y) + half, 0, 0, distance, paint, 0, 0);
}

void Canvas::Text(float x, float y, float scale, const std::string& text, Argb color)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char* glyph = Glyph(text[i]);
        if (glyph == nullptr)
            continue;
        // A character takes three cells plus a gap of one: at scale 2 the third starts at x + 16.
        // Since i counts skipped characters too, they leave a blank space.
        const float gx = x + i * 4 * scale;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row * 3 + col] == '1')
                    Rect(gx + col * scale, y + row * scale, scale, scale, 0, Paint{color, color, false}, 0, 0);
    }
}

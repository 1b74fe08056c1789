/*
 * Checks the sine table, vectors, colours and plane geometry against values worked out by hand or
 * with the standard library. The sine tests read a global table that is already filled when they
 * start. Color keeps the low byte of each channel while FloatColor clamps it, so the same number
 * can pack differently in the two. Angles are in degrees from a reference direction and, as y
 * grows downwards, run counter-clockwise on the screen.
 */
#include "ConsoleCapture.h"
#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Geometry.h"
#include "core/SinTable.h"
#include "core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace TVZ;

namespace
{
const double kPi = 3.14159265358979323846;
}

TEST(SinTable, EntriesAreSinesOfFractionsOfATurn)
{
    // 4096 entries make one full turn, so 1024 is a quarter turn and 3072 is three quarters.
    EXPECT_EQ(g_SinTable[0], 0.0f);
    EXPECT_EQ(g_SinTable[1024], 1.0f);
    EXPECT_EQ(g_SinTable[3072], -1.0f);
    EXPECT_NEAR(g_SinTable[2048], 0.0f, 1e-6f);
    for (int i : {1, 7, 512, 1500, 2049, 4095})
        EXPECT_NEAR(g_SinTable[i], std::sin(2.0 * kPi * i / 4096.0), 1e-6) << i;
    // Entry 1 is the sine of the single-precision product 16 × 9.58738e-5.
    EXPECT_EQ(g_SinTable[1], static_cast<float>(std::sin(static_cast<double>(16.0f * 9.58738e-5f))));
}

TEST(SinTable, FillingAgainWritesTheSameValues)
{
    float before[kSinTableSize];
    std::memcpy(before, g_SinTable, sizeof(before));
    FillSinTable();
    // memcmp compares bits, so a change in the last digit, or a 0 that became -0, would fail here.
    EXPECT_EQ(std::memcmp(before, g_SinTable, sizeof(before)), 0);
}

TEST(SinTable, LookupRule)
{
    struct Case { float angle; int sinIndex; };
    // The mask with 4095 brings every index into the table: -π/2 stands for -1024, which becomes
    // 3072, and 4.5π stands for 9216, which becomes 9216 - 2 × 4096 = 1024.
    const Case cases[] = {
        {0.0f, 0},
        {static_cast<float>(kPi / 2), 1024},
        {static_cast<float>(-kPi / 2), 3072},
        {static_cast<float>(kPi), 2048},
        // Several turns wrap through the mask.
        {static_cast<float>(4 * kPi + kPi / 2), 1024},
        // A sixteenth of a unit of the table does not reach the next entry.
        {0.0001f, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SinTableIndex(c.angle), c.sinIndex) << c.angle;
        EXPECT_EQ(TableSin(c.angle), g_SinTable[c.sinIndex]) << c.angle;
        // The cosine is the sine a quarter turn further on. From index 3072 that is 4096, which
        // wraps to entry 0.
        EXPECT_EQ(TableCos(c.angle), g_SinTable[(c.sinIndex + 1024) & 4095]) << c.angle;
    }
    EXPECT_EQ(TableCos(0.0f), 1.0f);
    EXPECT_EQ(TableSin(static_cast<float>(-kPi / 2)), -1.0f);
    // Angles no int can hold and not-a-number read a table entry instead of failing.
    EXPECT_TRUE(std::isfinite(TableSin(1e30f)));
    EXPECT_TRUE(std::isfinite(TableCos(-1e30f)));
    EXPECT_EQ(TableSin(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(TableSin(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(Vector, LengthNormalizeDot)
{
    Vector zero;
    // A vector of length 0 has no direction; it stays zero instead of being divided by its length
    // and turning into not-a-number.
    zero.Normalize();
    EXPECT_EQ(zero, Vector(0, 0, 0));
    Vector v(3, 4);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_FLOAT_EQ(v.GetLength(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_FLOAT_EQ(Vector(1, 2, 3).DotProduct(Vector(4, 5, 6)), 32.0f);
    // The operators work on each component by itself, unlike DotProduct above, which sums the
    // products: 4 + 10 + 18 = 32.
    EXPECT_EQ(Vector(1, 2, 3) * Vector(2, 3, 4), Vector(2, 6, 12));
    EXPECT_EQ(Vector(2, 6, 12) / Vector(2, 3, 4), Vector(1, 2, 3));
    EXPECT_EQ(Vector(1, 2, 3).Scale(2), Vector(2, 4, 6));
    EXPECT_EQ(Vector(2, 4, 6).Divide(2), Vector(1, 2, 3));
}

TEST(Color, ChannelsKeepTheLowByte)
{
    EXPECT_EQ(Color().GetPackedColor(), 0xFFFFFFFFu);
    // The arguments run alpha, red, green, blue. 300 is 0x12C, so alpha keeps 0x2C, which is 44.
    Color c(300, 1, 2, 3);
    EXPECT_EQ(c.GetA(), 44u);
    EXPECT_EQ(c.GetPackedColor(), 0x2C010203u);
    c.SetR(256);
    EXPECT_EQ(c.GetR(), 0u);
    // Stored blue, green, red, alpha in memory.
    const Color packed(0x11, 0x22, 0x33, 0x44);
    unsigned char bytes[4];
    static_assert(sizeof(Color) == 4);
    std::memcpy(bytes, &packed, 4);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[1], 0x33);
    EXPECT_EQ(bytes[2], 0x22);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(Color::FromPacked(0x80FF2000u).GetPackedColor(), 0x80FF2000u);
}

TEST(Color, ParseColorForms)
{
    struct Case { const char* text; uint32_t expected; bool error; };
    // Differs from every parsed result below, so finding it afterwards proves that a rejected text
    // left the colour untouched.
    const uint32_t kStart = 0x12345678u;
    // A run of spaces counts as one gap. "-1 256 0 300" keeps the low bytes FF, 00, 00 and 2C. In
    // "255 127.9 x 0" the fraction is cut off, giving 7F, and the unreadable x counts as 0.
    const Case cases[] = {
        {"#80FF2000", 0x80FF2000u, false},
        {"255  0  128  64", 0xFF008040u, false},
        {"1 2 3", kStart, true},
        {"1 2 3 4 5", kStart, true},
        {"", kStart, true},
        // Low bytes of what the numbers say; no clamping.
        {"-1 256 0 300", 0xFF00002Cu, false},
        {"255 127.9 x 0", 0xFF7F0000u, false},
        // Missing or unreadable hexadecimal pairs keep 255.
        {"#80FF", 0x80FFFFFFu, false},
        {"#zz112233", 0xFF112233u, false},
        {"#", 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture capture;
        Color color = Color::FromPacked(kStart);
        ParseColor(color, c.text);
        EXPECT_EQ(color.GetPackedColor(), c.expected) << c.text;
        if (c.error)
            EXPECT_EQ(capture.Lines(), std::vector<std::string>{std::string("Error: color must contain 4 elements! - ") + c.text});
        else
            EXPECT_TRUE(capture.Lines().empty()) << c.text;
    }
}

TEST(FloatColor, ParseAndPack)
{
    FloatColor color;
    color.Parse("255 127.9 0 0");
    EXPECT_EQ(color.a, 255.0f);
    EXPECT_EQ(color.r, 127.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_EQ(color.b, 0.0f);
    {
        ConsoleCapture capture;
        FloatColor hex(1, 2, 3, 4);
        // Unlike ParseColor, this Parse does not accept the "#" form; it reports the error and the
        // channels keep 1, 2, 3 and 4.
        hex.Parse("#80FF2000");
        EXPECT_EQ(hex.GetPackedColor(), 0x01020304u);
        EXPECT_TRUE(capture.Contains("Error: color must contain 4 elements! - #80FF2000"));
    }
    // Channels are truncated and clamped to a byte each, so none carries into another.
    struct Case { FloatColor color; uint32_t packed; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 256 packs as 255 here, where Color would store 0. Negative numbers and not-a-number pack as
    // 0.
    const Case cases[] = {
        {FloatColor(255, 255, 128, 64), 0xFFFF8040u},
        {FloatColor(0, 256, 0, 0), 0x00FF0000u},
        {FloatColor(127.9f, 0.5f, 1.99f, 0), 0x7F000100u},
        {FloatColor(-5, 0, 0, 1000), 0x000000FFu},
        {FloatColor(nan, nan, 0, 0), 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color.GetPackedColor(), c.packed) << c.color.a << " " << c.color.r;
    EXPECT_EQ(FloatColor(Color(1, 2, 3, 4)).GetPackedColor(), 0x01020304u);
}

TEST(Geometry, AngleBetween)
{
    const Vector right(1, 0);
    struct Case { Vector from; Vector to; float degrees; };
    // The dot product alone gives 0 to 180 degrees, the same for targets above and below. From
    // (1,1) both (2,0) and (2,2) lie 45 degrees off the reference; the second is lower on the
    // screen and becomes 360 - 45 = 315.
    const Case cases[] = {
        {{5, 5}, {5, 5}, 90.0f}, // the zero direction has a dot product of 0
        {{0, 0}, {10, 0}, 0.0f},
        {{0, 0}, {0, -3}, 90.0f},
        {{0, 0}, {-2, 0}, 180.0f},
        {{0, 0}, {0, 7}, 270.0f}, // y grows downwards
        {{1, 1}, {2, 2}, 315.0f},
        {{1, 1}, {2, 0}, 45.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetAngleBetween(c.from, c.to, right), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
    // A reference a little longer than 1 pushes the dot product past 1; the angle stays a number.
    EXPECT_NEAR(GetAngleBetween({0, 0}, {4, 0}, {1.0000001f, 0, 0}), 0.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(GetAngleBetween({0, 0}, {4, -1e-7f}, {1.0000001f, 0, 0})));
}

TEST(Geometry, BezierPoint)
{
    const Vector start(0, 0, 5), control(10, 0, 5), end(10, 10, 5);
    EXPECT_EQ(GetBezierPoint(start, control, end, 0.0f), start);
    EXPECT_EQ(GetBezierPoint(start, control, end, 1.0f), end);
    // The weights at 0.5 are 0.25, 0.5 and 0.25, so x is 0 + 5 + 2.5 = 7.5 and y is 0 + 0 + 2.5.
    // The z of 5 that all three points share is not carried over to this point.
    Vector mid = GetBezierPoint(start, control, end, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 7.5f);
    EXPECT_FLOAT_EQ(mid.y, 2.5f);
    EXPECT_EQ(mid.z, 0.0f);
}

TEST(Geometry, PointInPolygon)
{
    const std::vector<Vector> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector> reversed(square.rbegin(), square.rend());
    // This outline goes round the point twice. A test that only asks whether the number of crossed
    // edges is odd would call the point outside, yet it has to count as inside.
    std::vector<Vector> twice = square;
    twice.insert(twice.end(), square.begin(), square.end());
    // An L shape: the notch at the top right is outside.
    const std::vector<Vector> ell = {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}};
    struct Case { const std::vector<Vector>* polygon; Vector point; bool inside; };
    // Two points enclose no area, so even the point halfway along the line between them is
    // outside.
    const std::vector<Vector> two = {{0, 0}, {10, 10}};
    const Case cases[] = {
        {&square, {5, 5}, true},
        {&reversed, {5, 5}, true},
        {&twice, {5, 5}, true},
        {&square, {15, 5}, false},
        {&square, {-1, -1}, false},
        {&square, {5, 20}, false},
        {&two, {5, 5}, false},
        {&ell, {2, 2}, true},
        {&ell, {8, 2}, false},
        {&ell, {8, 8}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.point, *c.polygon), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(IsPointInPolygon({0, 0}, {}));
}

// Generates the game's videos from procedural frames: a splash with sound, a looping
// background, a clip with a side-by-side alpha matte, and a small clip with mono sound.
// Usage: clipgen <data folder>
#include "Synth.h"
#include "TheoraWriter.h"
#include "VorbisWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace MediaGen;

namespace
{
constexpr float PI = 3.14159265f;

// A weight of 0 gives a and 1 gives b: 100 and 200 at 0.6 make 160. The difference is taken as
// int, so b may be smaller than a.
unsigned char Mix(unsigned char a, unsigned char b, float t)
{
    return static_cast<unsigned char>(std::clamp(a + (b - a) * t, 0.0f, 255.0f));
}

// A sky gradient, rolling hills and a sun that rises with the frame number.
void Landscape(int frame, int frames, RgbImage& image, int x0, int width)
{
    // Divided by frames - 1 so that the last frame reaches exactly 1; a single frame would divide
    // by zero and stays at 0.
    const float progress = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
    const int height = image.height;
    // From 20 to 80 percent of the width: 64 to 256 on a picture 320 wide.
    const float sunX = x0 + width * (0.2f + 0.6f * progress);
    // y grows downwards, so the sun climbs from 0.7 to 0.25 of the height, 168 to 60 at a height
    // of 240, and slows towards the top.
    const float sunY = height * (0.7f - 0.45f * std::sin(progress * PI * 0.5f));
    const float radius = height * 0.12f;
    for (int y = 0; y < height; ++y)
    {
        const float v = static_cast<float>(y) / static_cast<float>(height);
        for (int x = x0; x < x0 + width; ++x)
        {
            const float u = static_cast<float>(x - x0) / static_cast<float>(width);
            // The hill line swings between 0.66 and 0.78 of the height. Grass is drawn before the
            // sun is tested, so the low sun of the first frames stands partly behind the hills.
            const float hill = 0.72f + 0.06f * std::sin(u * 2.0f * PI * 1.5f + 0.8f);
            if (v > hill)
            {
                image.Set(x, y, 0x5F, 0xA0, 0x4E); // grass
                continue;
            }
            unsigned char r = Mix(0x3D, 0xF2, v * 0.6f);
            unsigned char g = Mix(0x7D, 0xE6, v * 0.6f);
            unsigned char b = Mix(0xCA, 0xC9, v * 0.6f);
            const float dx = x - sunX;
            const float dy = y - sunY;
            if (dx * dx + dy * dy < radius * radius)
            {
                r = 0xE8;
                g = 0xB9;
                b = 0x23; // sun
            }
            image.Set(x, y, r, g, b);
        }
    }
}

// Slowly drifting stripes; frame N and frame 0 meet seamlessly, so the clip loops.
void Stripes(int frame, int frames, RgbImage& image)
{
    // Divided by frames, not frames - 1: with 75 frames the last phase is 74/75, and the next step
    // would be frame 0 again. Otherwise the first picture would show twice in a row.
    const float phase = static_cast<float>(frame) / static_cast<float>(frames);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const float s = 0.5f + 0.5f * std::sin((x + y) * 0.05f + phase * 2.0f * PI);
            image.Set(x, y, Mix(0x2E, 0x8B, s), Mix(0x3A, 0x5A, s), Mix(0x4A, 0x2B, s));
        }
}

// Left half: a gold coin; right half: its alpha as grey (white opaque, black transparent).
void CoinWithMatte(int frame, int frames, RgbImage& image)
{
    const int half = image.width / 2;
    // Half a turn over the clip: full width at frame 0, edge-on at frame 25 of 50, then wide
    // again.
    const float squash = std::fabs(std::cos(static_cast<float>(frame) / static_cast<float>(frames) * PI));
    const float cx = half * 0.5f;
    const float cy = image.height * 0.5f;
    // At least 2 pixels, since rx is a divisor below and the cosine gets to about zero.
    const float rx = std::max(2.0f, half * 0.4f * squash);
    const float ry = image.height * 0.4f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < half; ++x)
        {
            const float dx = (x - cx) / rx;
            const float dy = (y - cy) / ry;
            const bool inside = dx * dx + dy * dy <= 1.0f;
            image.Set(x, y, inside ? 0xE8 : 0, inside ? 0xB9 : 0, inside ? 0x23 : 0);
            const unsigned char a = inside ? 255 : 0;
            image.Set(x + half, y, a, a, a);
        }
}

// Empty bytes count as a failure too, so no empty file is written. The caller only counts the
// false results.
bool Write(const std::string& root, const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (!bytes.empty() && WriteFile(root + "/" + path, bytes))
        return true;
    std::fprintf(stderr, "ERROR: cannot write %s\n", path.c_str());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: clipgen <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    int failures = 0;

    VideoSpec splash;
    splash.width = 320;
    splash.height = 240;
    splash.frames = 60;
    splash.quality = 40;
    Pcm splashSound = Chords({261.63f, 392.0f}, {false, false}, 1.2f, 44100, 0.7f);
    // A failed write adds 1 and the remaining clips are still made; the exit code tells at the end
    // whether all succeeded.
    failures += !Write(root, "video/splash.ogv",
                       EncodeTheora(splash, [&](int f, RgbImage& image) { Landscape(f, splash.frames, image, 0, image.width); },
                                    &splashSound));

    VideoSpec background;
    background.width = 256;
    background.height = 192;
    background.frames = 75;
    background.quality = 32;
    failures += !Write(root, "video/background.ogv",
                       EncodeTheora(background, [&](int f, RgbImage& image) { Stripes(f, background.frames, image); }));

    VideoSpec matte;
    matte.width = 256;
    matte.height = 128;
    matte.frames = 50;
    matte.pixelFormat = 3; // 4:4:4 keeps the matte's edge exact
    failures += !Write(root, "video/coin_matte.ogv",
                       EncodeTheora(matte, [&](int f, RgbImage& image) { CoinWithMatte(f, matte.frames, image); }));

    VideoSpec small;
    small.width = 160;
    small.height = 120;
    small.frames = 40;
    small.quality = 40;
    Pcm smallSound = Tone(330.0f, 1.6f, 22050, 1, 0.5f);
    failures += !Write(root, "video/intro_small.ogv",
                       EncodeTheora(small, [&](int f, RgbImage& image) { Landscape(f, small.frames, image, 0, image.width); },
                                    &smallSound));
    return failures ? 1 : 0;
}

#pragma once

#include "Synth.h"

#include <functional>
#include <vector>

namespace MediaGen
{
// A picture of width x height pixels, three bytes each: red, green, blue; top row first.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    void Fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b);
    void Set(int x, int y, unsigned char r, unsigned char g, unsigned char b);
};

struct VideoSpec
{
    int width = 160;      // displayed picture
    int height = 120;
    int offsetX = 0;      // picture offset inside the encoded frame
    int offsetY = 0;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 25;
    int pixelFormat = 0;  // 0 4:2:0, 2 4:2:2, 3 4:4:4
    int quality = 48;     // 0 .. 63
    int keyframeInterval = 16;
};

// Fills the picture of one frame (the image has the clip's width and height).
using FrameFunction = std::function<void(int frame, RgbImage& image)>;

// Encodes an Ogg Theora file, with a Vorbis track when audio is given; empty on failure.
std::vector<unsigned char> EncodeTheora(const VideoSpec& spec, const FrameFunction& frame, const Pcm* audio = nullptr,
                                        float audioQuality = 0.3f);

// The studio-range conversion the encoder uses (the decoder inverts it).
void RgbToYCbCr(unsigned char r, unsigned char g, unsigned char b, unsigned char& y, unsigned char& cb, unsigned char& cr);
} // namespace MediaGen

#pragma once

#include "Concat.h"
#include "Synth.h"
#include "TheoraWriter.h"
#include "video/TheoraMemoryDataSource.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

// Small generated clips whose every frame is known: four quadrants of four colours that
// rotate by one place per frame.
namespace VideoKit
{
struct Rgb
{
    int r, g, b;
};

inline const std::array<Rgb, 4>& Colours()
{
    static const std::array<Rgb, 4> colours = {{{220, 40, 40}, {40, 200, 60}, {50, 60, 210}, {235, 235, 235}}};
    return colours;
}

// Colour of quadrant q (0 top left, 1 top right, 2 bottom left, 3 bottom right) in frame f.
inline Rgb QuadrantColour(int frame, int quadrant)
{
    return Colours()[static_cast<std::size_t>((quadrant + frame) % 4)];
}

inline void Quadrants(int frame, MediaGen::RgbImage& image)
{
    const int midX = image.width / 2;
    const int midY = image.height / 2;
    for (int q = 0; q < 4; ++q)
    {
        Rgb c = QuadrantColour(frame, q);
        int x0 = q % 2 ? midX : 0;
        int y0 = q / 2 ? midY : 0;
        image.Fill(x0, y0, q % 2 ? image.width : midX, q / 2 ? image.height : midY, static_cast<unsigned char>(c.r),
                   static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b));
    }
}

inline MediaGen::VideoSpec Spec(int frames, int pixelFormat = 0)
{
    MediaGen::VideoSpec spec;
    spec.width = 96;
    spec.height = 64;
    spec.offsetX = 8;
    spec.offsetY = 8;
    spec.frames = frames;
    spec.pixelFormat = pixelFormat;
    spec.quality = 56;
    spec.keyframeInterval = 8;
    return spec;
}

inline std::vector<unsigned char> QuadrantClip(int frames, int pixelFormat = 0, const MediaGen::Pcm* audio = nullptr)
{
    return MediaGen::EncodeTheora(Spec(frames, pixelFormat), &Quadrants, audio);
}

inline TheoraVideoClip* Open(TheoraVideoManager& manager, const std::vector<unsigned char>& bytes)
{
    return manager.createVideoClip(new TVZ::tarvel::ui::TheoraMemoryDataSource(bytes));
}

// The pixel of a frame (x, y in the picture).
inline Rgb Pixel(const TheoraVideoFrame& frame, int x, int y)
{
    const unsigned char* p = frame.getBuffer() + (static_cast<std::size_t>(y) * frame.getWidth() + x) * 3;
    return {p[0], p[1], p[2]};
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const Rgb& c)
{
    return Concat("(", std::to_string(c.r), ",", std::to_string(c.g), ",", std::to_string(c.b), ")");
}

// Sample points five pixels inside each quadrant from the centre.
inline std::array<std::pair<int, int>, 4> SamplePoints(int width, int height)
{
    const int mx = width / 2;
    const int my = height / 2;
    return {{{mx - 6, my - 6}, {mx + 5, my - 6}, {mx - 6, my + 5}, {mx + 5, my + 5}}};
}
} // namespace VideoKit

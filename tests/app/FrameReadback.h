#pragma once

// What the program object drew in the frame being drawn, read back before the frame is shown:
// the colour at a design point, the middle of a widget, and (when TVZ_TEST_SHOTS names a folder)
// the whole frame as a PNG file there, for a person to look at.
#include "ImageFiles.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "platform/RenderDevice.h"
#include "render/Render.h"
#include "ui/BaseWidget.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct SRgb
{
    int r = 0, g = 0, b = 0;
    int DistanceTo(const SRgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The middle of a widget's corner polygon, in design coordinates.
inline TVZ::Vector CentreOf(const TVZ::tarvel::ui::CBaseWidget* widget)
{
    TVZ::Vector sum;
    if (!widget)
        return sum;
    for (const TVZ::Vector& corner : widget->GetCorners())
        sum = sum + corner;
    return TVZ::Vector(sum.x / 4.0f, sum.y / 4.0f, 0.0f);
}

// The colour drawn at a design point in the frame being drawn.
inline SRgb SampleFrame(const TVZ::Vector& design)
{
    TVZ::CRender& render = g_Application->m_Render;
    render.Flush(true);
    const SDL_Point at = ToWindow(design);
    uint8_t pixel[3] = {0, 0, 0};
    // Rows are counted from the top of the output, as the window's pixels are.
    render.ReadPixels(at.x, at.y, 1, 1, pixel);
    return SRgb{pixel[0], pixel[1], pixel[2]};
}

// The colours of a five by five grid of points across a square around a design point.
inline std::vector<SRgb> SampleFrameGrid(const TVZ::Vector& design, float half)
{
    std::vector<SRgb> colours;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            colours.push_back(SampleFrame(design + TVZ::Vector(half * (i - 2) / 2.0f, half * (j - 2) / 2.0f, 0.0f)));
    return colours;
}

// How many of the colours are warm (red clearly above blue: wood, potions, food), unlike the
// interface's dark blue panels and slots.
inline int CountWarm(const std::vector<SRgb>& colours)
{
    int warm = 0;
    for (const SRgb& c : colours)
        warm += c.r > c.b + 40 ? 1 : 0;
    return warm;
}

// How many of the colours are a bright red (potions, apples), unlike wood's brown.
inline int CountRed(const std::vector<SRgb>& colours)
{
    int red = 0;
    for (const SRgb& c : colours)
        red += c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60 ? 1 : 0;
    return red;
}

// With TVZ_TEST_SHOTS set, the frame being drawn as "<folder>/<name>.png".
inline void ShootFrame(const std::string& name)
{
    const char* folder = std::getenv("TVZ_TEST_SHOTS");
    if (!folder || !*folder)
        return;
    TVZ::CRender& render = g_Application->m_Render;
    render.Flush(true);
    int width = 0, height = 0;
    render.GetDevice()->GetOutputSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    if (!render.ReadPixels(0, 0, width, height, rgb.data()))
        return;
    const std::vector<uint16_t> samples(rgb.begin(), rgb.end());
    const std::vector<uint8_t> png = ImageFiles::Png(width, height, 2, 8, samples);
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

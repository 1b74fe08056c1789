/*
 * Reads a level's scene.xml for its background and path.xml for its objects, then writes two JPEG
 * pictures scaled from that one background. The first is the whole background enlarged for the
 * editor; the second is a halved crop for the guide, marked with letters. PlanMarkers alone
 * decides which object gets which letter, and the drawing looks each object up by its position in
 * path.xml. A failed read, write or lookup throws and ends the work.
 */
#include "GuidePictures.h"

#include "Canvas.h"
#include "JpegFile.h"
#include "PngFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Half of 1024 x 768 in both directions, so the single scale factor used for the marks holds for x
// and y alike.
constexpr int GUIDE_WIDTH = 512;
constexpr int GUIDE_HEIGHT = 384;
// The editor shows its preview at three quarters of its size.
constexpr float PREVIEW_SCALE = 1.0f / 0.75f;
// The colour of the strategy text's place marks.
constexpr Argb MARK = 0xFF2DC1DC;

// The part of `from` from (x0, y0) of size (w, h), resampled (bilinear) to `width` x `height`.
Image Resample(const Image& from, float x0, float y0, float w, float h, int width, int height)
{
    Image to(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Pixel centres are matched, not corners: halving 1024 to 512, output column 0 samples
            // at 0.5 * 2 - 0.5 = 0.5, an even mix of source columns 0 and 1. The clamp keeps
            // samples inside the whole image, so a crop reaching past its edge repeats the edge
            // pixels.
            const float sx = std::clamp(x0 + (static_cast<float>(x) + 0.5f) * w / static_cast<float>(width) - 0.5f, 0.0f,
                                        static_cast<float>(from.width - 1));
            const float sy = std::clamp(y0 + (static_cast<float>(y) + 0.5f) * h / static_cast<float>(height) - 0.5f, 0.0f,
                                        static_cast<float>(from.height - 1));
            const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
            // In the last column or row the neighbour is the pixel itself, which avoids reading
            // past the image.
            const int jx = std::min(ix + 1, from.width - 1), jy = std::min(iy + 1, from.height - 1);
            const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
            uint8_t* out = to.At(x, y);
            for (int c = 0; c < 4; ++c)
            {
                const float top = from.At(ix, iy)[c] * (1 - fx) + from.At(jx, iy)[c] * fx;
                const float bottom = from.At(ix, jy)[c] * (1 - fx) + from.At(jx, jy)[c] * fx;
                out[c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return to;
}

std::string Read(const std::string& file, pugi::xml_document& document)
{
    if (!document.load_file(file.c_str()))
        throw std::runtime_error(file + ": cannot be read");
    return file;
}
} // namespace

std::vector<std::pair<int, int>> PlanMarkers(const std::vector<SStep>& plan)
{
    std::vector<std::pair<int, int>> markers;
    for (const SStep& step : plan)
    {
        // A later step on the same object adds nothing, and after 26 objects (A to Z) further ones
        // get no mark. Steps on objects 5, 2, 5, 7 give 5 the number 0, 2 the number 1 and 7 the
        // number 2.
        if (markers.size() < 26 &&
            std::none_of(markers.begin(), markers.end(), [&](const auto& m) { return m.first == step.object; }))
            markers.emplace_back(step.object, static_cast<int>(markers.size()));
    }
    return markers;
}

void DrawGuidePictures(const std::string& data, int number, bool bonus, const std::vector<SStep>& plan)
{
    const std::string folder = data + "/" + (bonus ? "xml/levels_gv/" : "xml/levels/") + std::to_string(number);
    pugi::xml_document scene, path;
    Read(folder + "/scene.xml", scene);
    Read(folder + "/path.xml", path);
    std::string texture;
    // The loop runs to the end, so the last object named "background" decides.
    for (const pugi::xml_node& object : scene.child("scene").children("object"))
        if (std::string(object.attribute("name").as_string()) == "background")
            texture = object.attribute("texture").as_string();
    Image background;
    if (texture.empty() || !ReadPng(data + "/" + texture, background))
        throw std::runtime_error(folder + "/scene.xml: the background picture \"" + texture + "\" cannot be read");

    // The editor's preview: the whole background, at the size that three quarters of it fills.
    const std::string preview = data + "/images/editor/" + (bonus ? "levels_gv/" : "levels/") + std::to_string(number) + ".jpg";
    const int previewWidth = static_cast<int>(std::lround(static_cast<float>(background.width) * PREVIEW_SCALE));
    const int previewHeight = static_cast<int>(std::lround(static_cast<float>(background.height) * PREVIEW_SCALE));
    if (!WriteJpeg(preview, Resample(background, 0, 0, static_cast<float>(background.width),
                                     static_cast<float>(background.height), previewWidth, previewHeight)))
        throw std::runtime_error("cannot write " + preview);

    // The guide's picture: the 1024 x 768 middle of the background, where the roads lie, halved,
    // with a lettered mark at each object of the plan.
    const float left = static_cast<float>(background.width - 1024) / 2.0f;
    // Only x is centred; the crop starts at the top row. A background 1366 wide gives left = 171.
    Image guide = Resample(background, left, 0, 1024.0f, 768.0f, GUIDE_WIDTH, GUIDE_HEIGHT);
    Canvas canvas(guide);
    // Kept in file order, because a plan step names its object by that index.
    std::vector<pugi::xml_node> objects;
    for (const pugi::xml_node& object : path.child("objects").children("object"))
        objects.push_back(object);
    const float scale = static_cast<float>(GUIDE_WIDTH) / 1024.0f;
    for (const auto& [object, letter] : PlanMarkers(plan))
    {
        if (object < 0 || object >= static_cast<int>(objects.size()))
            throw std::runtime_error(folder + "/path.xml has no object " + std::to_string(object) + " for the guide");
        // Path coordinates have their middle at 0, 0, so half the crop is added before halving: x
        // = -100 lands at 206. The mark's centre sits 22 pixels above the object, and the stem's
        // lower end at y + 22 comes back to it.
        const float x = (objects[static_cast<size_t>(object)].attribute("x").as_float() + 512.0f) * scale;
        const float y = (objects[static_cast<size_t>(object)].attribute("y").as_float() + 384.0f) * scale - 22.0f;
        canvas.Line(Point{x, y + 10}, Point{x, y + 22}, 3.0f, 0xFF1E2630);
        canvas.Ellipse(x, y, 15, 15, Paint{MARK, 0xFF1E8FA8, true}, 0xFF1E2630, 2.5f);
        canvas.Text(x - 6.0f, y - 10.0f, 4.0f, std::string(1, static_cast<char>('A' + letter)), 0xFFFFFFFF);
    }
    const std::string picture =
        data + "/images/gv/sg/strategy/" + (bonus ? "gv/" : "rk/") + std::to_string(number) + ".jpg";
    if (!WriteJpeg(picture, guide))
        throw std::runtime_error("cannot write " + picture);
}

// Packs every PNG under a folder into one texture with its description:
//   atlaspack <atlas name> <input folder> <data folder>
// writes <data folder>/atlases/<name>.png and <name>.xml. An image's id is its path under the
// input folder ("images/ui/panel.png"), so a picture is named the same whether it is packed or
// not. Transparent borders are trimmed (the offset and full size keep its place), and every frame
// is surrounded by copies of its edge pixels so that linear filtering never reaches a neighbour.
#include "PngFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int EXTRUDE = 2;  // copied edge pixels around each frame
constexpr int SPACING = 1;  // transparent pixels between the extruded frames
constexpr int MAX_SIDE = 4096;

struct Frame
{
    std::string id;
    Image image;     // trimmed
    int fullWidth = 0, fullHeight = 0;
    int offsetX = 0, offsetY = 0;
    int x = 0, y = 0; // placement of the trimmed image in the page
};

// Bounds of the pixels with alpha; the whole image when nothing is transparent at its borders.
void Trim(const Image& source, Frame& frame)
{
    int x0 = source.width, y0 = source.height, x1 = -1, y1 = -1;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (source.At(x, y)[3] != 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
    {
        x0 = y0 = 0;
        x1 = y1 = 0; // fully transparent: keep one pixel
    }
    frame.fullWidth = source.width;
    frame.fullHeight = source.height;
    frame.offsetX = x0;
    frame.offsetY = y0;
    frame.image = Image(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        std::copy(source.At(x0, y), source.At(x0, y) + (x1 - x0 + 1) * 4, frame.image.At(0, y - y0));
}

// Shelf packing into a page of the given width; the height it needs, or -1 when it does not fit.
int Pack(std::vector<Frame>& frames, int width, int maxHeight)
{
    const int cell = 2 * EXTRUDE + SPACING;
    int x = SPACING, y = SPACING, shelf = 0;
    for (Frame& f : frames)
    {
        const int w = f.image.width + cell;
        const int h = f.image.height + cell;
        if (w + SPACING > width)
            return -1;
        if (x + w > width)
        {
            x = SPACING;
            y += shelf;
            shelf = 0;
        }
        f.x = x + EXTRUDE;
        f.y = y + EXTRUDE;
        x += w;
        shelf = std::max(shelf, h);
        if (y + shelf > maxHeight)
            return -1;
    }
    return y + shelf;
}

void Blit(Image& page, const Frame& f)
{
    for (int y = -EXTRUDE; y < f.image.height + EXTRUDE; ++y)
        for (int x = -EXTRUDE; x < f.image.width + EXTRUDE; ++x)
        {
            const int sx = std::clamp(x, 0, f.image.width - 1);
            const int sy = std::clamp(y, 0, f.image.height - 1);
            std::copy(f.image.At(sx, sy), f.image.At(sx, sy) + 4, page.At(f.x + x, f.y + y));
        }
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else out += c;
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: atlaspack <atlas name> <input folder> <data folder>\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::filesystem::path input = argv[2];
    const std::string data = argv[3];

    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(input, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".png")
            files.push_back(it->path());
    if (error || files.empty())
    {
        std::fprintf(stderr, "ERROR: atlaspack: no pictures in %s\n", input.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    std::vector<Frame> frames;
    for (const auto& file : files)
    {
        Image source;
        if (!ReadPng(file.string(), source))
        {
            std::fprintf(stderr, "ERROR: atlaspack: cannot read %s\n", file.c_str());
            return 1;
        }
        Frame frame;
        frame.id = std::filesystem::relative(file, input).generic_string();
        Trim(source, frame);
        frames.push_back(std::move(frame));
    }
    std::vector<Frame*> order;
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        return a.image.height > b.image.height;
    });

    int width = 64, height = -1;
    for (; width <= MAX_SIDE; width *= 2)
    {
        height = Pack(frames, width, width);
        if (height > 0)
            break;
    }
    if (height <= 0)
    {
        std::fprintf(stderr, "ERROR: atlaspack: the pictures do not fit a %d x %d page\n", MAX_SIDE, MAX_SIDE);
        return 1;
    }
    int pageHeight = 1;
    while (pageHeight < height)
        pageHeight *= 2;

    Image page(width, pageHeight);
    for (const Frame& f : frames)
        Blit(page, f);
    const std::string texture = name + ".png";
    if (!WritePng(data + "/atlases/" + texture, page))
    {
        std::fprintf(stderr, "ERROR: atlaspack: cannot write the page\n");
        return 1;
    }

    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.id < b.id; });
    std::ofstream xml(data + "/atlases/" + name + ".xml");
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    xml << "<atlas width=\"" << width << "\" height=\"" << pageHeight << "\">\n";
    for (const Frame& f : frames)
    {
        xml << "  <image id=\"" << Escape(f.id) << "\" x=\"" << f.x << "\" y=\"" << f.y << "\" width=\""
            << f.image.width << "\" height=\"" << f.image.height << "\" u1=\"" << Number(double(f.x) / width)
            << "\" v1=\"" << Number(double(f.y) / pageHeight) << "\" u2=\""
            << Number(double(f.x + f.image.width) / width) << "\" v2=\""
            << Number(double(f.y + f.image.height) / pageHeight) << "\" atlas=\"" << Escape(texture)
            << "\" ox=\"" << f.offsetX << "\" oy=\"" << f.offsetY << "\" bwidth=\"" << f.fullWidth
            << "\" bheight=\"" << f.fullHeight << "\"/>\n";
    }
    xml << "</atlas>\n";
    if (!xml.good())
    {
        std::fprintf(stderr, "ERROR: atlaspack: cannot write the description\n");
        return 1;
    }
    std::printf("atlaspack: %s, %zu frames on %d x %d\n", name.c_str(), frames.size(), width, pageHeight);
    return 0;
}

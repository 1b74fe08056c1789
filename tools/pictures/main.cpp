// Writes the PNG pictures of a description file:
//   pictures <description.xml> <output folder>
// <pictures>
//   <picture path="images/cursor.png" width="32" height="32" [frames="8" first="1" digits="2"]>
//     <rect x y w h [radius] fill [fill2] [outline thickness] [step_x step_y]/>
//     <ellipse cx cy (r | rx ry) fill [fill2] [outline thickness] [step_x step_y]/>
//     <polygon points="x,y x,y ..." fill [fill2] [outline thickness] [step_x step_y]/>
//     <line x1 y1 x2 y2 thickness color [step_x step_y]/>
//     <text x y scale text color/>           (digits; "{n}" is the frame number)
//   </picture>
// </pictures>
// With frames, "{n}" in the path is the frame number (zero-padded to digits) and each shape
// moves by (step_x, step_y) per frame. Colours are 0xAARRGGBB, 0xRRGGBB or a palette name.
// antialias="0" on a picture gives hard edges.
#include "Canvas.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace
{
const std::map<std::string, Argb> PALETTE = {
    {"grass", 0xFF5FA04E}, {"path", 0xFFC9A66B}, {"water", 0xFF3D7DCA}, {"stone", 0xFF8A8D91},
    {"wood", 0xFF8B5A2B},  {"gold", 0xFFE8B923}, {"food", 0xFFD9534F},  {"iron", 0xFF5B6770},
    {"panel", 0xFF2E3A4A}, {"text", 0xFFF2E6C9}, {"outline", 0xFF1E2630}, {"white", 0xFFFFFFFF},
    {"black", 0xFF000000}, {"none", 0x00000000},
};

int g_Errors = 0;

bool Colour(const pugi::xml_node& node, const char* name, Argb& out)
{
    const std::string text = node.attribute(name).as_string();
    if (text.empty())
        return false;
    const auto named = PALETTE.find(text);
    if (named != PALETTE.end())
    {
        out = named->second;
        return true;
    }
    if (ParseArgb(text, out))
        return true;
    std::fprintf(stderr, "ERROR: pictures: bad colour \"%s\" in <%s>\n", text.c_str(), node.name());
    ++g_Errors;
    return false;
}

Paint FillOf(const pugi::xml_node& node)
{
    Paint paint;
    Colour(node, "fill", paint.top);
    paint.bottom = paint.top;
    if (Colour(node, "fill2", paint.bottom))
        paint.gradient = true;
    return paint;
}

std::string FrameText(const std::string& text, int frame, int digits)
{
    std::string number = std::to_string(frame);
    while (static_cast<int>(number.size()) < digits)
        number = "0" + number;
    std::string out = text;
    for (size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

void DrawShape(Canvas& canvas, const pugi::xml_node& shape, int index, int frame, int digits)
{
    const std::string kind = shape.name();
    const float dx = shape.attribute("step_x").as_float() * index;
    const float dy = shape.attribute("step_y").as_float() * index;
    Argb outline = 0;
    Colour(shape, "outline", outline);
    const float thickness = shape.attribute("thickness").as_float();
    if (kind == "rect")
    {
        canvas.Rect(shape.attribute("x").as_float() + dx, shape.attribute("y").as_float() + dy,
                    shape.attribute("w").as_float(), shape.attribute("h").as_float(),
                    shape.attribute("radius").as_float(), FillOf(shape), outline, thickness);
    }
    else if (kind == "ellipse")
    {
        const float r = shape.attribute("r").as_float();
        canvas.Ellipse(shape.attribute("cx").as_float() + dx, shape.attribute("cy").as_float() + dy,
                       shape.attribute("rx").as_float(r), shape.attribute("ry").as_float(r), FillOf(shape), outline,
                       thickness);
    }
    else if (kind == "polygon")
    {
        std::vector<Point> points;
        std::istringstream stream(shape.attribute("points").as_string());
        std::string pair;
        while (stream >> pair)
        {
            Point p;
            if (std::sscanf(pair.c_str(), "%f,%f", &p.x, &p.y) == 2)
                points.push_back(Point{p.x + dx, p.y + dy});
        }
        if (points.size() < 3)
        {
            std::fprintf(stderr, "ERROR: pictures: a polygon needs three points\n");
            ++g_Errors;
            return;
        }
        canvas.Polygon(points, FillOf(shape), outline, thickness);
    }
    else if (kind == "line")
    {
        Argb color = 0xFF000000;
        Colour(shape, "color", color);
        canvas.Line(Point{shape.attribute("x1").as_float() + dx, shape.attribute("y1").as_float() + dy},
                    Point{shape.attribute("x2").as_float() + dx, shape.attribute("y2").as_float() + dy},
                    shape.attribute("thickness").as_float(1.0f), color);
    }
    else if (kind == "text")
    {
        Argb color = 0xFF000000;
        Colour(shape, "color", color);
        canvas.Text(shape.attribute("x").as_float() + dx, shape.attribute("y").as_float() + dy,
                    shape.attribute("scale").as_float(1.0f), FrameText(shape.attribute("text").as_string(), frame, 0),
                    color);
    }
    else
    {
        std::fprintf(stderr, "ERROR: pictures: unknown shape <%s>\n", kind.c_str());
        ++g_Errors;
    }
    (void)digits;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: pictures <description.xml> <output folder>\n");
        return 2;
    }
    pugi::xml_document document;
    if (!document.load_file(argv[1]))
    {
        std::fprintf(stderr, "ERROR: pictures: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string output = argv[2];
    int written = 0;
    for (const pugi::xml_node& picture : document.first_child().children("picture"))
    {
        const int width = picture.attribute("width").as_int();
        const int height = picture.attribute("height").as_int();
        const std::string path = picture.attribute("path").as_string();
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || path.empty())
        {
            std::fprintf(stderr, "ERROR: pictures: bad picture \"%s\" (%d x %d)\n", path.c_str(), width, height);
            ++g_Errors;
            continue;
        }
        const int frames = std::max(1, picture.attribute("frames").as_int(1));
        const int first = picture.attribute("first").as_int(1);
        const int digits = picture.attribute("digits").as_int(0);
        for (int index = 0; index < frames; ++index)
        {
            Image image(width, height);
            Canvas canvas(image);
            canvas.SetAntialias(picture.attribute("antialias").as_bool(true));
            for (const pugi::xml_node& shape : picture.children())
                if (shape.type() == pugi::node_element)
                    DrawShape(canvas, shape, index, first + index, digits);
            const std::string file = output + "/" + FrameText(path, first + index, digits);
            if (!WritePng(file, image))
            {
                std::fprintf(stderr, "ERROR: pictures: cannot write %s\n", file.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("pictures: %d files written\n", written);
    return g_Errors == 0 ? 0 : 1;
}

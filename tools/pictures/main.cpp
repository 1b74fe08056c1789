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
//
// Persons' animation frames, one folder per set and direction:
//   <figure folder="images/persons/worker" width="64" height="100" body body2 skin hair legs
//           tool tool_head tool_kind="pick|staff" hood="0|1">
//     <set name="walk" pose="walk" frames="1,2,3,4"/>      (folder/walk_0/1.png ... walk_7/4.png)
//     <set name="idle" pose="idle" frames="1" direction="4"/> (folder/idle/1.png)
//   </figure>
// A set's frames are spread over its pose's motion cycle.
#include "Canvas.h"
#include "Figure.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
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
void ReadColour(const pugi::xml_node& node, const char* name, Argb& out)
{
    if (node.attribute(name))
        Colour(node, name, out);
}

int WriteFigure(const pugi::xml_node& figure, const std::string& output)
{
    const int width = figure.attribute("width").as_int();
    const int height = figure.attribute("height").as_int();
    const std::string folder = figure.attribute("folder").as_string();
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || folder.empty())
    {
        std::fprintf(stderr, "ERROR: pictures: bad figure \"%s\" (%d x %d)\n", folder.c_str(), width, height);
        ++g_Errors;
        return 0;
    }
    FigureStyle style;
    ReadColour(figure, "body", style.body);
    ReadColour(figure, "body2", style.body2);
    ReadColour(figure, "skin", style.skin);
    ReadColour(figure, "hair", style.hair);
    ReadColour(figure, "legs", style.legs);
    ReadColour(figure, "tool", style.tool);
    ReadColour(figure, "tool_head", style.toolHead);
    style.toolKind = figure.attribute("tool_kind").as_string("pick");
    style.hood = figure.attribute("hood").as_bool(false);
    int written = 0;
    for (const pugi::xml_node& set : figure.children("set"))
    {
        Pose pose = Pose::Idle;
        const std::string name = set.attribute("name").as_string();
        if (name.empty() || !ParsePose(set.attribute("pose").as_string(), pose))
        {
            std::fprintf(stderr, "ERROR: pictures: bad set \"%s\" of %s\n", name.c_str(), folder.c_str());
            ++g_Errors;
            continue;
        }
        std::vector<int> frames;
        std::istringstream list(set.attribute("frames").as_string("1"));
        for (std::string piece; std::getline(list, piece, ',');)
            frames.push_back(std::atoi(piece.c_str()));
        const bool single = static_cast<bool>(set.attribute("direction"));
        const int first = single ? set.attribute("direction").as_int() : 0;
        const int last = single ? first : 7;
        for (int direction = first; direction <= last; ++direction)
        {
            const std::string sub = single ? name : name + "_" + std::to_string(direction);
            for (size_t i = 0; i < frames.size(); ++i)
            {
                Image image(width, height);
                Canvas canvas(image);
                const float phase = static_cast<float>(i) / static_cast<float>(frames.size());
                DrawFigure(canvas, width, height, style, pose, direction, phase);
                const std::string file = output + "/" + folder + "/" + sub + "/" + std::to_string(frames[i]) + ".png";
                if (!WritePng(file, image))
                {
                    std::fprintf(stderr, "ERROR: pictures: cannot write %s\n", file.c_str());
                    ++g_Errors;
                    continue;
                }
                ++written;
            }
        }
    }
    return written;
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
    for (const pugi::xml_node& figure : document.first_child().children("figure"))
        written += WriteFigure(figure, output);
    std::printf("pictures: %d files written\n", written);
    return g_Errors == 0 ? 0 : 1;
}

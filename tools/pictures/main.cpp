// Writes the PNG pictures of a description file:
//   pictures <description.xml> <output folder>
// A path ending in ".jpg" is written as a JPEG (without alpha), any other as a PNG.
// <pictures>
//   <picture path="images/cursor.png" width="32" height="32" [frames="8" first="1" digits="2"]>
//     <rect x y w h [radius] fill [fill2] [outline thickness] [step_x step_y]/>
//     <ellipse cx cy (r | rx ry) fill [fill2] [outline thickness] [step_x step_y]/>
//     <polygon points="x,y x,y ..." fill [fill2] [outline thickness] [step_x step_y]/>
//     <line x1 y1 x2 y2 thickness color [step_x step_y]/>
//     <text x y scale text color/>           (digits and capitals; "{n}" is the frame number)
//   </picture>
// </pictures>
// With frames, "{n}" in the path is the frame number (zero-padded to digits) and each shape
// moves by (step_x, step_y) per frame. Colours are 0xAARRGGBB, 0xRRGGBB or a palette name.
// antialias="0" on a picture gives hard edges; origin_x/origin_y move every shape (a picture
// widened on both sides keeps the coordinates of its middle).
// A picture drawn again at other sizes: each <copy path="..." scale="..."/> child writes the
// picture's shapes scaled by that factor into a picture of the scaled width and height.
//
// Persons' animation frames, one folder per set and direction:
//   <figure folder="images/persons/worker" width="64" height="100" body body2 skin hair legs
//           tool tool_head tool_kind="pick|staff|none" hood="0|1">
//     <set name="walk" pose="walk" frames="1,2,3,4"/>      (folder/walk_0/1.png ... walk_7/4.png)
//     <set name="idle" pose="idle" frames="1" direction="4"/> (folder/idle/1.png)
//   </figure>
// A set's frames are spread over its pose's motion cycle.
//
// A level's sketch for its preloader, drawn from the level's path file (relative to the
// description file): its roads, the house, the finish and its objects by kind.
//   <sketch path="images/level_preloader/sketches/1.png" level="../levels/1/path.xml"
//           width="400" height="280"/>
#include "Canvas.h"
#include "Figure.h"
#include "JpegFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Turns one XML description into image files. main loads it and handles the root's pictures, then
// its figures, then its sketches, whatever their order in the document. A picture's shapes pass
// through DrawShape once per frame and output size; WriteFigure loops over poses and directions in
// a similar way, and WriteSketch draws a small map from a separate level file. Each result is
// painted on a fresh canvas and saved before the next one starts. Faulty entries are reported on
// stderr, counted in g_Errors and skipped.
const std::map<std::string, Argb> PALETTE = {
    {"grass", 0xFF5FA04E}, {"path", 0xFFC9A66B}, {"water", 0xFF3D7DCA}, {"stone", 0xFF8A8D91},
    {"wood", 0xFF8B5A2B},  {"gold", 0xFFE8B923}, {"food", 0xFFD9534F},  {"iron", 0xFF5B6770},
    {"panel", 0xFF2E3A4A}, {"text", 0xFFF2E6C9}, {"outline", 0xFF1E2630}, {"white", 0xFFFFFFFF},
    {"black", 0xFF000000}, {"none", 0x00000000},
};

// Raised by the helpers below and by main; anything but zero makes main return 1, even when other
// files were written.
int g_Errors = 0;

// Palette names are tried before ParseArgb. An absent or empty attribute returns false silently,
// so the value the caller put in out stays as the default; text that neither lookup accepts also
// returns false, but is reported and counted.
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
    // Has to come before fill2 is read: Colour leaves bottom alone when that attribute is absent,
    // and the paint then has the same colour at both ends.
    paint.bottom = paint.top;
    if (Colour(node, "fill2", paint.bottom))
        paint.gradient = true;
    return paint;
}

// Pads with zeros on the left and never cuts: frame 7 with digits 2 gives "07", frame 123 stays
// "123". Text without "{n}" comes back unchanged, so an animated path without it names the same
// file for every frame.
std::string FrameText(const std::string& text, int frame, int digits)
{
    std::string number = std::to_string(frame);
    while (static_cast<int>(number.size()) < digits)
        number = "0" + number;
    std::string out = text;
    // The search goes on behind the inserted number, so every "{n}" is filled and replaced text is
    // not scanned again.
    for (size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

// index counts frames from 0 and drives the movement, while frame is the number shown in text.
// With first="5" the opening frame has index 0 and frame 5, so no step is applied to it.
void DrawShape(Canvas& canvas, const pugi::xml_node& shape, int index, int frame, int digits, Point origin, float scale)
{
    const std::string kind = shape.name();
    // The offset stays in description units and is scaled at each use. With step_x 4, index 2 and
    // origin_x 10, dx is 18; a rect at x 5 drawn at scale 2 lands at 10 + 36 = 46, the same as (5
    // + 18) * 2.
    const float dx = shape.attribute("step_x").as_float() * index + origin.x;
    const float dy = shape.attribute("step_y").as_float() * index + origin.y;
    // A length of the description at the picture's scale.
    const auto at = [&shape, scale](const char* name, float fallback = 0.0f) {
        // The fallback is scaled as well, so callers pass it in description units.
        return shape.attribute(name).as_float(fallback) * scale;
    };
    // Alpha 0, so a shape without an outline attribute gets a fully transparent one.
    Argb outline = 0;
    Colour(shape, "outline", outline);
    const float thickness = at("thickness");
    if (kind == "rect")
    {
        canvas.Rect(at("x") + dx * scale, at("y") + dy * scale, at("w"), at("h"), at("radius"), FillOf(shape), outline,
                    thickness);
    }
    else if (kind == "ellipse")
    {
        // Read unscaled because at() scales it when it serves as the fallback: r 6 at scale 0.5
        // gives radii of 3, where reading it through at() would give 1.5. An rx or ry of its own
        // wins over r.
        const float r = shape.attribute("r").as_float();
        canvas.Ellipse(at("cx") + dx * scale, at("cy") + dy * scale, at("rx", r), at("ry", r), FillOf(shape), outline,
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
            // Pairs are split at white space, so "10,20" is one point, while "10, 20" breaks into
            // two pieces that both fail to parse and are dropped without a message.
            if (std::sscanf(pair.c_str(), "%f,%f", &p.x, &p.y) == 2)
                points.push_back(Point{(p.x + dx) * scale, (p.y + dy) * scale});
        }
        // Counted after unreadable pairs are dropped. Just this polygon is left out; the picture's
        // other shapes are still drawn.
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
        canvas.Line(Point{at("x1") + dx * scale, at("y1") + dy * scale}, Point{at("x2") + dx * scale, at("y2") + dy * scale},
                    at("thickness", 1.0f), color);
    }
    else if (kind == "text")
    {
        Argb color = 0xFF000000;
        Colour(shape, "color", color);
        // Digits 0 keeps the number unpadded in drawn text, even when the file name pads it.
        canvas.Text(at("x") + dx * scale, at("y") + dy * scale, at("scale", 1.0f),
                    FrameText(shape.attribute("text").as_string(), frame, 0), color);
    }
    else
    {
        // A mistyped element name ends here; the picture is still written without that shape.
        std::fprintf(stderr, "ERROR: pictures: unknown shape <%s>\n", kind.c_str());
        ++g_Errors;
    }
    (void)digits;
}
// Overrides a FigureStyle default when the attribute is there, so a figure needs to name just the
// colours that differ.
void ReadColour(const pugi::xml_node& node, const char* name, Argb& out)
{
    if (node.attribute(name))
        Colour(node, name, out);
}

// Returns how many files were written. A bad size or a missing folder gives 0 for the whole
// figure, while a bad set or a failed write costs just that set or frame.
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
        // These numbers name the files; the position in the list sets the phase. "3,5" writes
        // 3.png at phase 0 and 5.png at phase 0.5. Without the attribute there is a single frame,
        // 1.
        std::istringstream list(set.attribute("frames").as_string("1"));
        for (std::string piece; std::getline(list, piece, ',');)
            frames.push_back(std::atoi(piece.c_str()));
        // The presence of the attribute counts, not its value: direction="0" also gives one view
        // in a folder without a suffix.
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
                // Divided by the number of frames, not by one less, so four frames take 0, 0.25,
                // 0.5 and 0.75. Phase 1 is left out because in a cycle it would repeat phase 0.
                const float phase = static_cast<float>(i) / static_cast<float>(frames.size());
                DrawFigure(canvas, width, height, style, pose, direction, phase);
                const std::string file = output + "/" + folder + "/" + sub + "/" + std::to_string(frames[i]) + ".png";
                if (!WriteImage(file, image))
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
// The colour of an object's dot on a sketch, by its kind.
Argb SketchColour(const std::string& type)
{
    // The first matching prefix wins, but no prefix here begins another, so their order makes no
    // difference. Alpha 0xC0 keeps the marks slightly see-through.
    static const std::pair<const char*, Argb> KINDS[] = {
        {"resource_food", 0xC0D9534F}, {"resource_wood", 0xC08B5A2B}, {"resource_stone", 0xC08A8D91},
        {"resource_iron", 0xC05B6770}, {"resource_gold", 0xC0E8B923}, {"obstacle_", 0xC0505860},
        {"building_", 0xC03A6EA5},
    };
    // rfind from position 0 can match just at the start: "resource_food_2" counts as food, while
    // "big_resource_food" gets the colour at the end.
    for (const auto& [prefix, colour] : KINDS)
        if (type.rfind(prefix, 0) == 0)
            return colour;
    return 0xC07A4FA0;
}

// Goes over the level twice: first to collect the points and the extent, then to draw through map.
// Roads come first, then objects, then the house and finish, so later marks lie on top. Returns 1
// for a written sketch and 0 for a failure.
int WriteSketch(const pugi::xml_node& sketch, const std::filesystem::path& base, const std::string& output)
{
    const int width = sketch.attribute("width").as_int(400);
    const int height = sketch.attribute("height").as_int(280);
    const std::string path = sketch.attribute("path").as_string();
    const std::filesystem::path levelFile = base / sketch.attribute("level").as_string();
    pugi::xml_document level;
    // Loading comes last in this test, so a bad size or an empty path is refused without reading
    // the level.
    if (width <= 0 || height <= 0 || width > 2048 || height > 2048 || path.empty() ||
        !level.load_file(levelFile.c_str()))
    {
        std::fprintf(stderr, "ERROR: pictures: bad sketch \"%s\" of %s\n", path.c_str(), levelFile.c_str());
        ++g_Errors;
        return 0;
    }
    const pugi::xml_node points = level.child("points");
    const pugi::xml_node objects = level.child("objects");
    std::map<int, Point> at;
    // The limits start inverted, so the first position passed to extend replaces all four.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    auto extend = [&](Point p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    };
    for (const pugi::xml_node& point : points.children("point"))
    {
        const Point p{point.attribute("x").as_float(), point.attribute("y").as_float()};
        // With a repeated id the later point replaces the earlier one, though both widen the
        // extent.
        at[point.attribute("id").as_int()] = p;
        extend(p);
    }
    // Objects count towards the extent too, so one standing away from the roads still fits on the
    // paper.
    for (const pugi::xml_node& object : objects.children("object"))
        extend(Point{object.attribute("x").as_float(), object.attribute("y").as_float()});
    if (at.empty())
    {
        std::fprintf(stderr, "ERROR: pictures: sketch \"%s\": %s has no points\n", path.c_str(), levelFile.c_str());
        ++g_Errors;
        return 0;
    }
    // The level fitted into the paper, keeping its proportions.
    const float margin = 28.0f;
    // The smaller ratio fits both directions. For a 400 x 280 sketch of a level 1000 x 500, 344 /
    // 1000 = 0.344 is below 224 / 500 = 0.448, so the map becomes 344 x 172. The minimum of 1.0f
    // avoids a division by zero when all positions share an x or a y.
    const float scale = std::min((width - 2 * margin) / std::max(right - left, 1.0f),
                                 (height - 2 * margin) / std::max(bottom - top, 1.0f));
    // Centres the scaled level and cancels its own origin. In the same example with left at 100,
    // ox is 28 - 34.4 = -6.4, and the leftmost position lands at x = 28.
    const float ox = (width - (right - left) * scale) / 2 - left * scale;
    const float oy = (height - (bottom - top) * scale) / 2 - top * scale;
    auto map = [&](Point p) { return Point{ox + p.x * scale, oy + p.y * scale}; };

    Image image(width, height);
    Canvas canvas(image);
    canvas.Rect(0, 0, static_cast<float>(width), static_cast<float>(height), 0, Paint{0xFFEADCB6, 0xFFD9C89C, true}, 0, 0);
    for (const pugi::xml_node& point : points.children("point"))
    {
        const int id = point.attribute("id").as_int();
        for (const pugi::xml_node& next : point.child("neighbours").children("neighbour"))
        {
            // An id that names no point is passed over. A link is drawn from its lower id, so a
            // road listed at both ends is not painted twice; in this translucent colour a second
            // stroke would come out darker.
            const auto other = at.find(next.attribute("id").as_int());
            if (other != at.end() && other->first > id)
                canvas.Line(map(at[id]), map(other->second), 5.0f, 0xA08E7447);
        }
    }
    for (const pugi::xml_node& object : objects.children("object"))
    {
        const Point p = map(Point{object.attribute("x").as_float(), object.attribute("y").as_float()});
        const std::string type = object.attribute("type").as_string();
        const Argb colour = SketchColour(type);
        // Sizes here are in pixels of the sketch, not of the level, so marks stay equally large
        // however far the level is scaled down.
        if (type.rfind("building_", 0) == 0)
            canvas.Rect(p.x - 8, p.y - 8, 16, 16, 3, Paint{colour, colour, false}, 0xC01E2630, 1.5f);
        else
            canvas.Ellipse(p.x, p.y, 8, 8, Paint{colour, colour, false}, 0, 0);
    }
    // The house test comes first, so a point whose initS holds both names gets just the house.
    for (const pugi::xml_node& point : points.children("point"))
    {
        const std::string init = point.attribute("initS").as_string();
        // The first pass stored every point's id, so this lookup finds an entry and adds none.
        const Point p = map(at[point.attribute("id").as_int()]);
        if (init.find("SetHousePoint") != std::string::npos)
            canvas.Polygon({{p.x - 9, p.y}, {p.x, p.y - 10}, {p.x + 9, p.y}, {p.x + 9, p.y + 9}, {p.x - 9, p.y + 9}},
                           Paint{0xC0A0463A, 0xC0A0463A, false}, 0xC01E2630, 1.5f);
        else if (init.find("SetFinishPoint") != std::string::npos)
            canvas.Polygon({{p.x - 7, p.y + 7}, {p.x + 7, p.y + 7}, {p.x, p.y - 7}}, Paint{0xC0E8B923, 0xC0E8B923, false},
                           0xC01E2630, 1.5f);
    }
    const std::string file = output + "/" + path;
    if (!WriteImage(file, image))
    {
        std::fprintf(stderr, "ERROR: pictures: cannot write %s\n", file.c_str());
        ++g_Errors;
        return 0;
    }
    return 1;
}
} // namespace

// Returns 2 for a wrong number of arguments, 1 for an unreadable description or any counted
// problem, and 0 otherwise.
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
        // A missing, zero or negative value still gives one frame.
        const int frames = std::max(1, picture.attribute("frames").as_int(1));
        const int first = picture.attribute("first").as_int(1);
        const int digits = picture.attribute("digits").as_int(0);
        const Point origin{picture.attribute("origin_x").as_float(), picture.attribute("origin_y").as_float()};
        // The picture itself, then its copies at other sizes.
        struct SOutput
        {
            std::string path;
            float scale;
        };
        // The picture itself is the first output at scale 1, so it and its copies take the same
        // path below.
        std::vector<SOutput> outputs{{path, 1.0f}};
        for (const pugi::xml_node& copy : picture.children("copy"))
        {
            const float scale = copy.attribute("scale").as_float();
            const std::string copyPath = copy.attribute("path").as_string();
            // The negated range also refuses a NaN; a missing scale reads as 0 and is refused too.
            // Just this copy is dropped, not the picture.
            if (!(scale > 0.0f && scale <= 16.0f) || copyPath.empty())
            {
                std::fprintf(stderr, "ERROR: pictures: bad copy \"%s\" of %s\n", copyPath.c_str(), path.c_str());
                ++g_Errors;
                continue;
            }
            outputs.push_back({copyPath, scale});
        }
        for (const SOutput& out : outputs)
        {
            // Rounded to the nearest pixel, halves upwards: a width of 33 at scale 0.5 gives 17.
            // The lower limit keeps a very small copy at one pixel instead of an empty image.
            const int outWidth = std::max(1, static_cast<int>(std::lround(width * out.scale)));
            const int outHeight = std::max(1, static_cast<int>(std::lround(height * out.scale)));
            for (int index = 0; index < frames; ++index)
            {
                Image image(outWidth, outHeight);
                Canvas canvas(image);
                canvas.SetAntialias(picture.attribute("antialias").as_bool(true));
                // A copy element describes an output, so it must not reach DrawShape, which would
                // count it as an unknown shape. Shapes are drawn in document order, later ones
                // over earlier ones.
                for (const pugi::xml_node& shape : picture.children())
                    if (shape.type() == pugi::node_element && std::string(shape.name()) != "copy")
                        DrawShape(canvas, shape, index, first + index, digits, origin, out.scale);
                const std::string file = output + "/" + FrameText(out.path, first + index, digits);
                // Unlike in figures and sketches, a failed write here ends the run at once: later
                // pictures and all figures and sketches are left out, and no total is printed.
                if (!WriteImage(file, image))
                {
                    std::fprintf(stderr, "ERROR: pictures: cannot write %s\n", file.c_str());
                    return 1;
                }
                ++written;
            }
        }
    }
    for (const pugi::xml_node& figure : document.first_child().children("figure"))
        written += WriteFigure(figure, output);
    // A description named without a folder gives an empty base, and level paths then start from
    // the working directory.
    const std::filesystem::path base = std::filesystem::path(argv[1]).parent_path();
    for (const pugi::xml_node& sketch : document.first_child().children("sketch"))
        written += WriteSketch(sketch, base, output);
    std::printf("pictures: %d files written\n", written);
    return g_Errors == 0 ? 0 : 1;
}

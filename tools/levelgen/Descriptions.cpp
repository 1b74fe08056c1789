/*
 * Turns generated levels into XML nodes made of simple shapes, appended to a parent node that the
 * caller owns. Level data has its origin in the middle of the screen, so the background code
 * shifts it by the centre constants, while the sketch only names a path file and the collectible
 * is laid out directly in its own 120 x 120 pixels. Shapes are appended from back to front, ground
 * before scenery before roads, so the order of the calls is part of the picture. The path
 * functions give the same strings to these nodes and to other callers.
 */
#include "Descriptions.h"

#include <cmath>
#include <sstream>
#include <string>

namespace
{
// The objects layer's origin lies in the middle of the 1024 x 768 design screen; the background
// is 1366 wide, 171 more on either side.
constexpr float CENTRE_X = 512.0f;
// With both constants a level point at 0, 0 lands on 512, 384. The wide background's left edge at
// -683 becomes -171, which is why its ground rectangle starts there.
constexpr float CENTRE_Y = 384.0f;

// Keeps one decimal so that the XML stays short: 12.34 becomes "12.3" and 512.0 becomes "512".
std::string Number(float value)
{
    std::ostringstream text;
    text << std::round(value * 10.0f) / 10.0f;
    return text.str();
}

// The returned node is a light handle into the document, so attributes set through the caller's
// copy still end up in the picture.
pugi::xml_node Shape(pugi::xml_node& picture, const char* kind)
{
    return picture.append_child(kind);
}

// This appends and does not replace: setting the same name twice would leave two attributes. The
// text is copied by pugixml, so the temporary string may go away.
void Set(pugi::xml_node& node, const char* name, float value)
{
    node.append_attribute(name) = Number(value).c_str();
}

// Takes level coordinates and shifts them itself; callers must not add the centre first.
void Line(pugi::xml_node& picture, float x1, float y1, float x2, float y2, float thickness, const char* colour)
{
    pugi::xml_node line = Shape(picture, "line");
    Set(line, "x1", x1 + CENTRE_X);
    Set(line, "y1", y1 + CENTRE_Y);
    Set(line, "x2", x2 + CENTRE_X);
    Set(line, "y2", y2 + CENTRE_Y);
    Set(line, "thickness", thickness);
    line.append_attribute("color") = colour;
}

// A template's scenery shape, moved into the picture (and mirrored with the level).
void Scenery(pugi::xml_node& picture, const SShape& shape, bool mirror)
{
    pugi::xml_node node = Shape(picture, shape.kind.c_str());
    // Reads from the template's own map and not from the node, so the width of a rectangle is at
    // hand when its x is handled, whatever the order. A missing attribute counts as 0, and text
    // that is no number makes stof throw.
    auto get = [&](const char* name) {
        const auto found = shape.attributes.find(name);
        return found == shape.attributes.end() ? 0.0f : std::stof(found->second);
    };
    // Mirroring negates x around the middle of the level. A rectangle's x is its left edge, so its
    // width counts too: x = 100, w = 50 becomes -150, then 362 in the picture. Sizes and colours
    // pass through unchanged.
    const float sign = mirror ? -1.0f : 1.0f;
    for (const auto& [name, value] : shape.attributes)
    {
        if (name == "cx")
            Set(node, "cx", sign * get("cx") + CENTRE_X);
        else if (name == "cy")
            Set(node, "cy", get("cy") + CENTRE_Y);
        else if (name == "x" && shape.kind == "rect")
            Set(node, "x", (mirror ? -(get("x") + get("w")) : get("x")) + CENTRE_X);
        else if (name == "y" && shape.kind == "rect")
            Set(node, "y", get("y") + CENTRE_Y);
        else if (name == "points")
        {
            // The points are pairs like "10,20" parted by blanks. Mirrored, that one becomes -10 +
            // 512 = 502 and 20 + 384 = 404; a piece without a comma is dropped.
            std::istringstream pairs(value);
            std::string moved;
            for (std::string pair; pairs >> pair;)
            {
                const size_t comma = pair.find(',');
                if (comma == std::string::npos)
                    continue;
                const float x = sign * std::stof(pair.substr(0, comma)) + CENTRE_X;
                const float y = std::stof(pair.substr(comma + 1)) + CENTRE_Y;
                moved += (moved.empty() ? "" : " ") + Number(x) + "," + Number(y);
            }
            node.append_attribute("points") = moved.c_str();
        }
        else
            node.append_attribute(name.c_str()) = value.c_str();
    }
}

// Both directions are compared because the lists keep a road as the template wrote it, while the
// drawing below goes from the lower id to the higher.
bool Listed(const std::vector<std::pair<int, int>>& roads, int a, int b)
{
    for (const auto& [p, q] : roads)
        if ((p == a && q == b) || (p == b && q == a))
            return true;
    return false;
}
} // namespace

std::string CollectiblePath(int number, bool bonus)
{
    return std::string(bonus ? "images/gv/collectibles/gv/" : "images/gv/collectibles/rk/") + std::to_string(number) + ".png";
}

std::string SketchPath(int number, bool bonus)
{
    return bonus ? "images/gv/level_preloader/" + std::to_string(number) + ".png"
                 : "images/level_preloader/sketches/" + std::to_string(number) + ".png";
}

// The level's spec and shape pointers are both read here and must be set.
void DescribeBackground(pugi::xml_node& pictures, const SLevel& level)
{
    const bool day = level.spec->skin == "day";
    pugi::xml_node picture = pictures.append_child("picture");
    picture.append_attribute("path") =
        (std::string(level.spec->bonus ? "images/levels_gv/" : "images/levels/") + std::to_string(level.spec->number) +
         "/background.png")
            .c_str();
    picture.append_attribute("width") = 1366;
    picture.append_attribute("height") = 768;
    picture.append_attribute("origin_x") = 171;
    pugi::xml_node ground = Shape(picture, "rect");
    Set(ground, "x", -171.0f);
    Set(ground, "y", 0.0f);
    Set(ground, "w", 1366.0f);
    Set(ground, "h", 768.0f);
    ground.append_attribute("fill") = day ? "0xFF6AAE58" : "0xFF2E5A2A";
    ground.append_attribute("fill2") = day ? "0xFF4E8C40" : "0xFF3E6E34";
    for (const SShape& shape : level.shape->scenery)
        Scenery(picture, shape, level.spec->mirror);

    const char* edge = day ? "0xFF8E7447" : "0xFF6E5A3A";
    const char* path = day ? "path" : "0xFF8E7447";
    const char* fast = day ? "0xFFE2CE96" : "0xFFB09660";
    // Each road stands in the neighbour lists of both its ends. Drawing it only towards the higher
    // id gives it once: road 3-5 is drawn at point 3 and skipped at point 5. Ids double as indexes
    // into the points.
    auto roads = [&](auto&& draw) {
        for (const SLevelPoint& point : level.points)
            for (int next : point.neighbours)
                if (next > point.id)
                    draw(point, level.points[static_cast<size_t>(next)]);
    };
    // The edges of the roads first, then the roads over them, then the points' round places.
    roads([&](const SLevelPoint& a, const SLevelPoint& b) {
        // The edge is 30 wide and the road over it 22, which leaves a rim of 4 on each side.
        // Gorges and ladders have no roadbed and get none.
        if (!Listed(level.gorges, a.id, b.id) && !Listed(level.ladders, a.id, b.id))
            Line(picture, a.x, a.y, b.x, b.y, 30.0f, edge);
    });
    roads([&](const SLevelPoint& a, const SLevelPoint& b) {
        if (Listed(level.gorges, a.id, b.id))
        {
            // The funicular's cable over the gorge.
            Line(picture, a.x, a.y - 40.0f, b.x, b.y - 40.0f, 3.0f, "0xFF1E2630");
            return;
        }
        if (Listed(level.ladders, a.id, b.id))
        {
            // Two rails and their rungs.
            const float dx = b.x - a.x, dy = b.y - a.y;
            // At least 1, so that two points in the same place don't divide by zero.
            const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
            // The unit normal of the ladder times 12, which sets the rails 24 apart whatever way
            // the ladder leans.
            const float nx = -dy / length * 12.0f, ny = dx / length * 12.0f;
            Line(picture, a.x + nx, a.y + ny, b.x + nx, b.y + ny, 5.0f, "wood");
            Line(picture, a.x - nx, a.y - ny, b.x - nx, b.y - ny, 5.0f, "wood");
            // A ladder 100 long gives 5 parts and so 4 rungs, the ends staying free. The minimum
            // of 2 leaves one rung in the middle of a very short one.
            const int rungs = std::max(2, static_cast<int>(length / 18.0f));
            for (int i = 1; i < rungs; ++i)
            {
                const float t = static_cast<float>(i) / static_cast<float>(rungs);
                const float x = a.x + dx * t, y = a.y + dy * t;
                Line(picture, x + nx, y + ny, x - nx, y - ny, 4.0f, "wood");
            }
            return;
        }
        Line(picture, a.x, a.y, b.x, b.y, 22.0f, Listed(level.jumps, a.id, b.id) ? fast : path);
    });
    // A circle 28 across hides the joints where roads 22 wide meet at an angle.
    for (const SLevelPoint& point : level.points)
    {
        pugi::xml_node place = Shape(picture, "ellipse");
        Set(place, "cx", point.x + CENTRE_X);
        Set(place, "cy", point.y + CENTRE_Y);
        Set(place, "r", 14.0f);
        place.append_attribute("fill") = path;
    }
}

void DescribeSketch(pugi::xml_node& pictures, int number, bool bonus, const std::string& pathFile)
{
    pugi::xml_node sketch = pictures.append_child("sketch");
    sketch.append_attribute("path") = SketchPath(number, bonus).c_str();
    sketch.append_attribute("level") = pathFile.c_str();
    sketch.append_attribute("width") = 400;
    sketch.append_attribute("height") = 280;
}

// Number picks the colours and the pose by remainders, so it must not be negative. Level 7 takes
// the third sky and the first body, sits upright, and its tail ends at y = 76.
void DescribeCollectible(pugi::xml_node& pictures, int number, bool bonus)
{
    // A small framed painting: a cat on the main chapter's levels, a star on the bonus chapter's,
    // its colours running round the colour wheel with the level's number.
    static const char* const SKIES[] = {"0xFF9AC8E8", "0xFFF2C48A", "0xFFB8A0D8", "0xFF9ED8B0", "0xFFE8A0A8"};
    static const char* const BODIES[] = {"0xFF3A3A40", "0xFFD08A3A", "0xFFE8E0D0", "0xFF8A6A4A", "0xFF6A6A70",
                                         "0xFFB0602A", "0xFF2A2A2E"};
    pugi::xml_node picture = pictures.append_child("picture");
    picture.append_attribute("path") = CollectiblePath(number, bonus).c_str();
    picture.append_attribute("width") = 120;
    picture.append_attribute("height") = 120;
    pugi::xml_node frame = Shape(picture, "rect");
    frame.append_attribute("x") = 4;
    frame.append_attribute("y") = 4;
    frame.append_attribute("w") = 112;
    frame.append_attribute("h") = 112;
    frame.append_attribute("radius") = 6;
    frame.append_attribute("fill") = "wood";
    frame.append_attribute("fill2") = "0xFF6E4620";
    frame.append_attribute("outline") = "outline";
    frame.append_attribute("thickness") = 3;
    pugi::xml_node sky = Shape(picture, "rect");
    sky.append_attribute("x") = 16;
    sky.append_attribute("y") = 16;
    sky.append_attribute("w") = 88;
    sky.append_attribute("h") = 88;
    sky.append_attribute("fill") = SKIES[number % 5];
    sky.append_attribute("fill2") = "0xFFF2E6C9";
    pugi::xml_node hill = Shape(picture, "ellipse");
    hill.append_attribute("cx") = 60;
    hill.append_attribute("cy") = 112;
    hill.append_attribute("rx") = 60;
    hill.append_attribute("ry") = 26;
    hill.append_attribute("fill") = "grass";
    if (bonus)
    {
        // A five-pointed star.
        std::string points;
        for (int i = 0; i < 10; ++i)
        {
            // Starts at the top, a quarter turn back from the x axis, and goes on by a tenth of a
            // turn; outer and inner corners alternate. The last term turns the whole star a little
            // more with each level.
            const float angle = -1.5708f + static_cast<float>(i) * 0.6283f + static_cast<float>(number) * 0.05f;
            const float radius = i % 2 == 0 ? 30.0f : 13.0f;
            points += (i ? " " : "") + Number(60.0f + radius * std::cos(angle)) + "," + Number(56.0f + radius * std::sin(angle));
        }
        pugi::xml_node star = Shape(picture, "polygon");
        star.append_attribute("points") = points.c_str();
        star.append_attribute("fill") = "gold";
        // Two colours further on than the sky, so the star never fades into the same one.
        star.append_attribute("fill2") = SKIES[(number + 2) % 5];
        star.append_attribute("outline") = "outline";
        star.append_attribute("thickness") = 2;
        return;
    }
    const char* body = BODIES[number % 7];
    // Gives -6, 0 or 6. The head takes one and a half times as much, so at 6 the body is centred
    // on 66 and the head on 69.
    const float lean = static_cast<float>(number % 3 - 1) * 6.0f;
    pugi::xml_node cat = Shape(picture, "ellipse");
    Set(cat, "cx", 60.0f + lean);
    Set(cat, "cy", 78.0f);
    Set(cat, "rx", 22.0f);
    Set(cat, "ry", 18.0f);
    cat.append_attribute("fill") = body;
    cat.append_attribute("outline") = "outline";
    cat.append_attribute("thickness") = 2;
    pugi::xml_node head = Shape(picture, "ellipse");
    Set(head, "cx", 60.0f + lean * 1.5f);
    Set(head, "cy", 50.0f);
    Set(head, "r", 14.0f);
    head.append_attribute("fill") = body;
    head.append_attribute("outline") = "outline";
    head.append_attribute("thickness") = 2;
    for (float side : {-1.0f, 1.0f})
    {
        const float x = 60.0f + lean * 1.5f + side * 8.0f;
        pugi::xml_node ear = Shape(picture, "polygon");
        // The tip is moved outwards by 4: for an upright cat the left ear runs from 46 to 58 at
        // its base with the tip at 48.
        ear.append_attribute("points") = (Number(x - 6.0f) + ",44 " + Number(x + side * 4.0f) + ",30 " + Number(x + 6.0f) + ",44").c_str();
        ear.append_attribute("fill") = body;
        ear.append_attribute("outline") = "outline";
        ear.append_attribute("thickness") = 2;
        pugi::xml_node eye = Shape(picture, "ellipse");
        Set(eye, "cx", 60.0f + lean * 1.5f + side * 5.0f);
        Set(eye, "cy", 49.0f);
        Set(eye, "r", 2.5f);
        eye.append_attribute("fill") = "gold";
    }
    pugi::xml_node tail = Shape(picture, "line");
    Set(tail, "x1", 80.0f + lean);
    Set(tail, "y1", 86.0f);
    Set(tail, "x2", 96.0f + lean);
    Set(tail, "y2", 64.0f + static_cast<float>(number % 4) * 4.0f);
    tail.append_attribute("thickness") = 6;
    tail.append_attribute("color") = body;
}

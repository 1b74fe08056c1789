/*
 * Draws a small figure from simple shapes for a given style, pose, direction and animation phase.
 * DrawFigure turns the direction into a Frame, works out where the hands and the tool go, then
 * calls the part functions from back to front, since later shapes cover earlier ones. Sizes are in
 * figure units, 104 to the canvas height, measured from the centre line and the soles with
 * negative y upwards; Frame converts them to pixels. The bat pose has its own drawing and skips
 * the rest.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
constexpr float PI = 3.14159265358979f;

Paint Flat(Argb colour)
{
    Paint paint;
    paint.top = colour;
    paint.bottom = colour;
    return paint;
}

Paint Gradient(Argb top, Argb bottom)
{
    Paint paint;
    paint.top = top;
    paint.bottom = bottom;
    paint.gradient = true;
    return paint;
}

// Where the parts of a figure go, in canvas pixels.
struct Frame
{
    float s = 1.0f;      // pixels per figure unit (the canvas is 104 units high)
    float cx = 0.0f;     // the centre line
    float ground = 0.0f; // the soles
    float side = 0.0f;   // -1 facing left .. 1 facing right
    float front = 0.0f;  // -1 facing away .. 1 facing the viewer

    // Canvas y grows downwards, so points above the soles have a negative y. On a canvas 100 wide
    // and 208 high, s is 2, cx 50 and ground 204, so At(6, -20) is (62, 164).
    Point At(float x, float y) const { return Point{cx + x * s, ground + y * s}; }
};

void DrawLegs(Canvas& canvas, const Frame& f, const FigureStyle& style, float swing)
{
    for (int leg = -1; leg <= 1; leg += 2)
    {
        // The legs move up and down in opposition rather than bending. With a swing of 3 the tops
        // lie at -17 and -23, both still above the body's lower edge at -16, so the body drawn
        // later hides them. A larger swing could open a gap.
        const float lift = static_cast<float>(leg) * swing;
        const Point top = f.At(static_cast<float>(leg) * 6.0f + f.side * 2.0f, -20.0f + lift);
        canvas.Rect(top.x - 4.0f * f.s, top.y, 8.0f * f.s, 18.0f * f.s, 3.0f * f.s, Flat(style.legs), style.outline,
                    1.5f * f.s);
    }
}

void DrawBody(Canvas& canvas, const Frame& f, const FigureStyle& style, float lean)
{
    // The body reaches from -56 down to -16, overlapping the legs below and the head above.
    const Point top = f.At(-15.0f + lean, -56.0f);
    canvas.Rect(top.x, top.y, 30.0f * f.s, 40.0f * f.s, 9.0f * f.s, Gradient(style.body, style.body2), style.outline,
                2.5f * f.s);
    if (style.hood)
    {
        // The cloak's hem, wider at the bottom.
        const std::vector<Point> hem = {f.At(-17.0f + lean, -26.0f), f.At(17.0f + lean, -26.0f),
                                        f.At(20.0f + lean, -16.0f), f.At(-20.0f + lean, -16.0f)};
        canvas.Polygon(hem, Flat(style.body2), style.outline, 2.0f * f.s);
    }
}

void DrawHead(Canvas& canvas, const Frame& f, const FigureStyle& style, float lean, float bob)
{
    // A positive bob lowers the head. At rest it spans -78 to -54 and covers the top 2 units of
    // the body, so it has to be drawn after it.
    const Point head = f.At(f.side * 3.0f + lean, -66.0f + bob);
    const float r = 12.0f * f.s;
    canvas.Ellipse(head.x, head.y, r, r, Flat(style.skin), style.outline, 2.5f * f.s);
    // True for the three directions that face away, where front is about -0.7 or -1. The margin
    // keeps the sideways views, with front near 0, on the side that shows a face.
    if (f.front < -0.3f)
    {
        // Seen from behind: the hair covers the head.
        canvas.Ellipse(head.x, head.y, r * 0.85f, r * 0.85f, Flat(style.hair), 0, 0.0f);
    }
    else
    {
        // The eyes look where the figure faces.
        const float spread = 4.5f * (1.0f - std::fabs(f.side) * 0.6f);
        // Turning shifts both eyes towards the facing side and brings them closer together: 4.5
        // units either side of the middle when facing the viewer, but 1.8 around an offset of 5 in
        // profile.
        const float look = f.side * 5.0f;
        for (int eye = -1; eye <= 1; eye += 2)
        {
            const float x = look + static_cast<float>(eye) * spread;
            // Only a full profile passes 0.9; the diagonals reach about 0.71 and keep both eyes.
            // Facing right, the left eye is dropped and the other sits at 5 + 1.8 = 6.8.
            if (std::fabs(f.side) > 0.9f && eye * f.side < 0.0f)
                continue; // in profile the far eye is hidden
            canvas.Ellipse(head.x + x * f.s, head.y - 1.0f * f.s, 1.8f * f.s, 2.2f * f.s, Flat(style.outline), 0, 0.0f);
        }
        // Hair on top.
        canvas.Ellipse(head.x - f.side * 2.0f * f.s, head.y - 8.0f * f.s, r * 0.8f, r * 0.35f, Flat(style.hair), 0, 0.0f);
    }
    if (style.hood)
    {
        // Drawn last, over the hair. The tip leans away from the facing side, and the lower edge
        // stays above the head's centre so that most of the face remains visible.
        const std::vector<Point> hood = {Point{head.x - r * 1.1f, head.y - r * 0.2f},
                                         Point{head.x - f.side * 4.0f * f.s, head.y - r * 2.1f},
                                         Point{head.x + r * 1.1f, head.y - r * 0.2f}};
        canvas.Polygon(hood, Flat(style.body2), style.outline, 2.0f * f.s);
    }
}

void DrawArm(Canvas& canvas, const Frame& f, const FigureStyle& style, float side, Point hand, float lean)
{
    const Point shoulder = f.At(side * 13.0f + lean, -50.0f);
    // The wide line in the outline colour lies under a narrower one in the body colour, which
    // leaves an edge of 1.25 units on each side. The hand comes last and covers the line's end.
    canvas.Line(shoulder, hand, 6.0f * f.s, style.outline);
    canvas.Line(shoulder, hand, 3.5f * f.s, style.body);
    canvas.Ellipse(hand.x, hand.y, 3.5f * f.s, 3.5f * f.s, Flat(style.skin), style.outline, 1.5f * f.s);
}

// The tool held in a hand, its head at the angle (radians, 0 straight up).
void DrawTool(Canvas& canvas, const Frame& f, const FigureStyle& style, Point hand, float angle, bool glow)
{
    // Kinds other than "none" and "staff" are drawn as a pick.
    if (style.toolKind == "none")
        return;
    const float length = (style.toolKind == "staff" ? 34.0f : 26.0f) * f.s;
    // Sine for x and minus cosine for y make 0 point straight up and positive angles lean right.
    // The handle also runs 0.3 of its length past the hand on the other side.
    const Point tip{hand.x + std::sin(angle) * length, hand.y - std::cos(angle) * length};
    const Point butt{hand.x - std::sin(angle) * length * 0.3f, hand.y + std::cos(angle) * length * 0.3f};
    canvas.Line(butt, tip, 4.0f * f.s, style.tool);
    if (style.toolKind == "staff")
    {
        // A half-transparent halo, drawn before the staff's head so that the head stays clear on
        // top of it.
        if (glow)
            canvas.Ellipse(tip.x, tip.y, 11.0f * f.s, 11.0f * f.s, Flat(0x80FFF0A0), 0, 0.0f);
        canvas.Ellipse(tip.x, tip.y, 5.0f * f.s, 5.0f * f.s, Flat(style.toolHead), style.outline, 1.5f * f.s);
        return;
    }
    // A pick: a bar across the handle's end.
    const float across = angle + PI / 2.0f;
    const float half = 9.0f * f.s;
    // A flat diamond centred on the tip, 18 units across the handle and 6 along it. At angle 0 its
    // corners are 9 units left and right of the tip and 3 above and below.
    const std::vector<Point> head = {
        Point{tip.x - std::sin(across) * half, tip.y + std::cos(across) * half},
        Point{tip.x + std::sin(angle) * 3.0f * f.s, tip.y - std::cos(angle) * 3.0f * f.s},
        Point{tip.x + std::sin(across) * half, tip.y - std::cos(across) * half},
        Point{tip.x - std::sin(angle) * 3.0f * f.s, tip.y + std::cos(angle) * 3.0f * f.s},
    };
    canvas.Polygon(head, Flat(style.toolHead), style.outline, 1.5f * f.s);
}

void DrawBat(Canvas& canvas, const Frame& f, const FigureStyle& style, float phase)
{
    // One phase from 0 to 1 is one full wing beat. The upper wing point moves between -84 and -56
    // and the outer one by half as much, while the points near the body stay fixed.
    const float flap = std::sin(phase * 2.0f * PI) * 14.0f;
    const Point body = f.At(0.0f, -52.0f);
    for (int wing = -1; wing <= 1; wing += 2)
    {
        // The sign mirrors one outline for both wings. Their inner ends lie under the body
        // ellipse, which is therefore drawn afterwards.
        const float w = static_cast<float>(wing);
        const std::vector<Point> shape = {
            f.At(w * 6.0f, -56.0f),      f.At(w * 22.0f, -70.0f - flap), f.At(w * 30.0f, -58.0f - flap * 0.5f),
            f.At(w * 24.0f, -50.0f),     f.At(w * 16.0f, -46.0f),        f.At(w * 6.0f, -48.0f),
        };
        canvas.Polygon(shape, Flat(style.body2), style.outline, 2.0f * f.s);
    }
    canvas.Ellipse(body.x, body.y, 9.0f * f.s, 11.0f * f.s, Flat(style.body), style.outline, 2.0f * f.s);
    if (f.front > -0.3f)
    {
        for (int eye = -1; eye <= 1; eye += 2)
            canvas.Ellipse(body.x + (f.side * 3.0f + static_cast<float>(eye) * 3.0f) * f.s, body.y - 4.0f * f.s,
                           1.8f * f.s, 1.8f * f.s, Flat(0xFFE8404A), 0, 0.0f);
    }
}
} // namespace

// Names must match exactly, in lower case. For an unknown name pose keeps its old value, so a
// caller can set a default beforehand.
bool ParsePose(const std::string& name, Pose& pose)
{
    static const std::map<std::string, Pose> names = {
        {"idle", Pose::Idle},   {"walk", Pose::Walk},     {"carry", Pose::Carry}, {"swing", Pose::Swing},
        {"hands", Pose::Hands}, {"ladder", Pose::Ladder}, {"cast", Pose::Cast},   {"bat", Pose::Bat},
    };
    const auto found = names.find(name);
    if (found == names.end())
        return false;
    pose = found->second;
    return true;
}

void DrawFigure(Canvas& canvas, int width, int height, const FigureStyle& style, Pose pose, int direction, float phase)
{
    Frame f;
    f.s = static_cast<float>(height) / 104.0f;
    f.cx = static_cast<float>(width) / 2.0f;
    f.ground = static_cast<float>(height) - 2.0f * f.s;
    // Eight directions in steps of 45 degrees: 0 faces away, 2 right, 4 the viewer and 6 left. The
    // remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -1 becomes 7.
    const float angle = static_cast<float>(((direction % 8) + 8) % 8) * PI / 4.0f;
    f.side = std::sin(angle);
    f.front = -std::cos(angle);
    // A climber is seen from behind whatever the direction. This must come before the hands and
    // the drawing order are derived from side and front.
    if (pose == Pose::Ladder)
    {
        f.side = 0.0f;
        f.front = -1.0f;
    }
    if (pose == Pose::Bat)
    {
        DrawBat(canvas, f, style, phase);
        return;
    }

    const float cycle = std::sin(phase * 2.0f * PI);
    const bool moving = pose == Pose::Walk || pose == Pose::Carry || pose == Pose::Ladder;
    const float lean = pose == Pose::Hands ? f.side * 4.0f : 0.0f;
    // Working with the hands sinks the head by 3 to 9 units. While moving, the absolute value
    // lifts it by up to 2 units twice per cycle, once for each step.
    const float bob = pose == Pose::Hands ? 6.0f + 3.0f * cycle : (moving ? -std::fabs(cycle) * 2.0f : 0.0f);
    DrawLegs(canvas, f, style, moving ? 3.0f * cycle : 0.0f);

    // The hands: the tool hand on the side the figure faces (the right one facing the viewer).
    const float toolSide = f.side != 0.0f ? (f.side > 0.0f ? 1.0f : -1.0f) : (f.front > 0.0f ? 1.0f : -1.0f);
    // Default positions, with the hands swinging in opposition while moving. The switch below
    // replaces them only where a pose needs something else.
    Point toolHand = f.At(toolSide * 16.0f, -30.0f + (moving ? 4.0f * cycle : 0.0f));
    Point otherHand = f.At(-toolSide * 16.0f, -30.0f - (moving ? 4.0f * cycle : 0.0f));
    float toolAngle = toolSide * 0.35f;
    bool glow = false;
    switch (pose)
    {
    case Pose::Carry:
        toolHand = f.At(toolSide * 10.0f, -84.0f);
        otherHand = f.At(-toolSide * 10.0f, -84.0f);
        break;
    case Pose::Swing:
        // From raised behind the head down to the ground in front.
        toolAngle = toolSide * (-0.6f + 2.2f * std::fabs(std::sin(phase * PI)));
        // The sine rises from 0 to 1 at phase 0.5 and falls back, so a phase holds the stroke and
        // the return. The hand travels from (10, -48) to (18, -32), mirrored by side, while the
        // angle goes from -0.6 to 1.6 radians, about level.
        toolHand = f.At(toolSide * (10.0f + 8.0f * std::sin(phase * PI)), -48.0f + 16.0f * std::sin(phase * PI));
        // Both hands grip the handle.
        otherHand = toolHand;
        break;
    case Pose::Hands:
        toolHand = f.At(toolSide * 12.0f + lean, -18.0f + 4.0f * cycle);
        otherHand = f.At(-toolSide * 8.0f + lean, -18.0f - 4.0f * cycle);
        break;
    case Pose::Ladder:
        // The hands reach up in turn: at phase 0.25 one is at -72 and the other at -84. Fixed
        // sides are enough because the view never turns.
        toolHand = f.At(12.0f, -78.0f + 6.0f * cycle);
        otherHand = f.At(-12.0f, -78.0f - 6.0f * cycle);
        break;
    case Pose::Cast:
        // Only the tool hand is raised; the other keeps its default place. The glow set here shows
        // only on a staff.
        toolHand = f.At(toolSide * 14.0f, -56.0f - 4.0f * cycle);
        toolAngle = toolSide * 0.1f;
        glow = true;
        break;
    default:
        break;
    }
    // In these poses both hands are busy, so the tool is left out.
    const bool showTool = pose != Pose::Carry && pose != Pose::Ladder && pose != Pose::Hands;
    // Seen from behind, the arms and the tool are partly hidden by the body: drawn first.
    const bool behind = f.front < -0.3f;
    if (behind)
    {
        if (showTool)
            DrawTool(canvas, f, style, toolHand, toolAngle, glow);
        DrawArm(canvas, f, style, toolSide, toolHand, lean);
        DrawArm(canvas, f, style, -toolSide, otherHand, lean);
    }
    DrawBody(canvas, f, style, lean);
    DrawHead(canvas, f, style, lean, bob);
    if (pose == Pose::Carry)
    {
        // Lies across the top of the head, spanning -97 to -83, so the raised hands at -84 meet
        // its lower edge.
        const Point sack = f.At(0.0f, -90.0f);
        canvas.Ellipse(sack.x, sack.y, 16.0f * f.s, 7.0f * f.s, Gradient(0xFFC8A060, 0xFF8A6A38), style.outline, 2.0f * f.s);
    }
    if (!behind)
    {
        // The far arm goes first, then the tool, then the arm holding it, so that the hand closes
        // over the handle.
        DrawArm(canvas, f, style, -toolSide, otherHand, lean);
        if (showTool)
            DrawTool(canvas, f, style, toolHand, toolAngle, glow);
        DrawArm(canvas, f, style, toolSide, toolHand, lean);
    }
}

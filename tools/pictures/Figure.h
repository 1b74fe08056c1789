#pragma once

#include "Canvas.h"

#include <string>

// The colours and build of a person's figure.
struct FigureStyle
{
    Argb body = 0xFF9A7A4A;  // smock or cloak, top
    Argb body2 = 0xFF6E5430; // its bottom
    Argb skin = 0xFFE8C8A0;
    Argb hair = 0xFF4A3420;
    Argb legs = 0xFF3E3A36;
    Argb tool = 0xFF8B5A2B;  // handle
    Argb toolHead = 0xFF5B6770;
    Argb outline = 0xFF1E2630;
    std::string toolKind = "pick"; // "pick", "staff" or "none" (empty hands)
    bool hood = false;             // a pointed hood over the head
};

// The poses a figure is drawn in.
enum class Pose
{
    Idle,   // standing, arms down
    Walk,   // legs and arms swinging
    Carry,  // walking with a sack held over the head
    Swing,  // striking with the tool
    Hands,  // bent down, working with the hands
    Ladder, // climbing, seen from behind
    Cast,   // the tool raised high, a glow at its head
    Bat     // a bat with flapping wings
};

// The pose of a name ("idle", "walk", ...); false for an unknown name.
bool ParsePose(const std::string& name, Pose& pose);

// Draws one frame of a figure facing a direction (0 away from the viewer, along -y, then
// clockwise by 45 degrees; 4 towards the viewer) at phase 0 to 1 of its motion cycle, standing on
// the bottom centre of the canvas.
void DrawFigure(Canvas& canvas, int width, int height, const FigureStyle& style, Pose pose, int direction, float phase);

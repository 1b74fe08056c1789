#pragma once

struct SEditorPoint;

// A road of the level editor from one point to another; the roads the editor lays are stored in
// both points. A road read with its ignore flag set is kept out of the game's graph, and the
// editor writes it back so.
struct SEditorLink
{
    SEditorPoint* target = nullptr;
    bool ignore = false;
};

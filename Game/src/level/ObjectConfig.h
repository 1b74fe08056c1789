#pragma once

#include "core/Vector.h"

#include <string>
#include <utility>
#include <vector>

// The gameplay data of one kind of path object.
struct SObjectConfig
{
    // (resource or item id, count) pairs.
    using Items = std::vector<std::pair<std::string, int>>;

    // Seconds of work on the object; 0 completes the work at once.
    float take_time = 0.0f;
    // What the object gives when its work is done.
    Items gives;
    // What an order on the object costs.
    Items needs;
    // The goods a building lists as what it will give.
    Items stock;
    // The selector marks' position relative to the object.
    TVZ::Vector selection;
    // The size of the object's widget.
    TVZ::Vector size;
    // The work progress bar's position relative to the object.
    TVZ::Vector progressBar;
    // The hit rectangle relative to the object's position, used without a polygon.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // The hit outline in the object's own coordinates, and mirrored (x negated).
    std::vector<TVZ::Vector> polygon;
    std::vector<TVZ::Vector> flippedPolygon;
    // The object uses the big selector pictures.
    bool big_selector = false;
    // The object's entry for the information panel.
    std::string info;
};

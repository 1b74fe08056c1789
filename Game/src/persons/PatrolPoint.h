#pragma once

// One point of a patrol that a level script gives a guard, a mummy or a walking townsperson.
struct SPatrolPoint
{
    // The waypoint's id.
    int point = -1;
    // How long to wait there, in seconds.
    float wait = 0.0f;
    // The waypoint's position when the record was added.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The key the patrol is sorted by when it starts.
    int order = 0;
};

#pragma once

#include "persons/Performer.h"

// The master: he repairs foot traps and the funicular.
class CMaster : public CPerformer
{
public:
    // Task codes: 2 idle at home.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 2
    };

    CMaster() = default;

    // A master person (type 5), speed 150, free.
    void Init() override;
};

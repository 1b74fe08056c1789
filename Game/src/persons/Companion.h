#pragma once

#include "persons/Performer.h"

// The companion: he carries out the companion orders (fights, the guard tower, repairs, attacks).
class CCompanion : public CPerformer
{
public:
    // Task codes: 1 idle at home.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 1
    };

    CCompanion() = default;

    // A companion person (type 2), speed 150, free.
    void Init() override;
    // "person_companion_1" or "_2".
    void PlayVoice();
};

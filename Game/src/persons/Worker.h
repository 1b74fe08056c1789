#pragma once

#include "persons/Performer.h"

#include <memory>
#include <string>

struct SGameAction;

// One of the level's workers: it lives in the house point and carries out the worker orders.
class CWorker : public CPerformer
{
public:
    // Task codes: 0 out of play, 1 at home, 2-10 walking to an order, 11-13 working,
    // 14 walking home, 15 idling outside.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 1,
        TASK_GO_HOME = 14,
        TASK_IDLE_OUTSIDE = 15
    };

    CWorker() = default;

    // A worker person (type 4), speed 230, free and at home.
    void Init() override;
    // Hidden, opaque, no order, standing, free, at home.
    void Reset() override;

    // Loads a look file (the worker's widget layout); the same look again does nothing.
    void SetSkin(const std::string& path);

    // Stores the order being carried out (none: no order). Without placing the work emitter the
    // object's configuration key is noted, to be compared when the goods are delivered.
    void SetAction(const std::shared_ptr<SGameAction>& action, bool placeEmitter);
    const std::string& GetRecordedKey() const { return m_RecordedKey; }

    // A worker takes part in the level while its task code is not 0; the first one always does.
    bool IsActive() const { return m_Task != TASK_NONE; }
    // Out of play (code 0), or back in play at home (code 1) when it was out.
    void SetActive(bool active);

private:
    std::string m_RecordedKey;
};

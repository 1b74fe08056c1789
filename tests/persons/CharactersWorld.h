#pragma once

// The persons' small level with the special characters: the line of points of PersonsWorld, the
// road spots' records of guards and mummies (a fight takes a second), a level that has started
// (guards and mummies stand still before), and helpers that bring in the companion, the master,
// guards and mummies.

#include "PersonsWorld.h"

#include "objects/MummyPathObject.h"
#include "objects/PersonSpotObject.h"
#include "persons/Companion.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Mummy.h"
#include "ui/ImageWidget.h"

#include <string>

namespace persons_test
{
// The test records and those of the road spots.
inline std::string CharacterRecords()
{
    std::string records = RECORDS;
    records.insert(records.rfind("</objects>"),
                   R"(<object id="guardian" take_time="1"><size x="60" y="90"/><progress_bar x="0" y="-70"/></object>
  <object id="mummy" take_time="1"><size x="60" y="90"/><progress_bar x="0" y="-70"/></object>
)");
    return records;
}

class CharactersWorld : public PersonsWorld
{
public:
    explicit CharactersWorld(int points = 6) : PersonsWorld(points)
    {
        world.LoadObjects(CharacterRecords());
        world.Scene().SetPaused(false);
        world.Player().SetVoicesEnabled(false);
    }

    // The companion brought in by a level script on a point: standing there in his idle pose.
    CCompanion* AddCompanion(int point = 0)
    {
        return Field().GetPersons().ActivateCompanionFast(Point(point));
    }

    // The master at home on a point, hidden there unless shown.
    CMaster* AddMaster(int point = 0, bool shown = false)
    {
        auto* master = TVZ::tarvel::Create<CMaster>();
        master->SetAlwaysVisible(shown);
        master->SetHome(Point(point));
        master->PlaceAtPoint(point);
        master->SetVisible(shown);
        world.Layer().AddChild(master);
        master->SetTask(CMaster::TASK_AT_HOME);
        Field().GetPersons().SetMaster(master);
        return master;
    }

    // A guard standing on a point of the field's layer (its spot stands there too).
    CGuard* AddGuard(int point)
    {
        auto* guard = TVZ::tarvel::Create<CGuard>();
        guard->PlaceAtPoint(point);
        world.Layer().AddChild(guard);
        return guard;
    }

    CMummy* AddMummy(int point)
    {
        auto* mummy = TVZ::tarvel::Create<CMummy>();
        mummy->PlaceAtPoint(point);
        world.Layer().AddChild(mummy);
        return mummy;
    }

    int Played(const std::string& name) const
    {
        return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), name));
    }
    int Stopped(const std::string& name) const
    {
        return static_cast<int>(std::count(world.stoppedSounds.begin(), world.stoppedSounds.end(), name));
    }
};
} // namespace persons_test

#pragma once

#include "objects/buildings/BaseBuilding.h"

// The master's building ("building_master", kind 5): workers build it in one step, and its
// completion brings the master, who repairs, living in the building. A master building that
// stands built when the level starts has the master standing in front of it.
class CMasterBuilding : public CBaseBuilding
{
public:
    // Nothing while the level editor is open; else the marks, and the master of a workshop that
    // got its point on a road segment after it was read.
    void OnAddedToParent() override;
    // One level; the looks; built already, the master stands at it from the start (on a road
    // segment, once the loader has given it its point).
    void Load(const pugi::xml_node& node) override;
    // The master comes hidden (or the one of the level stays), then the presentation.
    void SetLevel(int level, bool lowering) override;
    const char* GetPictureFolder() const override { return "/buildings/master"; }

private:
    bool m_MasterAwaitsPoint = false;
};

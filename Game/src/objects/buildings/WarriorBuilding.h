#pragma once

#include "objects/buildings/BaseBuilding.h"

// The companion's building ("building_warrior", kind 3): workers build it in one step, and its
// completion brings the companion to the level, living in the building.
class CWarriorBuilding : public CBaseBuilding
{
public:
    // Nothing while the level editor is open; else the marks.
    void OnAddedToParent() override;
    // One level; the looks.
    void Load(const pugi::xml_node& node) override;
    // The companion comes (or the one of the level stays), then the presentation.
    void SetLevel(int level, bool lowering) override;
    const char* GetPictureFolder() const override { return "/buildings/warrior"; }
};

#pragma once

#include "objects/BasePathObject.h"

namespace TVZ::tarvel::ui
{
class CClipWidget;
}

// A fruit tree ("resource_food_tree") that ripens again after each harvest: ripe (idle clip),
// picked (carry clip), growing (grow clip, no orders), ripe again, any number of times.
class CFoodTreeObject : public CBasePathObject
{
public:
    static constexpr const char* CLIP_FILE = "animations/cacao.xml";

    // The idle, carry and grow clips.
    void Load(const pugi::xml_node& node) override;
    // While ripe, an order to harvest it (kind 1) for a worker; nothing while it grows.
    bool OnClick() override;
    // The needs while ripe; never covered while it grows.
    bool CheckNeeds(Items& missing, bool checkOnly) override;
    // The tree stays clickable and blocking while it is picked; the carry clip plays.
    void OnWorkStart() override;
    // The work timer; the carry clip plays at the work factor while it shows.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    bool IsBlocking() override { return !IsTaked(); }

    // The tree is ripe while its idle clip shows.
    bool IsRipe() const;
    // The carry clip ended: the tree grows.
    void OnCarryFinished();
    // The grow clip ended: the tree is ripe again.
    void OnGrowFinished();

    TVZ::tarvel::ui::CClipWidget* GetIdleClip() const { return m_IdleClip.Get(); }
    TVZ::tarvel::ui::CClipWidget* GetGrowClip() const { return m_GrowClip.Get(); }
    TVZ::tarvel::ui::CClipWidget* GetCarryClip() const { return m_CarryClip.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_IdleClip;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_GrowClip;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_CarryClip;
};

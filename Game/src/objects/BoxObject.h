#pragma once

#include "objects/BasePathObject.h"

namespace TVZ::tarvel::ui
{
class CClipWidget;
}

// A box of goods ("resource_box") a worker breaks open: its kind (0 wood, 1 stone, 2 iron,
// 3 gold, 4 rope; any other value counts as wood) chooses its clips and its record.
class CBoxObject : public CBasePathObject
{
public:
    static constexpr const char* CLIP_FILE = "animations/box.xml";
    static constexpr int KINDS = 5;

    // The kind from "box_type", the idle and carry clips; then the record of the kind.
    void Load(const pugi::xml_node& node) override;
    // The common attributes, then "box_type".
    void Save(pugi::xml_node& node) override;
    // "box_resource_" + the kind's key name.
    std::string GetConfigKey() override;
    // An order to clear it (kind 3) for a worker.
    bool OnClick() override;
    void OnHit() override;
    // The idle clip gives way to the carry clip.
    void OnWorkStart() override;
    void OnWorkComplete() override;
    // The work timer; the carry clip plays at the work factor.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    bool IsBlocking() override { return !IsTaked(); }

    // Level editor: the next or previous kind (4 follows 0 backwards), its clips made anew.
    void NextBoxType();
    void PrevBoxType();

    int GetBoxType() const { return m_BoxType; }
    // "Wood", "Stone", "Iron", "Gold", "Rope" (the clips' names) and "wood" ... "rope" (the keys).
    static const char* GetClipName(int kind);
    static const char* GetKeyName(int kind);
    TVZ::tarvel::ui::CClipWidget* GetIdleClip() const { return m_IdleClip.Get(); }
    TVZ::tarvel::ui::CClipWidget* GetCarryClip() const { return m_CarryClip.Get(); }

private:
    void MakeClips();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_IdleClip;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_CarryClip;
    int m_BoxType = 0;
};

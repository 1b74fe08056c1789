#pragma once

#include "objects/ObstacleObject.h"

#include <string>

namespace TVZ::tarvel::ui
{
class CClipWidget;
}

// An obstacle shown by two clips of one clip file: "Idle" while it waits, "Carry" while it is
// worked. The carry clip plays once at the work factor; a stretched one is also spread over the
// take time. Classes whose key has a booster variant add "_booster" to it while that booster is
// worn.
class CClipObstacleObject : public CObstacleObject
{
public:
    // The idle and carry clips from the clip file (at the class's offset, when it has one).
    void Load(const pugi::xml_node& node) override;
    // The type, plus "_booster" while the class's booster is active.
    std::string GetConfigKey() override;
    // The idle clip gives way to the carry clip.
    void OnWorkStart() override;
    void OnWorkComplete() override;
    // The work timer, then the carry clip's speed while it shows.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // The clip file ("animations/...xml").
    virtual std::string GetClipFile() const = 0;
    TVZ::tarvel::ui::CClipWidget* GetIdleClip() const { return m_IdleClip.Get(); }
    TVZ::tarvel::ui::CClipWidget* GetCarryClip() const { return m_CarryClip.Get(); }
    // The carry clip's speed for the current work.
    float GetCarrySpeed() const;

protected:
    struct SClipSetup
    {
        int orderKind;
        const char* hitSound;
        // The booster whose wearing gives the "_booster" record; null for none.
        const char* booster = nullptr;
        // The carry clip is spread over the take time.
        bool stretched = false;
        // Configuration floats that move both clips; null for none.
        const char* offsetX = nullptr;
        const char* offsetY = nullptr;
    };
    explicit CClipObstacleObject(const SClipSetup& setup);

    // "animations/<name>_<skin>.xml".
    std::string SkinClip(const char* name) const;

private:
    SClipSetup m_Setup;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_IdleClip;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CClipWidget> m_CarryClip;
};

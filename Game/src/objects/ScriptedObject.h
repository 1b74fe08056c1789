#pragma once

#include "objects/BasePathObject.h"
#include "ui/ImageWidget.h"

#include <string>

// A spot whose whole behaviour comes from its scripts (its click text may, for example, ask the
// order queue for an order). It bars the road until it is taken or a script clears its obstacle
// flag; in the level editor a placeholder picture shows where it is.
class CScriptedObject : public CBasePathObject
{
public:
    // The obstacle flag set; the placeholder picture in the level editor; the container catches
    // the pointer.
    void Load(const pugi::xml_node& node) override;
    // Plays the hit sound (no sound unless one was set).
    void OnHit() override;
    // While the obstacle flag is set and it is not taken.
    bool IsBlocking() override { return m_Obstacle && !IsTaked(); }

    virtual bool IsObstacle() const { return m_Obstacle; }
    virtual void SetObstacle(bool obstacle) { m_Obstacle = obstacle; }
    virtual const std::string& GetHitSound() const { return m_HitSound; }
    virtual void SetHitSound(const std::string& name) { m_HitSound = name; }

    TVZ::tarvel::ui::CImageWidget* GetEditorPicture() const { return m_EditorPicture.Get(); }

protected:
    void RunBoundScript(TVZ::CLuaManager& lua, const std::string& text) override;

private:
    bool m_Obstacle = false;
    std::string m_HitSound = "game_hit_repair";
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_EditorPicture;
};

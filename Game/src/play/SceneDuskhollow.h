#pragma once

#include "level/Field.h"
#include "ui/BaseWidget.h"

class CGameActionManager;

// The in-game scene: it plays one level and is the hub through which path objects, persons,
// windows and scripts reach the level field and the level's managers.
class CSceneDuskhollow : public TVZ::tarvel::ui::CBaseWidget
{
public:
    CSceneDuskhollow() = default;
    // Leaves the current-scene pointer unless this scene handed over to a successor.
    ~CSceneDuskhollow() override;

    // Becomes the current game scene.
    void Init() override;

    virtual int GetLevel() const { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }
    virtual CGameActionManager* GetActionManager() const { return m_ActionManager; }
    virtual void SetActionManager(CGameActionManager* manager) { m_ActionManager = manager; }
    virtual bool GetManualFinish() const { return m_ManualFinish; }
    virtual void SetManualFinish(bool manual) { m_ManualFinish = manual; }
    virtual bool IsLevelComplete() const { return m_LevelComplete; }
    virtual void SetLevelComplete(bool complete) { m_LevelComplete = complete; }
    // True while a level of the bonus chapter ("xml/levels_gv/") is played.
    virtual bool IsGVMode() const { return m_GVMode; }
    virtual void SetGVMode(bool gv) { m_GVMode = gv; }

    CField& GetField() { return m_Field; }
    const CField& GetField() const { return m_Field; }

    // Set when the scene hands the current-scene pointer over to a new game scene.
    bool GetKeepGlobal() const { return m_KeepGlobal; }
    void SetKeepGlobal(bool keep) { m_KeepGlobal = keep; }

private:
    CField m_Field;
    int m_Level = -1;
    CGameActionManager* m_ActionManager = nullptr;
    bool m_ManualFinish = false;
    bool m_LevelComplete = false;
    bool m_GVMode = false;
    bool m_KeepGlobal = false;
};

// The current game scene; null while none exists.
extern CSceneDuskhollow* g_GameScene;

#pragma once

#include "level/Field.h"
#include "level/WidgetRef.h"
#include "play/GameResources.h"
#include "play/Inventory.h"
#include "ui/BaseWidget.h"

#include <memory>

class CGameActionManager;
class CGameBonusManager;
class CGameBoosterManager;
class CInfoPanel;
class CPopUpManager;

// The in-game scene: it plays one level and is the hub through which path objects, persons,
// windows and scripts reach the level field, the counters and the level's managers.
class CSceneDuskhollow : public TVZ::tarvel::ui::CBaseWidget
{
public:
    // The scene's children that others look up by tag.
    enum ETag
    {
        TAG_SCENE_CONTAINER = 300,
        TAG_ARROW_CONTAINER = 301,
        TAG_PROGRESS_BAR_LAYER = 304
    };

    CSceneDuskhollow();
    // Leaves the current-scene pointer unless this scene handed over to a successor.
    ~CSceneDuskhollow() override;

    // Becomes the current game scene.
    void Init() override;

    virtual int GetLevel() const { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }
    virtual CGameActionManager* GetActionManager() const { return m_ActionManager; }
    virtual void SetActionManager(CGameActionManager* manager) { m_ActionManager = manager; }
    virtual CGameBonusManager* GetBonusManager() const;
    virtual void SetBonusManager(CGameBonusManager* manager);
    virtual CGameBoosterManager* GetBoosterManager() const;
    virtual void SetBoosterManager(CGameBoosterManager* manager);
    virtual CPopUpManager* GetPopUpManager() const { return m_PopUpManager.get(); }
    // The scene owns the pop-up manager it is given.
    virtual void SetPopUpManager(CPopUpManager* manager);
    virtual CInfoPanel* GetInfoPanel() const;
    virtual void SetInfoPanel(CInfoPanel* panel);
    virtual bool GetManualFinish() const { return m_ManualFinish; }
    virtual void SetManualFinish(bool manual) { m_ManualFinish = manual; }
    virtual bool IsLevelComplete() const { return m_LevelComplete; }
    virtual void SetLevelComplete(bool complete) { m_LevelComplete = complete; }
    // True while a level of the bonus chapter ("xml/levels_gv/") is played.
    virtual bool IsGVMode() const { return m_GVMode; }
    virtual void SetGVMode(bool gv) { m_GVMode = gv; }

    CField& GetField() { return m_Field; }
    const CField& GetField() const { return m_Field; }
    CGameResources& GetResources() { return m_Resources; }
    CInventory& GetInventory() { return m_Inventory; }

    // The direct child with tag 300 (the level's scene layout goes in), looked up once.
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer();
    // The direct child with tag 301 (order arrows, ready marks), looked up once.
    TVZ::tarvel::ui::CBaseWidget* GetArrowContainer();
    // The child with tag 304 where the path objects' progress bars are drawn above the objects.
    TVZ::tarvel::ui::CBaseWidget* GetProgressBarLayer();
    // Forgets the containers looked up (a new level).
    void ClearContainers();

    // Set when the scene hands the current-scene pointer over to a new game scene.
    bool GetKeepGlobal() const { return m_KeepGlobal; }
    void SetKeepGlobal(bool keep) { m_KeepGlobal = keep; }

private:
    TVZ::tarvel::ui::CBaseWidget* FindContainer(CWidgetRef<TVZ::tarvel::ui::CBaseWidget>& cache, int tag, bool recursive);

    CField m_Field;
    CGameResources m_Resources;
    CInventory m_Inventory;
    int m_Level = -1;
    CGameActionManager* m_ActionManager = nullptr;
    CWidgetRef<CGameBonusManager> m_BonusManager;
    CWidgetRef<CGameBoosterManager> m_BoosterManager;
    std::unique_ptr<CPopUpManager> m_PopUpManager;
    CWidgetRef<CInfoPanel> m_InfoPanel;
    bool m_ManualFinish = false;
    bool m_LevelComplete = false;
    bool m_GVMode = false;
    bool m_KeepGlobal = false;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_SceneContainer;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_ArrowContainer;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_ProgressBarLayer;
};

// The current game scene; null while none exists.
extern CSceneDuskhollow* g_GameScene;

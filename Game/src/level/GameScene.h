#pragma once

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}
class CField;
class CGameActionManager;
class IBonusEffects;
class IBoosterEffects;
class IInfoDisplay;
class IItemStock;
class IPopUps;
class IResourceCounters;

// The level being played, as the world and the level's tables see it: path objects and persons
// reach the field, the counters, the level's managers, the information panel and the scene's
// layers through it, and tell it when the level is finished. The game scene implements it.
class IGameScene
{
public:
    virtual ~IGameScene() = default;

    // The level's number, and whether it is one of the bonus chapter ("xml/levels_gv/").
    virtual int GetLevel() const = 0;
    virtual bool IsGVMode() const = 0;
    // True until the first click starts the level.
    virtual bool IsPaused() const = 0;
    // True once the last task is done.
    virtual bool IsLevelComplete() const = 0;
    // True when the level's scripts finish the level themselves.
    virtual bool GetManualFinish() const = 0;
    // The hero reached the finish (force false) or a script or debug key finishes (force true).
    virtual void FinishLevel(bool force) = 0;
    // Plays a level of the main (gv false) or the bonus chapter in this scene (the map starts
    // levels this way).
    virtual void StartLevel(int level, bool gv) = 0;

    virtual CField& GetField() = 0;
    virtual IResourceCounters& GetResources() = 0;
    virtual IItemStock& GetInventory() = 0;
    // The order queue this scene updates; null until its level is loaded.
    virtual CGameActionManager* GetActionManager() const = 0;
    virtual IBonusEffects* GetBonusManager() const = 0;
    virtual IBoosterEffects* GetBoosterManager() const = 0;
    virtual IPopUps* GetPopUpManager() const = 0;
    virtual IInfoDisplay* GetInfoPanel() const = 0;

    // The scene itself, under which the level's timed actions run.
    virtual TVZ::tarvel::ui::CBaseWidget* GetSceneWidget() = 0;
    // The scene container (tag 300) the level's layout goes in.
    virtual TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() = 0;
    // The container of the order arrows and ready marks (tag 301).
    virtual TVZ::tarvel::ui::CBaseWidget* GetArrowContainer() = 0;
    // The layer above the objects where their progress bars are drawn (tag 304).
    virtual TVZ::tarvel::ui::CBaseWidget* GetProgressBarLayer() = 0;
};

// The current game scene; null while none exists.
extern IGameScene* g_GameScene;

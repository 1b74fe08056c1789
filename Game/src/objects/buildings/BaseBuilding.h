#pragma once

#include "level/WidgetRef.h"
#include "objects/BasePathObject.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace TVZ::tarvel::ui
{
class CImageWidget;
}
namespace TVZ::tarvel::helpers
{
class CActionQueue;
class CBaseAction;
} // namespace TVZ::tarvel::helpers
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}
class CGameActionManager;

// What a building is to the boosters, the guard towers and the information panel.
enum EBuildingKind
{
    E_BUILDING_PLAIN = 0,
    E_BUILDING_MAIN = 1,
    E_BUILDING_PRODUCING = 2,
    E_BUILDING_WARRIOR = 3,
    E_BUILDING_GUARD_TOWER = 4,
    E_BUILDING_MASTER = 5
};

// The base of every building on the level: a path object with a level (0 = not built yet) that
// workers raise one step at a time, paying the needs of the next level, up to a maximum level.
// It shows whether the next level can be paid for (the ready and unready marks), runs the
// production cycle of producing buildings, answers the boosters, and plays the presentation of
// a level change: the next look fades in over the current one, which then takes the new picture.
class CBaseBuilding : public CBasePathObject
{
public:
    // Production timer states besides a running cycle (0 up to the production time).
    static constexpr float NO_CYCLE = -1.0f;
    static constexpr float CYCLE_HELD = -2.0f;
    // The production time when the configuration has no usable "building_production_time".
    static constexpr float DEFAULT_PRODUCTION_TIME = 30.0f;
    static constexpr const char* BUILD_READY_ICON = "images/hud/ingame/house_build_ready.png";
    static constexpr const char* BUILD_UNREADY_ICON = "images/hud/ingame/house_build_unready.png";
    static constexpr const char* UPGRADE_READY_ICON = "images/elements/common/hud/ingame/house_upgrade_ready.png";
    static constexpr const char* UPGRADE_UNREADY_ICON = "images/elements/common/hud/ingame/house_upgrade_unready.png";
    static constexpr const char* READY_EFFECT = "xml/effects/building_ready.xml";
    static constexpr float ICON_SCALE = 0.65f;

    // A building (category 1) with its product position at the origin.
    CBaseBuilding();
    // The widgets the building placed outside its own subtree (marks, overlays, products, ...)
    // go with it.
    ~CBaseBuilding() override;

    // Level 0 of 1, kind 0, the production time, the ready and unready marks and the ready effect.
    void Init() override;
    // The marks go into the scene's arrow container beside the building, bobbing for ever.
    void OnAddedToParent() override;
    // The work timer, then the production cycle of a built producing building.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // "level" (kept within 0 and the maximum level), "product_x" and "product_y"; complete at
    // the maximum level. Subclasses set their maximum level before calling it.
    void Load(const pugi::xml_node& node) override;
    // The common attributes, then "level", "product_x" and "product_y".
    void Save(pugi::xml_node& node) override;
    // The type, "_" and the level: the record of the next level's price and work.
    std::string GetConfigKey() override;
    // Below the maximum level, a worker's order to build the next level (kind 4).
    bool OnClick() override;
    // The repair hit sound.
    void OnHit() override;
    // Production is held while the building is worked on.
    void OnWorkStart() override;
    // One level up, or down while dismantling; the building takes clicks again.
    void OnWorkComplete() override;
    // True at the maximum level, else whether the next level's needs are covered.
    bool CheckNeeds(Items& missing, bool checkOnly) override;
    // The work was cancelled: production goes on, the work done so far is kept for later.
    void ResetWork() override;
    // The line of what a producing building gives (or will give once built higher).
    void AppendInfo(IInfoDisplay& panel, int& line) override;

    // Delivers a waiting product at once (producing buildings); the base does nothing.
    virtual bool CollectProduct(bool force);
    virtual void EmptyHook() {}
    // Stores a new level (within 0 and the maximum level), the marks' pictures and, for a
    // producing building, the production. Subclasses add their presentation.
    virtual void SetLevel(int level, bool lowering);
    // Shows a finished product (producing buildings).
    virtual void Produce() {}
    // Hides the persons at work (a dismantled building).
    virtual void HidePersons() {}
    virtual bool IsDismantling() const { return m_Dismantling; }
    virtual void SetDismantling(bool dismantling) { m_Dismantling = dismantling; }
    virtual int GetMaxLevel() const { return m_MaxLevel; }
    virtual void SetMaxLevel(int level) { m_MaxLevel = level; }
    virtual int GetBuildingKind() const { return m_Kind; }
    virtual void SetBuildingKind(int kind) { m_Kind = kind; }
    // Where the building's products land, from the building's position.
    virtual TVZ::Vector GetProductPosition() const { return m_ProductPosition; }
    virtual void SetProductPosition(const TVZ::Vector& position);

    // Starts a new production cycle, or holds it while the building is worked on.
    void RestartProduction();
    // The ready mark when the next level can be paid for, the unready mark when it cannot,
    // neither at the maximum level or while hidden. A mark that turns ready pulses and, with
    // playEffect, bursts and sounds.
    void ShowReady(bool playEffect);
    // The hands booster: a running cycle of a built building ends in the next frame.
    bool FinishProduction();
    // The crown booster: the next level at once, without paying, unless an order or a worker is
    // on it (an unbuilt building only when it is the main building).
    bool BuildInstantly();

    int GetLevel() const { return m_Level; }
    bool IsInWork() const { return m_InWork; }
    float GetProductionTimer() const { return m_ProductionTimer; }
    void SetProductionTimer(float timer) { m_ProductionTimer = timer; }
    float GetProductionTime() const { return m_ProductionTime; }
    TVZ::tarvel::ui::CImageWidget* GetReadyIcon() const { return m_ReadyIcon.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetUnreadyIcon() const { return m_UnreadyIcon.Get(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetReadyEffect() const { return m_ReadyEffect.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetCurrentLook() const { return m_CurrentLook.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetNextLook() const { return m_NextLook.Get(); }

    // The picture of a level: "images/elements/<skin><folder>/level_<level>.png".
    virtual std::string GetLevelPicture(int level) const;
    // The pictures of the levels above the current one.
    void ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const override;
    // The folder of the building's pictures in an image set ("/buildings/food", ...).
    virtual const char* GetPictureFolder() const { return ""; }

protected:
    // Whether the building is flipped as drawn (its container mirrored).
    bool IsDrawnFlipped() const;
    // The image set "night" when the building's folder is missing from its own.
    void ApplySkinFallback();
    // The current and the next look with the loaded level's picture, the next one hidden.
    void CreateLooks();
    // The presentation of a level change: the looks' fade, the record of the new level, the
    // marks, the sounds "game_build_complete" and the building's own, and the trophy.
    void PresentLevelChange(int level, const char* ownSound, bool markAgain = true);
    // The fade of the looks; subclasses add or reorder the actions of their own pictures.
    virtual void AddLevelChangeActions(TVZ::tarvel::helpers::CActionQueue& queue, int level);
    // The end of the fade: the current look takes the level's picture and shows again.
    void SwapLooks(int level);
    TVZ::tarvel::helpers::CBaseAction* MakeLookSwap(int level);
    // A callback action that runs only while the building lives.
    TVZ::tarvel::helpers::CBaseAction* MakeCallback(std::function<void()> callback);
    // A widget placed outside the building (in the layer, the arrow container) that goes with it.
    void KeepOutside(TVZ::tarvel::ui::CBaseWidget* widget);
    // Checks a level read from data against 0 and the maximum level.
    int CheckLevel(int level, const char* what) const;
    // The front resource index of a queue the scripts fill (removed), or a random one when the
    // queue is empty or its front is none of the five resources (reported, naming what).
    static int TakeQueuedResource(std::deque<int32_t>& queue, const char* what);
    // Reading a building of one level: its looks of the image set, and its kind.
    void LoadSingleLevel(const pugi::xml_node& node, int kind);

    bool m_Dismantling = false;
    bool m_InWork = false;
    int m_Level = 0;
    float m_ProductionTimer = 0.0f;
    float m_ProductionTime = DEFAULT_PRODUCTION_TIME;
    int m_MaxLevel = 1;
    int m_Kind = E_BUILDING_PLAIN;
    TVZ::Vector m_ProductPosition;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_ReadyIcon;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_UnreadyIcon;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::particles::CEmmiterWidget> m_ReadyEffect;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_CurrentLook;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_NextLook;

private:
    void PlaceMarks();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue> m_MarksBob;
    std::vector<CWidgetRef<TVZ::tarvel::ui::CBaseWidget>> m_Outside;
};

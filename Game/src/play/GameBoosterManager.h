#pragma once

#include "level/BoosterEffects.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace TVZ
{
class CConfig;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
}
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}
class CBaseBuilding;

// A booster's state on the level.
enum EBoosterState
{
    E_BOOSTER_CHARGING = 0,
    E_BOOSTER_READY = 1,
    E_BOOSTER_IN_EFFECT = 2,
    E_BOOSTER_SPENT = 3
};

// The pieces of equipment the player wears on five body slots: passive ones act while worn,
// clicked ones act on the level's buildings once charged and then charge again. One per level:
// it reads the booster table, binds the HUD's booster slots (the scene's layer 316), runs the
// charge and effect times, and tells the rest of the game which boosters act and how strongly.
class CGameBoosterManager : public TVZ::tarvel::ui::CBaseWidget, public IBoosterEffects
{
public:
    static constexpr const char* TABLE = "xml/config/boosters.xml";
    static constexpr const char* TABLE_GV = "xml/config/boosters_gv.xml";
    // A table with more boosters than this is cut (a count from data bounds the reading).
    static constexpr int MAX_BOOSTERS = 64;
    static constexpr int BODY_SLOTS = 5;
    // An effect time of this many seconds: one use per level.
    static constexpr float ONE_USE = 999.0f;
    static constexpr float EFFECT_TIME = 0.3f;
    static constexpr float SWAP_LEAD = 0.01f;
    static constexpr int HOVER_TAG_BASE = 5000;
    static constexpr const char* READY_SOUND = "game_craft_activated";

    // The parts of a slot, and the tag of the pair buttons among the slots.
    enum ETag
    {
        TAG_CHARGE = 0,
        TAG_READY_MARK = 20,
        TAG_UNREADY_MARK = 21,
        TAG_SLOT_EFFECT = 30,
        TAG_PAIR = 99
    };

    struct SBooster
    {
        // On the player's body.
        bool worn = false;
        // Available on this level: from its first level on, or once a script activated it.
        bool unlocked = false;
        int position = 0;
        // The body slot: "head", "left_hand", "leg", "body" or "right_hand".
        std::string type;
        std::string id;
        // The factor GetBoosterEffect answers.
        float effect = 0.0f;
        // Seconds a clicked booster stays in effect: 0 at once, ONE_USE once per level.
        float effect_time = 0.0f;
        // Seconds counted in the charging or effect phase.
        float timer = 0.0f;
        // Seconds of charging before a clicked booster is ready; 0 for a passive booster.
        float cooldown = 0.0f;
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> slot;
        // The charging bar, filling upwards.
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> charge;
        int state = E_BOOSTER_CHARGING;
        // The rank among the boosters the HUD shows.
        int hudIndex = 0;
        // The pointer is over the slot (its text shown).
        bool hovered = false;
        // The swap button shared with the other booster of a pair.
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> pair;
        CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> slotEffect;
    };

    CGameBoosterManager() = default;

    // The boosters of a level from its chapter's booster table (the bonus chapter's with gv).
    void LoadLevel(int level, bool gv);
    // The boosters of a level from a table in the configuration store's form.
    void LoadLevel(int level, bool gv, const TVZ::CConfig& table);
    int GetLevel() const { return m_Level; }
    bool IsGVLevel() const { return m_GVLevel; }

    // Stores a booster under its id (a later record of the same id replaces the earlier one).
    void AddBooster(const SBooster& booster);
    // The record of an id, or null.
    SBooster* FindBooster(const std::string& id);
    // The record whose slot has the tag, or null.
    SBooster* FindByWidgetTag(int tag);
    // The body slot of a type: "head" 0, "left_hand" 1, "leg" 2, "body" 3, "right_hand" 4; any
    // other text counts as the leg.
    static int SlotIndex(const std::string& type);

    // Unlocked and worn, and passive or in effect; false for an id without a record.
    bool IsBoosterActive(const std::string& id) const override;
    // The booster's effect value; 0 for an id without a record.
    float GetBoosterEffect(const std::string& id) const override;

    // Makes a booster available on this level; its pair button shows once both are.
    void ActivateBooster(const std::string& id);
    // Puts a booster on (its slot shows while it is available; one with a cooldown charges from 0)
    // and keeps it worn in the profile.
    void WearBooster(const std::string& id);
    // Takes a booster off, also in the profile.
    void UnwearBooster(const std::string& id);
    // Shows the slots of the boosters worn, available and not spent, and hides the others.
    void RefreshHud();

    // A normal click on a ready clicked booster acts on the buildings; one that acted charges
    // again, stays in effect for a while, or is spent for the level.
    void OnBoosterClicked(TVZ::tarvel::ui::CButtonWidget* widget, TVZ::tarvel::ui::CButtonWidget_EventType event);
    // Swaps the worn booster of a pair for the other one, which takes over its charge.
    void OnPairClicked(TVZ::tarvel::ui::CButtonWidget* widget, TVZ::tarvel::ui::CButtonWidget_EventType event);
    // The slots' hover texts, then the charge and effect times (not before the first click).
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    virtual int GetBoostersCount() const { return m_Count; }
    virtual void SetBoostersCount(int count) { m_Count = count; }

    const std::map<std::string, SBooster>& GetBoosters() const { return m_Boosters; }
    // The ids of the boosters used on this level.
    const std::set<std::string>& GetUsedIds() const { return m_Used; }
    // Counts a booster as used on this level (its use counts itself).
    void MarkUsed(const std::string& id) { m_Used.insert(id); }

private:
    // The record of an id a call names; null with an error line when the table has none.
    SBooster* FindNamed(const std::string& id, const char* call);
    // The two slot tags of a pair button's name "<a>_<b>" (an empty part reads as 0).
    static std::pair<int, int> PairTags(const TVZ::tarvel::ui::CBaseWidget& pair);
    // The pair button shows and takes clicks only while both of its boosters are available.
    void RefreshPair(TVZ::tarvel::ui::CButtonWidget& pair);
    void BindSlot(SBooster& booster, TVZ::tarvel::ui::CBaseWidget* container, int tag);
    void BindPairs(TVZ::tarvel::ui::CBaseWidget& container);
    // Snags and dead trees (coat), boulders, cobbles and rocks (medal) read their records again.
    void ApplyObstacleEffect(const std::string& id);
    // The booster's action over the field's buildings; true when it acted on any.
    bool Act(SBooster& booster);
    void AfterUse(SBooster& booster);
    void UpdateHover(SBooster& booster);
    void UpdateCharge(SBooster& booster, float dt);
    // The slot's look: the disabled one (not ready) or the normal one.
    static void SetSlotLook(SBooster& booster, bool ready);
    static void ShowMarks(SBooster& booster, bool ready);
    static void PlayEffect(SBooster& booster, float seconds);
    static void ProgressTrophy(const char* id);

    int m_Count = 0;
    std::map<std::string, SBooster> m_Boosters;
    std::set<std::string> m_Used;
    int m_Level = -1;
    bool m_GVLevel = false;
};

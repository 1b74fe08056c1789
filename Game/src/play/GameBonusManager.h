#pragma once

#include "level/BonusEffects.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

#include <array>
#include <string>
#include <vector>

namespace pugi
{
class xml_document;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
class CSliderWidget;
} // namespace TVZ::tarvel::ui
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// The level's timed bonuses: a bar in the HUD charges with play time, and each bonus on it
// turns ready when the charge passes its place; a click spends charge and puts it in effect for
// its work time. One marker per bonus kind (0 walking speed, 1 work speed, 2 the level timer
// stopped); a marker in state 3 is in effect and readers multiply their time step by its effect.
// One manager for the whole run, bound to each level's bonus panel.
class CGameBonusManager : public TVZ::tarvel::ui::CBaseWidget, public IBonusEffects
{
public:
    static constexpr const char* CONFIG_FILE = "xml/config/bonuses.xml";
    static constexpr int KINDS = 3;
    // More entries than this in one group are left out (there are only three markers).
    static constexpr int MAX_GROUP_ENTRIES = 32;
    static constexpr float READY_SPARKLE_TIME = 0.3f;
    static constexpr const char* READY_SOUND = "game_craft_activated";

    enum EState
    {
        STATE_OFF = 0,
        STATE_CHARGING = 1,
        STATE_READY = 2,
        STATE_WORKING = 3
    };

    // The bonus panel's parts, per marker i: the button i, and these tags plus i (the looks plus 2i).
    enum ETag
    {
        TAG_FILL = 10,
        TAG_READY_LOOK = 20,
        TAG_IDLE_LOOK = 21,
        TAG_SPARKLE = 30,
        TAG_INFO_AREA = 40,
        TAG_BAR = 100
    };

    struct SBonusMarker
    {
        int state = STATE_OFF;
        // The marker's number, its bonus kind.
        int index = 0;
        // Seconds spent working so far, and how long the effect lasts.
        float workingTime = 0.0f;
        float work = 0.0f;
        // The place on the bonus bar and the half width of its charge window (fractions).
        float percent = 0.0f;
        float radius = 0.0f;
        // The factor readers apply while the marker is working.
        float effect = 1.0f;
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> button;
        // A gauge cropped to the charge progress while charging.
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> fill;
        // Shown while ready and working; shown while charging.
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> readyLook;
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> idleLook;
        CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> sparkle;
        // The hover area that explains the bonus.
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> infoArea;
    };

    // One bonus of a group: its place on the bar, and its kind's effect and work time.
    struct SBonusEntry
    {
        float percent = 0.0f;
        float effect = 0.0f;
        float work = 0.0f;
        int id = 0;
    };

    // A bonus set that a level can offer: its bonuses, the seconds of a full charge and the half
    // width of every bonus's charge window.
    struct SBonusGroup
    {
        std::vector<SBonusEntry> entries;
        float time = 0.0f;
        float radius = 0.0f;
    };

    // A bonus kind of the file's config part (used only while the file is read).
    struct SBonusKind
    {
        float work = 0.0f;
        float effect = 0.0f;
    };

    CGameBonusManager() = default;

    // The one manager of the run; the first call creates it, reads the file and binds it.
    static CGameBonusManager& GetInstance();

    // Appends the groups of the bonus file.
    void LoadConfig();
    // Appends the groups of a document in the bonus file's form.
    void LoadConfig(const pugi::xml_document& document);
    // Forgets every group (the hot reload reads the file again).
    void ClearGroups() { m_Groups.clear(); }
    const std::vector<SBonusGroup>& GetGroups() const { return m_Groups; }

    // Persistent; three markers, each numbered by its kind, bound to the bonus panel of the
    // current game scene (a scene without one leaves the markers without widgets).
    void Init() override;
    // Prepares the markers for a level: the level's bonus group (its balance record's bonus_type).
    // Every marker starts off; each bonus of the group charges from its place on the bar.
    void SetupLevel(int group);
    int GetGroup() const { return m_Group; }

    // Charges the bar and steps the markers (not while the scene waits for its first click or
    // the tutorial shows).
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // A click on a ready bonus puts it in effect and spends its charge; trophies advance.
    void OnBonusTaken(TVZ::tarvel::ui::CButtonWidget* button, TVZ::tarvel::ui::CButtonWidget_EventType event);
    // The info areas: entering shows the bonus's text in the information panel, leaving hides it.
    TVZ::tarvel::ui::ReturnCodes ShowBonusInfo(TVZ::tarvel::ui::CBaseWidget* widget, TVZ::tarvel::ui::CBaseWidget_EventType type,
                                               const TVZ::tarvel::ui::CBaseWidget_EventData& data);

    // The marker of a kind; null outside 0 to 2.
    SBonusMarker* GetMarker(int kind);
    // Whether the bonus of a kind is in effect (its marker working).
    bool IsWorking(int kind) const override;
    // The effect of a working bonus of the kind; 1 while it is not in effect.
    float GetWorkingEffect(int kind) const override;

    // Whether a bonus of the kind was taken on this level; how many kinds were.
    bool IsKindUsed(int kind) const;
    int GetUsedKindCount() const;
    float GetCharge() const { return m_Charge; }
    void SetCharge(float charge) { m_Charge = charge; }
    float GetFullChargeTime() const { return m_FullChargeTime; }
    TVZ::tarvel::ui::CSliderWidget* GetBar() const { return m_Bar.Get(); }

private:
    // The widget of a tag below the panel, of a type.
    template <class T>
    static T* FindBelow(TVZ::tarvel::ui::CBaseWidget* panel, int tag);
    void BindMarker(SBonusMarker& marker, TVZ::tarvel::ui::CBaseWidget* panel, int index);
    // The charge gauge of a marker at a charge ratio: 0 below its window, above 1 once past it.
    static float Gauge(const SBonusMarker& marker, float ratio);
    void StepMarker(SBonusMarker& marker, float ratio, float dt);
    // The marker's looks while it charges at a gauge.
    static void ShowCharging(SBonusMarker& marker, float gauge);
    static void ShowReady(SBonusMarker& marker);
    void CountTrophies(int kind);

    std::array<bool, KINDS> m_KindUsed{};
    std::array<SBonusMarker, KINDS> m_Markers;
    std::vector<SBonusGroup> m_Groups;
    CWidgetRef<TVZ::tarvel::ui::CSliderWidget> m_Bar;
    float m_Charge = 0.0f;
    float m_FullChargeTime = 0.0f;
    int m_Group = -1;
};

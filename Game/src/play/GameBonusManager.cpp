/*
 * Runs the level's bonus bar, which charges with time and offers bonuses at set places along it.
 * The configuration is read once, when the single instance is made; Init then binds the current
 * scene's widgets and SetupLevel places one group's bonuses. Update raises the shared m_Charge and
 * steps each marker from charging to ready by the ratio reached. A click turns a ready marker to
 * working and spends charge, which can push other ready markers back. When its work time is over,
 * a marker charges again.
 */
#include "play/GameBonusManager.h"

#include "core/Console.h"
#include "level/DataDocument.h"
#include "level/GameServices.h"
#include "platform/KeyMap.h"
#include "particles/EmmiterWidget.h"
#include "play/GameBoosterManager.h"
#include "play/InfoPanel.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/TutorialWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <limits>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;

namespace
{
constexpr int RELAXED_SKIPPED_KIND = CGameBonusManager::KIND_TIMER;
constexpr int VERSION_WITH_BOOSTERS = 1;
// The fixed goal for content version 1, and the fallback for the configured goal of other
// versions.
constexpr int TROPHY_GOAL = 3;
} // namespace

CGameBonusManager& CGameBonusManager::GetInstance()
{
    // The static's initializer runs on the first call only, so the configuration is loaded once
    // and later calls return the same object.
    static CGameBonusManager* instance = [] {
        auto* made = TVZ::tarvel::Create<CGameBonusManager>();
        made->LoadConfig();
        return made;
    }();
    return *instance;
}

// --- the file ----------------------------------------------------------------------------------

void CGameBonusManager::LoadConfig()
{
    const CDataDocument document(CONFIG_FILE);
    LoadConfig(document.Get());
}

void CGameBonusManager::LoadConfig(const pugi::xml_document& document)
{
    // The root is taken by position, whatever its name. The kinds are read before the groups
    // because each group entry copies its kind's work time and effect.
    const pugi::xml_node root = document.first_child();
    std::vector<SBonusKind> kinds;
    for (pugi::xml_node element : root.child("config").children("bonus"))
        kinds.push_back(SBonusKind{element.attribute("work").as_float(), element.attribute("effect").as_float()});

    for (pugi::xml_node element : root.child("bonuses").children("bonus_group"))
    {
        // The group's position in m_Groups is the number that SetupLevel is given.
        const int number = static_cast<int>(m_Groups.size());
        SBonusGroup group;
        group.time = element.attribute("time").as_float();
        group.radius = element.attribute("radius").as_float();
        int count = element.attribute("count").as_int();
        if (count < 0 || count > MAX_GROUP_ENTRIES)
        {
            const int kept = std::clamp(count, 0, MAX_GROUP_ENTRIES);
            TVZ::PrintError("%s: bonus group %d has a count of %d, read as %d", CONFIG_FILE, number, count, kept);
            count = kept;
        }
        // The count limits usable bonuses, not elements: with a count of 3 and four elements of
        // which the second names an unknown kind, the other three are all kept.
        for (pugi::xml_node bonus : element.children("bonus"))
        {
            if (static_cast<int>(group.entries.size()) >= count)
                break;
            const int id = bonus.attribute("id").as_int();
            // An id has to fit two tables: the fixed markers, KINDS long, and the kinds in the
            // file, which may be fewer.
            if (id < 0 || id >= KINDS || id >= static_cast<int>(kinds.size()))
            {
                TVZ::PrintError("%s: bonus group %d names the bonus kind %d, which does not exist; the bonus is left out",
                                CONFIG_FILE, number, id);
                continue;
            }
            const SBonusKind& kind = kinds[static_cast<size_t>(id)];
            group.entries.push_back(SBonusEntry{bonus.attribute("percent").as_float(), kind.effect, kind.work, id});
        }
        // An entry without its element would be a bonus of kind 0 at the bar's start that
        // works for no time at all: only the bonuses the file describes are offered.
        if (static_cast<int>(group.entries.size()) < count)
            TVZ::PrintError("%s: bonus group %d has a count of %d but %zu usable bonuses; it offers those", CONFIG_FILE,
                            number, count, group.entries.size());
        // A group left without bonuses is stored too, so the groups after it keep their numbers.
        m_Groups.push_back(std::move(group));
    }
}

// --- binding and the level ------------------------------------------------------------------------

template <class T>
T* CGameBonusManager::FindBelow(CBaseWidget* panel, int tag)
{
    return panel ? FindTagged<T>(*panel, tag) : nullptr;
}

void CGameBonusManager::Init()
{
    SetPersistent(true);
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // Without a scene or panel each lookup below yields null and the markers stay unbound, which
    // is why later code tests every widget it gets from them.
    CBaseWidget* panel = scene ? scene->GetLayout().FindPart(CSceneDuskhollow::TAG_BONUS_PANEL) : nullptr;
    for (int kind = 0; kind < KINDS; ++kind)
        BindMarker(m_Markers[static_cast<size_t>(kind)], panel, kind);
    m_Bar.Reset(FindBelow<ui::CSliderWidget>(panel, TAG_BAR));
    if (ui::CSliderWidget* bar = m_Bar.Get())
    {
        // A bar can only have been found below a panel, so panel is not null here.
        bar->SetPercent(0.0f, false);
        panel->SetSize(bar->GetSize());
    }
}

void CGameBonusManager::BindMarker(SBonusMarker& marker, CBaseWidget* panel, int index)
{
    // Starts from defaults so that no widget or value of an earlier binding survives.
    marker = SBonusMarker();
    marker.index = index;
    // The button's tag is the kind itself, and OnBonusTaken relies on this to find the marker
    // again. A widget of another type with that tag counts as no button.
    CButtonWidget* button = panel ? dynamic_cast<CButtonWidget*>(panel->GetChildByTag(index, false)) : nullptr;
    marker.button.Reset(button);
    if (button)
    {
        button->SetDisabled(true);
        // The handler captures this, so the manager has to outlive the button.
        button->m_ClickHandler = [this](CButtonWidget* clicked, ui::CButtonWidget_EventType event) {
            OnBonusTaken(clicked, event);
        };
    }
    marker.fill.Reset(FindBelow<ui::CImageWidget>(panel, TAG_FILL + index));
    if (ui::CImageWidget* fill = marker.fill.Get())
        fill->Crop(1.0f, 0.0f, true);
    // The tags of the two looks step by 2 for each kind, the others by 1: kind 1 has its ready
    // look at TAG_READY_LOOK + 2 but its fill at TAG_FILL + 1.
    marker.readyLook.Reset(FindBelow<CBaseWidget>(panel, TAG_READY_LOOK + 2 * index));
    if (CBaseWidget* ready = marker.readyLook.Get())
        ready->SetVisible(false);
    marker.idleLook.Reset(FindBelow<CBaseWidget>(panel, TAG_IDLE_LOOK + 2 * index));
    marker.sparkle.Reset(FindBelow<particles::CEmmiterWidget>(panel, TAG_SPARKLE + index));
    marker.state = STATE_CHARGING;
    marker.infoArea.Reset(FindBelow<CBaseWidget>(panel, TAG_INFO_AREA + index));
    if (CBaseWidget* area = marker.infoArea.Get())
    {
        area->SetCatchTouch(true);
        area->SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
            return ShowBonusInfo(widget, type, data);
        });
    }
}

void CGameBonusManager::SetupLevel(int group)
{
    m_Group = group;
    // All markers are switched off first, so kinds that the new group does not name stay off;
    // StepMarker does nothing for them.
    for (SBonusMarker& marker : m_Markers)
    {
        marker.state = STATE_OFF;
        marker.workingTime = 0.0f;
        if (CButtonWidget* button = marker.button.Get())
        {
            button->SetVisible(false);
            button->SetDisabled(true);
        }
        if (CBaseWidget* area = marker.infoArea.Get())
            area->SetDisabled(true);
    }
    const bool known = group >= 0 && group < static_cast<int>(m_Groups.size());
    if (!known)
        TVZ::PrintError("%s: the level's bonus type %d names no bonus group; the level offers no bonus", CONFIG_FILE, group);
    // An unknown group is replaced by this empty one: the loop below then places nothing and the
    // bar is hidden.
    static const SBonusGroup none;
    const SBonusGroup& chosen = known ? m_Groups[static_cast<size_t>(group)] : none;
    m_FullChargeTime = chosen.time;
    m_Charge = 0.0f;

    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    const bool relaxed = player && player->GetMode() == GAME_MODE_RELAXED;
    ui::CSliderWidget* bar = m_Bar.Get();
    // The width as scaled, because percent is a fraction of the bar as shown: a bar 400 wide at
    // scale 0.5 puts a bonus with percent 0.25 at 50.
    const float barWidth = bar ? bar->GetSize().x * bar->GetScale().x : 0.0f;
    bool placed = false;
    for (const SBonusEntry& entry : chosen.entries)
    {
        // The relaxed mode has no level timer to stop.
        if (entry.id == RELAXED_SKIPPED_KIND && relaxed)
            continue;
        SBonusMarker* marker = GetMarker(entry.id);
        if (!marker)
            continue;
        marker->state = STATE_CHARGING;
        if (CButtonWidget* button = marker->button.Get())
        {
            button->SetPositionX(barWidth * entry.percent);
            button->UpdatePlacement();
            button->SetVisible(true);
            button->SetDisabled(true);
        }
        if (CBaseWidget* area = marker->infoArea.Get())
        {
            area->SetPositionX(barWidth * entry.percent);
            area->UpdatePlacement();
            area->SetDisabled(false);
        }
        // There is one marker for each kind, so if a group names a kind twice, the later entry's
        // values and place win.
        marker->percent = entry.percent;
        marker->work = entry.work;
        marker->effect = entry.effect;
        marker->radius = chosen.radius;
        placed = true;
    }
    // A bar without bonuses stays away (and comes back for a level that has some).
    if (bar)
        bar->SetVisible(placed);
    // Use is counted for each level anew.
    m_KindUsed.fill(false);
}

// --- the frame -------------------------------------------------------------------------------

ui::ReturnCodes CGameBonusManager::Update(float dt)
{
    const ui::ReturnCodes result = CBaseWidget::Update(dt);
    if (result >= ui::RC_IGNORED)
        return result;
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // Leaving here freezes the charge and also the time of working bonuses, as does a tutorial
    // window on show.
    if (!scene || scene->IsPaused())
        return ui::RC_CONTINUE;
    if (const CTutorialWindow* tutorial = scene->GetTutorialWindow(); tutorial && tutorial->IsShown())
        return ui::RC_CONTINUE;
    // The charge stops at the full time, so the ratio below does not pass 1.
    m_Charge = std::min(m_Charge + dt, m_FullChargeTime);
    // With "cheats" on, holding B charges the bar at once.
    if (CGameServices::GetConfigBool("cheats", false) && CGameServices::IsKeyDown(TVZ::LetterKey('B')))
        m_Charge = m_FullChargeTime;
    // Avoids a division by zero; without a charge time the bar and markers stay as SetupLevel left
    // them.
    if (m_FullChargeTime == 0.0f)
        return ui::RC_CONTINUE;
    const float ratio = m_Charge / m_FullChargeTime;
    if (ui::CSliderWidget* bar = m_Bar.Get())
        bar->SetPercent(ratio, false);
    for (SBonusMarker& marker : m_Markers)
        StepMarker(marker, ratio, dt);
    return ui::RC_CONTINUE;
}

float CGameBonusManager::Gauge(const SBonusMarker& marker, float ratio)
{
    // The gauge tells how far the ratio is through the window around the bonus's place. With
    // percent 0.5 and radius 0.1 the window is 0.4 to 0.6: a ratio of 0.45 gives 0.25, and
    // anything past 0.6 gives more than 1.
    const float low = marker.percent - marker.radius;
    const float high = marker.percent + marker.radius;
    if (!(ratio > low))
        return 0.0f;
    // A window of no width is passed as soon as the ratio is past its place.
    return high > low ? (ratio - low) / (high - low) : std::numeric_limits<float>::infinity();
}

void CGameBonusManager::StepMarker(SBonusMarker& marker, float ratio, float dt)
{
    switch (marker.state)
    {
    case STATE_CHARGING:
    {
        float gauge = Gauge(marker, ratio);
        // Strictly more than 1, so the ratio must pass the window's upper edge. As the ratio ends
        // at 1, percent + radius has to be below 1 for the bonus ever to be ready.
        if (gauge > 1.0f)
        {
            marker.state = STATE_READY;
            ShowReady(marker);
            gauge = 1.0f;
        }
        if (ui::CImageWidget* fill = marker.fill.Get())
            fill->Crop(1.0f, gauge, true);
        break;
    }
    case STATE_READY:
        // Another bonus spent the charge this one stood on.
        if (ratio < marker.percent + marker.radius)
        {
            marker.state = STATE_CHARGING;
            ShowCharging(marker, Gauge(marker, ratio));
        }
        break;
    case STATE_WORKING:
        marker.workingTime += dt;
        if (marker.workingTime >= marker.work)
        {
            marker.workingTime = 0.0f;
            marker.state = STATE_CHARGING;
            // The empty gauge lasts for this frame only. The bar kept charging during the work, so
            // the next step computes the true gauge and may find the bonus ready at once.
            ShowCharging(marker, 0.0f);
            if (particles::CEmmiterWidget* sparkle = marker.sparkle.Get())
                sparkle->Stop();
        }
        break;
    default:
        break;
    }
}

// Undoes ShowReady's changes to the fill, button and looks. Nothing else removes the ready look,
// so it stays while the bonus works.
void CGameBonusManager::ShowCharging(SBonusMarker& marker, float gauge)
{
    if (ui::CImageWidget* fill = marker.fill.Get())
    {
        fill->Crop(1.0f, gauge, true);
        fill->SetVisible(true);
    }
    if (CButtonWidget* button = marker.button.Get())
        button->SetDisabled(true);
    if (CBaseWidget* ready = marker.readyLook.Get())
        ready->SetVisible(false);
    if (CBaseWidget* idle = marker.idleLook.Get())
        idle->SetVisible(true);
}

void CGameBonusManager::ShowReady(SBonusMarker& marker)
{
    if (ui::CImageWidget* fill = marker.fill.Get())
        fill->SetVisible(false);
    if (CButtonWidget* button = marker.button.Get())
    {
        button->SetDisabled(false);
        // Needed because OnBonusTaken turns touch off; without this a bonus could be taken only
        // once.
        button->SetCatchTouch(true);
    }
    if (CBaseWidget* ready = marker.readyLook.Get())
        ready->SetVisible(true);
    if (CBaseWidget* idle = marker.idleLook.Get())
        idle->SetVisible(false);
    if (particles::CEmmiterWidget* sparkle = marker.sparkle.Get())
        sparkle->Play(READY_SPARKLE_TIME);
    CGameServices::PlaySound(READY_SOUND);
}

// --- the player's clicks and the pointer --------------------------------------------------------

void CGameBonusManager::OnBonusTaken(CButtonWidget* button, ui::CButtonWidget_EventType event)
{
    if (event != ui::ButtonEvent_Clicked || !button)
        return;
    SBonusMarker* marker = GetMarker(button->GetTag());
    // Only a ready bonus's button takes clicks.
    if (!marker || marker->state != STATE_READY)
        return;
    marker->state = STATE_WORKING;
    CountTrophies(marker->index);
    button->SetCatchTouch(false);
    marker->workingTime = 0.0f;
    // StepMarker stops this sparkle when the work time is over.
    if (particles::CEmmiterWidget* sparkle = marker->sparkle.Get())
        sparkle->Play(0.0f);
    CGameServices::PlaySound(READY_SOUND);
    // Taking a bonus costs the charge up to its window's upper edge. With percent 0.5, radius 0.1
    // and a full time of 60 that is 36, so a full bar falls to 24.
    m_Charge = std::max(0.0f, m_Charge - (marker->radius + marker->percent) * m_FullChargeTime);
}

void CGameBonusManager::CountTrophies(int kind)
{
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    if (player)
        player->ProgressTrophy("trophy_18", 1);
    // Set before counting, so the bonus just taken is included. The index is in range because
    // GetMarker has already checked the kind.
    m_KindUsed[static_cast<size_t>(kind)] = true;
    int used = GetUsedKindCount();
    int goal = TROPHY_GOAL;
    if (CGameServices::GetConfigInt("zarvokh_version", 1) == VERSION_WITH_BOOSTERS)
    {
        // The first content version counts the boosters used on the level as well.
        const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        const CGameBoosterManager* boosters = scene ? scene->GetBoosterManager() : nullptr;
        // Two kinds and one booster id make 3 and reach the goal. Boosters are left out once every
        // kind has been used.
        if (used != KINDS && boosters)
            used += static_cast<int>(boosters->GetUsedIds().size());
    }
    else
    {
        goal = CGameServices::GetConfigInt("trophy_bonus_count", TROPHY_GOAL);
    }
    if (player && used >= goal)
        player->ProgressTrophy("trophy_23", 1);
}

ui::ReturnCodes CGameBonusManager::ShowBonusInfo(CBaseWidget* widget, ui::CBaseWidget_EventType type,
                                                 const ui::CBaseWidget_EventData&)
{
    if (type != ui::BW_ENTER && type != ui::BW_LEAVE)
        return ui::RC_CONTINUE;
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CInfoPanel* panel = scene ? scene->GetInfoPanel() : nullptr;
    // A missing widget gives -1, which fails the range check below.
    const int kind = widget ? widget->GetTag() - TAG_INFO_AREA : -1;
    if (panel && type == ui::BW_ENTER && kind >= 0 && kind < KINDS)
        panel->ShowMessage("info_panel_bonus_" + std::to_string(kind));
    else if (panel && type == ui::BW_LEAVE)
        panel->Hide();
    // Enter and leave are consumed even when there is no panel to show anything.
    return ui::RC_CONSUMED;
}

// --- readers ----------------------------------------------------------------------------------

CGameBonusManager::SBonusMarker* CGameBonusManager::GetMarker(int kind)
{
    // Null for a kind out of range, so callers have to test the result.
    return kind >= 0 && kind < KINDS ? &m_Markers[static_cast<size_t>(kind)] : nullptr;
}

bool CGameBonusManager::IsWorking(int kind) const
{
    return kind >= 0 && kind < KINDS && m_Markers[static_cast<size_t>(kind)].state == STATE_WORKING;
}

float CGameBonusManager::GetWorkingEffect(int kind) const
{
    // A kind that is not working gives 1, which changes nothing when used as a factor.
    return IsWorking(kind) ? m_Markers[static_cast<size_t>(kind)].effect : 1.0f;
}

bool CGameBonusManager::IsKindUsed(int kind) const
{
    // Unlike IsWorking, this stays true after the bonus has run out, until the next SetupLevel.
    return kind >= 0 && kind < KINDS && m_KindUsed[static_cast<size_t>(kind)];
}

int CGameBonusManager::GetUsedKindCount() const
{
    return static_cast<int>(std::count(m_KindUsed.begin(), m_KindUsed.end(), true));
}

/*
 * Loads the boosters of a level into records keyed by id, ties each record to a button of the
 * scene's full-screen layer, and then runs them by frame and by click. LoadLevel has a fixed
 * order: table rows and slots first, then what the player's profile wears, then the pair buttons,
 * then the ring, and last RefreshHud, since each step reads flags the earlier ones set. Update
 * moves a worn, unlocked booster with a cooldown from charging to ready; a click passes through
 * Act, which does the work on the buildings, and AfterUse, which picks the next state. Wearing and
 * unwearing go through WearBooster and UnwearBooster, which keep the record, the slot, the
 * obstacles and the profile in step.
 */
#include "play/GameBoosterManager.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/InputState.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/MainBuilding.h"
#include "particles/EmmiterWidget.h"
#include "play/GameBonusManager.h"
#include "play/InfoPanel.h"
#include "play/SceneDuskhollow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;

namespace
{
// Compared with the bonus kinds used plus the different boosters used on the level.
constexpr int TROPHY_GOAL = 3;

// The obstacles whose records a passive booster lightens.
struct SObstacleBooster
{
    const char* id;
    // Matched as parts of a resource id, so "obstacle_rock" also covers an id such as
    // "obstacle_rock_02".
    std::vector<const char*> obstacles;
};
// ApplyObstacleEffect does nothing for an id that is not listed here, so another booster that
// changes obstacle records needs its own row.
const std::array<SObstacleBooster, 2> OBSTACLE_BOOSTERS = {{
    {"coat", {"obstacle_snag", "obstacle_dead_tree"}},
    {"medal", {"obstacle_boulder", "obstacle_cobble", "obstacle_rock"}},
}};

// Reads the leading number and ignores what follows: "12x" gives 12. Text with no leading number,
// or a number too large for an int, leaves the 0 set beforehand.
int ReadTag(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The field's buildings, or none without a scene.
std::vector<CBaseBuilding*> Buildings()
{
    // A separate list of pointers, so the loops in Act do not walk the field's own object list
    // while they act on the buildings.
    std::vector<CBaseBuilding*> buildings;
    if (!g_GameScene)
        return buildings;
    for (CBasePathObject* object : g_GameScene->GetField().GetObjects())
    {
        if (auto* building = dynamic_cast<CBaseBuilding*>(object))
            buildings.push_back(building);
    }
    return buildings;
}
} // namespace

// --- the level ---------------------------------------------------------------------------------

void CGameBoosterManager::LoadLevel(int level, bool gv)
{
    TVZ::CConfig table;
    const char* path = gv ? TABLE_GV : TABLE;
    // A missing file is reported by the cache and reads as an empty table.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        table.LoadFromResource(*cache, path);
    LoadLevel(level, gv, table);
}

// Starts the level over: the records and used ids of the previous level are dropped, so pointers
// to old records end here.
void CGameBoosterManager::LoadLevel(int level, bool gv, const TVZ::CConfig& table)
{
    m_Level = level;
    m_GVLevel = gv;
    int count = 0;
    table.GetInt("boosters_count", count);
    if (count < 0 || count > MAX_BOOSTERS)
    {
        // A count of 70 becomes 64, and the rows from 64 on are not read; a count of -2 becomes 0
        // and the level has no boosters.
        const int kept = std::clamp(count, 0, MAX_BOOSTERS);
        TVZ::PrintError("The booster table's boosters_count %d is read as %d", count, kept);
        count = kept;
    }
    // Counts table rows, not records: rows without an id or with a repeated id make it larger than
    // the size of m_Boosters.
    m_Count = count;
    m_Boosters.clear();
    m_Used.clear();

    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CBaseWidget* container = scene ? scene->GetLayout().GetFullScreenLayer() : nullptr;
    // The rows are gathered so that a table with many of them gives one error line instead of one
    // per row.
    std::vector<int> withoutId;
    for (int i = 0; i < count; ++i)
    {
        // Row 0 is read from "booster_0_id", "booster_0_type" and so on.
        const std::string key = "booster_" + std::to_string(i) + "_";
        SBooster booster;
        int firstLevel = 0;
        table.GetString(key + "id", booster.id);
        table.GetString(key + "type", booster.type);
        table.GetInt(key + "position", booster.position);
        table.GetInt(key + "first_level", firstLevel);
        table.GetFloat(key + "effect", booster.effect);
        table.GetFloat(key + "effect_time", booster.effect_time);
        table.GetFloat(key + "cooldown", booster.cooldown);
        if (booster.id.empty())
        {
            // The row is skipped but its number is not reused: later rows still look for the slot
            // whose tag is their own row number.
            withoutId.push_back(i);
            continue;
        }
        // A first level of 5 unlocks the booster on level 5 and later; on level 4 it stays locked
        // until ActivateBooster.
        booster.unlocked = firstLevel <= level;
        // The row number serves as the slot's tag, which is how clicks and pair names find the
        // record again.
        BindSlot(booster, container, i);
        // The key is read before the assignment empties the local record. The click handler holds
        // the manager and not the record, so moving the record after binding does no harm.
        m_Boosters[booster.id] = std::move(booster);
    }
    if (withoutId.size() == 1)
        TVZ::PrintError("Booster %d of the booster table has no id; it is left out", withoutId.front());
    else if (!withoutId.empty())
        TVZ::PrintError("%zu boosters of the booster table (the first %d) have no id; they are left out", withoutId.size(),
                        withoutId.front());

    // What the player wears.
    if (const CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
    {
        // This runs before BindPairs, which puts on a default booster only where the worn flags
        // leave a pair open.
        for (int slot = 0; slot < BODY_SLOTS; ++slot)
        {
            const std::string& id = player->GetWornBooster(slot);
            if (id.empty())
                continue;
            SBooster* booster = FindBooster(id);
            if (!booster)
            {
                TVZ::PrintError("The player wears the booster \"%s\", which the booster table has not; it is left off",
                                id.c_str());
                continue;
            }
            // The flag is set directly because the profile already holds this booster. One with a
            // cooldown needs no further setup, as a new record begins in the charging state with
            // its timer at 0.
            booster->worn = true;
            if (CButtonWidget* widget = booster->slot.Get())
            {
                widget->SetCatchTouch(true);
                // Shown for now even if the booster is locked; RefreshHud at the end hides the
                // slots of locked ones.
                widget->SetVisible(true);
            }
            if (booster->unlocked)
                ApplyObstacleEffect(id);
        }
    }
    // Pair names refer to slot tags, so this needs the records to be stored with their slots
    // bound.
    if (container)
        BindPairs(*container);
    // The ring goes on by itself.
    if (SBooster* ring = FindBooster("ring"); ring && ring->unlocked && !ring->worn)
        WearBooster("ring");
    // Settles which slots are visible and numbers them, after all the wearing above is done.
    RefreshHud();
}

void CGameBoosterManager::BindSlot(SBooster& booster, CBaseWidget* container, int tag)
{
    // Without a scene or a matching button the reference is empty and the booster works without a
    // slot; the code that uses the slot checks for that.
    auto* slot = container ? dynamic_cast<CButtonWidget*>(container->GetChildByTag(tag, false)) : nullptr;
    booster.slot.Reset(slot);
    if (!slot)
        return;
    // The button may outlive this manager, so the handler tests the life token before it touches
    // the manager.
    slot->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget* widget, ui::CButtonWidget_EventType event) {
        if (!life.expired())
            OnBoosterClicked(widget, event);
    };
    booster.charge.Reset(dynamic_cast<ui::CImageWidget*>(slot->GetChildByTag(TAG_CHARGE, false)));
    booster.slotEffect.Reset(dynamic_cast<particles::CEmmiterWidget*>(slot->GetChildByTag(TAG_SLOT_EFFECT, false)));
    // A slot starts disabled, hidden and deaf to touches; wearing the booster is what brings it
    // out.
    slot->SetDisabled(true);
    slot->SetVisible(false);
    slot->SetCatchTouch(false);
}

// "3_4" gives 3 and 4, while "7" without an underscore gives 7 and 0. As 0 is also the tag of the
// first row's slot, a malformed name can point to that booster.
std::pair<int, int> CGameBoosterManager::PairTags(const CBaseWidget& pair)
{
    const std::string& name = pair.GetName();
    const size_t split = name.find('_');
    if (split == std::string::npos)
        return {ReadTag(name), 0};
    return {ReadTag(name.substr(0, split)), ReadTag(name.substr(split + 1))};
}

void CGameBoosterManager::BindPairs(CBaseWidget& container)
{
    // Children and pending adds are joined in one list, so a pair button still waiting in the
    // pending list is bound too.
    std::vector<CBaseWidget*> children(container.GetChildren().begin(), container.GetChildren().end());
    children.insert(children.end(), container.GetPendingAdds().begin(), container.GetPendingAdds().end());
    for (CBaseWidget* child : children)
    {
        auto* pair = child->GetTag() == TAG_PAIR ? dynamic_cast<CButtonWidget*>(child) : nullptr;
        if (!pair)
            continue;
        pair->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget* widget, ui::CButtonWidget_EventType event) {
            if (!life.expired())
                OnPairClicked(widget, event);
        };
        const auto [tagA, tagB] = PairTags(*pair);
        SBooster* a = FindByWidgetTag(tagA);
        SBooster* b = FindByWidgetTag(tagB);
        if (!a || !b)
            TVZ::PrintError("The booster pair \"%s\" names a slot without a booster", pair->GetName().c_str());
        // The booster that was found gets the button even if its partner is missing; RefreshPair
        // then keeps the button hidden.
        for (SBooster* booster : {a, b})
        {
            if (booster)
                booster->pair.Reset(pair);
        }
        RefreshPair(*pair);
        if (!a || !b)
            continue;
        // Picks what to wear when the profile does not settle it. With one booster unlocked, that
        // one goes on, even if the locked partner is marked as worn. With both unlocked and
        // neither worn, the first one in the name goes on; if either is worn, the choice stands.
        if (b->unlocked && !a->unlocked && !b->worn)
            WearBooster(b->id);
        else if (a->unlocked && !b->unlocked && !a->worn)
            WearBooster(a->id);
        else if (a->unlocked && b->unlocked && !a->worn && !b->worn)
            WearBooster(a->id);
    }
}

void CGameBoosterManager::RefreshPair(CButtonWidget& pair)
{
    const auto [tagA, tagB] = PairTags(pair);
    const SBooster* a = FindByWidgetTag(tagA);
    const SBooster* b = FindByWidgetTag(tagB);
    const bool both = a && b && a->unlocked && b->unlocked;
    pair.SetVisible(both);
    pair.SetCatchTouch(both);
}

// Stores the record as given: no slot is looked up and the booster count does not change.
void CGameBoosterManager::AddBooster(const SBooster& booster)
{
    m_Boosters[booster.id] = booster;
}

// The pointer stays valid while other records are added, because a map does not move its elements;
// the next LoadLevel ends it.
CGameBoosterManager::SBooster* CGameBoosterManager::FindBooster(const std::string& id)
{
    const auto found = m_Boosters.find(id);
    return found == m_Boosters.end() ? nullptr : &found->second;
}

// Searches the records one by one and passes over those without a slot, so a booster with no
// button cannot be found this way.
CGameBoosterManager::SBooster* CGameBoosterManager::FindByWidgetTag(int tag)
{
    for (auto& [id, booster] : m_Boosters)
    {
        if (const CButtonWidget* slot = booster.slot.Get(); slot && slot->GetTag() == tag)
            return &booster;
    }
    return nullptr;
}

int CGameBoosterManager::SlotIndex(const std::string& type)
{
    // The position in this list is the slot number handed to the player's profile, and LoadLevel
    // asks the profile by the same numbers, so the order must stay as it is.
    static const std::array<const char*, BODY_SLOTS> TYPES = {"head", "left_hand", "leg", "body", "right_hand"};
    for (int i = 0; i < BODY_SLOTS; ++i)
    {
        if (type == TYPES[static_cast<size_t>(i)])
            return i;
    }
    return 2;
}

// --- what the game asks ------------------------------------------------------------------------

bool CGameBoosterManager::IsBoosterActive(const std::string& id) const
{
    const auto found = m_Boosters.find(id);
    if (found == m_Boosters.end())
        return false;
    const SBooster& booster = found->second;
    // A booster with a cooldown of 30 does not count while it charges or stands ready, only while
    // its effect runs; one with a cooldown of 0 counts as long as it is worn and unlocked.
    return booster.unlocked && booster.worn && (booster.cooldown <= 0.0f || booster.state == E_BOOSTER_IN_EFFECT);
}

float CGameBoosterManager::GetBoosterEffect(const std::string& id) const
{
    const auto found = m_Boosters.find(id);
    // The value comes back whether or not the booster is worn or unlocked, so a caller that wants
    // it only while it acts must also ask IsBoosterActive.
    return found == m_Boosters.end() ? 0.0f : found->second.effect;
}

// --- wearing ---------------------------------------------------------------------------------

CGameBoosterManager::SBooster* CGameBoosterManager::FindNamed(const std::string& id, const char* call)
{
    SBooster* booster = FindBooster(id);
    if (!booster)
        TVZ::PrintError("%s: the booster table has no booster \"%s\"", call, id.c_str());
    return booster;
}

// Only the pair button is refreshed here. The slot of a booster that is already worn appears when
// WearBooster or RefreshHud next runs.
void CGameBoosterManager::ActivateBooster(const std::string& id)
{
    SBooster* booster = FindNamed(id, "ActivateBooster");
    if (!booster)
        return;
    booster->unlocked = true;
    if (CButtonWidget* pair = booster->pair.Get())
        RefreshPair(*pair);
}

void CGameBoosterManager::WearBooster(const std::string& id)
{
    SBooster* booster = FindNamed(id, "WearBooster");
    if (!booster)
        return;
    // Set before the obstacles are updated, so that a question to IsBoosterActive during that
    // update gets the new answer.
    booster->worn = true;
    ApplyObstacleEffect(id);
    if (CButtonWidget* slot = booster->slot.Get())
    {
        // A booster that is not available on this level stays away until a script activates it.
        slot->SetVisible(booster->unlocked);
        slot->SetCatchTouch(true);
        // A passive booster gets the normal look at once; one with a cooldown looks disabled until
        // UpdateCharge makes it ready.
        SetSlotLook(*booster, booster->cooldown <= 0.0f);
    }
    // A booster with a cooldown charges from the start.
    if (booster->cooldown > 0.0f)
    {
        if (ui::CImageWidget* charge = booster->charge.Get())
            charge->SetVisible(true);
        // Putting a booster on restarts its charge and clears a ready, in-effect or spent state. A
        // caller that wants to keep some charge, as the pair swap does, must set the timer
        // afterwards.
        booster->timer = 0.0f;
        booster->state = E_BOOSTER_CHARGING;
        ShowMarks(*booster, false);
    }
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->WearBooster(SlotIndex(booster->type), id);
}

void CGameBoosterManager::UnwearBooster(const std::string& id)
{
    SBooster* booster = FindNamed(id, "UnwearBooster");
    if (!booster)
        return;
    // Cleared before the obstacles are updated, for the same reason as in WearBooster. The
    // unlocked flag, state and timer are left alone.
    booster->worn = false;
    if (CButtonWidget* slot = booster->slot.Get())
    {
        slot->SetCatchTouch(false);
        slot->SetVisible(false);
    }
    if (particles::CEmmiterWidget* effect = booster->slotEffect.Get())
        effect->Stop();
    ApplyObstacleEffect(id);
    // Taken off in the profile too: a pair on two body slots is not worn twice at the next level.
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->TakeOffBooster(id);
}

void CGameBoosterManager::RefreshHud()
{
    // Ranks follow the map's order, which is by id, and hidden boosters take no number: with three
    // shown, they get 0, 1 and 2.
    int shown = 0;
    for (auto& [id, booster] : m_Boosters)
    {
        CButtonWidget* slot = booster.slot.Get();
        if (!slot)
            continue;
        if (booster.worn && booster.unlocked && booster.state != E_BOOSTER_SPENT)
        {
            // A slot that comes back into view starts its count again from 0. One that is already
            // visible keeps its timer, which lets a charge taken over in a pair swap survive this
            // call.
            if (!slot->IsVisible())
            {
                booster.timer = 0.0f;
                SetSlotLook(booster, false);
            }
            slot->SetVisible(true);
            booster.hudIndex = shown++;
        }
        else
        {
            slot->SetVisible(false);
            SetSlotLook(booster, false);
        }
    }
}

void CGameBoosterManager::ApplyObstacleEffect(const std::string& id)
{
    const auto kind = std::find_if(OBSTACLE_BOOSTERS.begin(), OBSTACLE_BOOSTERS.end(),
                                   [&id](const SObstacleBooster& entry) { return id == entry.id; });
    // Most boosters do not touch obstacles and leave here; without a scene there are no objects to
    // update.
    if (kind == OBSTACLE_BOOSTERS.end() || !g_GameScene)
        return;
    for (CBasePathObject* object : g_GameScene->GetField().GetObjects())
    {
        const std::string& resource = object->GetResourceId();
        const bool lightened = std::any_of(kind->obstacles.begin(), kind->obstacles.end(), [&resource](const char* obstacle) {
            return resource.find(obstacle) != std::string::npos;
        });
        // The same call serves putting on and taking off: the object works out its requirements
        // again from the current state.
        if (lightened)
            object->UpdateRequirements();
    }
}

// --- clicks ----------------------------------------------------------------------------------

void CGameBoosterManager::OnBoosterClicked(CButtonWidget* widget, ui::CButtonWidget_EventType event)
{
    if (event != ui::ButtonEvent_Clicked || !widget)
        return;
    SBooster* booster = FindByWidgetTag(widget->GetTag());
    // Only a ready booster acts, and a passive one never gets there because its charge is not run.
    // If Act finds nothing to do, AfterUse is skipped and the booster stays ready for a later
    // click.
    if (!booster || booster->state != E_BOOSTER_READY || !Act(*booster))
        return;
    AfterUse(*booster);
}

// Chooses the action by id; an id with no branch here returns false, so its charge is never spent.
bool CGameBoosterManager::Act(SBooster& booster)
{
    bool used = false;
    const std::vector<CBaseBuilding*> buildings = Buildings();
    // A producing building of level 0 is left out, so it neither gets the action nor counts as a
    // use.
    const auto producing = [](const CBaseBuilding* building) {
        return building->GetBuildingKind() == E_BUILDING_PRODUCING && building->GetLevel() > 0;
    };
    if (booster.id == "hat")
    {
        for (CBaseBuilding* building : buildings)
        {
            if (!producing(building))
                continue;
            building->CollectProduct(false);
            PlayEffect(booster, 0.0f);
            ProgressTrophy("trophy_4");
            used = true;
        }
    }
    else if (booster.id == "hands")
    {
        // Asked once before the loop, so the same answer holds for all buildings of this click.
        const bool hat = IsBoosterActive("hat");
        for (CBaseBuilding* building : buildings)
        {
            if (!producing(building))
                continue;
            // Any producing building above level 0 spends the charge, even if FinishProduction
            // returns false; the trophy advances only where it returns true.
            used = true;
            if (building->FinishProduction())
                ProgressTrophy("trophy_4");
            if (hat)
                building->CollectProduct(false);
        }
        if (used)
            PlayEffect(booster, EFFECT_TIME);
    }
    else if (booster.id == "clock")
    {
        for (CBaseBuilding* building : buildings)
        {
            auto* main = building->GetBuildingKind() == E_BUILDING_MAIN ? dynamic_cast<CMainBuilding*>(building) : nullptr;
            if (!main)
                continue;
            used = true;
            main->DropParachute();
            ProgressTrophy("trophy_4");
        }
        if (used)
            PlayEffect(booster, EFFECT_TIME);
    }
    else if (booster.id == "crown")
    {
        for (CBaseBuilding* building : buildings)
        {
            const int kind = building->GetBuildingKind();
            // Unlike the hands, the crown counts as used only if BuildInstantly succeeds
            // somewhere, so a click with nothing to build keeps the charge.
            if ((kind == E_BUILDING_PRODUCING || kind == E_BUILDING_MAIN) && building->BuildInstantly())
            {
                ProgressTrophy("trophy_4");
                used = true;
            }
        }
        if (used)
        {
            // The crown's work is done for now: the hat of its pair goes on.
            CButtonWidget* pair = booster.pair.Get();
            // The crown's record is changed but not erased, so the booster reference stays valid
            // here and in AfterUse.
            UnwearBooster("crown");
            WearBooster("hat");
            if (pair)
            {
                // Closes the way back to the crown; a later RefreshPair, for instance from
                // ActivateBooster, shows the button again if both are unlocked.
                pair->SetVisible(false);
                pair->SetCatchTouch(false);
            }
            // Comes after UnwearBooster, which would stop the emitter.
            PlayEffect(booster, EFFECT_TIME);
        }
    }
    return used;
}

void CGameBoosterManager::AfterUse(SBooster& booster)
{
    // The set holds ids, so using one booster twice counts once.
    m_Used.insert(booster.id);
    int used = 0;
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    if (const CGameBonusManager* bonuses = scene ? scene->GetBonusManager() : nullptr)
        used = bonuses->GetUsedKindCount();
    // One bonus kind and two boosters give 1 + 2 = 3, which meets the goal. With all three kinds
    // used the goal is already met and the boosters need not be added.
    if (used != CGameBonusManager::KINDS)
        used += static_cast<int>(m_Used.size());
    if (used >= TROPHY_GOAL)
        ProgressTrophy("trophy_23");
    // Every branch below counts from 0, either the new charge or the time in effect.
    booster.timer = 0.0f;
    if (ui::CImageWidget* charge = booster.charge.Get())
        charge->SetVisible(true);
    if (booster.effect_time == 0.0f)
    {
        SetSlotLook(booster, false);
        ShowMarks(booster, false);
        booster.state = E_BOOSTER_CHARGING;
        RefreshHud();
    }
    else if (booster.effect_time == ONE_USE)
    {
        booster.state = E_BOOSTER_SPENT;
        RefreshHud();
    }
    else
    {
        booster.state = E_BOOSTER_IN_EFFECT;
    }
}

void CGameBoosterManager::OnPairClicked(CButtonWidget* widget, ui::CButtonWidget_EventType)
{
    if (!widget)
        return;
    const auto [tagA, tagB] = PairTags(*widget);
    SBooster* a = FindByWidgetTag(tagA);
    SBooster* b = FindByWidgetTag(tagB);
    if (!a || !b)
        return;
    // The booster put on takes over the charge of the one taken off.
    const auto swap = [this](SBooster& off, SBooster& on) {
        // WearBooster sets the new booster's timer to 0, so the old charge is written only after
        // it.
        const float timer = off.timer;
        UnwearBooster(off.id);
        WearBooster(on.id);
        // The small lead keeps a full charge just short of the end. With two cooldowns of 30 and a
        // ready booster taken off, the new timer is 29.99, and the next frame carries it over the
        // limit and makes it ready; at exactly 30 that step would be skipped.
        if (on.cooldown > 0.0f)
            on.timer = timer - SWAP_LEAD;
    };
    if (a->worn)
        swap(*a, *b);
    else if (b->worn)
        swap(*b, *a);
    RefreshHud();
}

// --- the frame -------------------------------------------------------------------------------

ui::ReturnCodes CGameBoosterManager::Update(float dt)
{
    const ui::ReturnCodes result = CBaseWidget::Update(dt);
    if (result != ui::RC_CONTINUE)
        return result;
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    if (!scene || scene->IsPaused())
        return ui::RC_CONTINUE;
    for (auto& [id, booster] : m_Boosters)
    {
        // Time stands still for a booster that is locked or taken off.
        if (!booster.unlocked || !booster.worn)
            continue;
        UpdateHover(booster);
        if (booster.cooldown > 0.0f)
            UpdateCharge(booster, dt);
    }
    return ui::RC_CONTINUE;
}

void CGameBoosterManager::UpdateHover(SBooster& booster)
{
    CButtonWidget* slot = booster.slot.Get();
    const TVZ::CInputState* input = CGameServices::GetInput();
    if (!slot || !input || !slot->GetCatchTouch() || !slot->IsVisible())
        return;
    const bool inside = slot->HitTest(input->m_MousePosition);
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CInfoPanel* panel = scene ? scene->GetInfoPanel() : nullptr;
    // The flag makes the text appear once on entry instead of on each frame the pointer stays.
    if (!booster.hovered && inside)
    {
        booster.hovered = true;
        if (panel)
        {
            panel->ShowMessage("booster_" + booster.id + "_text");
            // Marks the panel as showing this slot's text: the third booster shown has index 2 and
            // gives tag 5002.
            panel->SetTag(HOVER_TAG_BASE + booster.hudIndex);
        }
    }
    else if (booster.hovered && !inside)
    {
        booster.hovered = false;
        // If the panel has been given another tag since, it belongs to another text and is left
        // open.
        if (panel && panel->GetTag() == HOVER_TAG_BASE + booster.hudIndex)
            panel->Hide();
    }
}

void CGameBoosterManager::UpdateCharge(SBooster& booster, float dt)
{
    if (booster.state == E_BOOSTER_CHARGING)
    {
        // Once the timer reaches the cooldown this block is not entered again, so the sound and
        // the effect play once per charge.
        if (booster.timer < booster.cooldown)
        {
            booster.timer += dt;
            if (booster.timer >= booster.cooldown)
            {
                booster.timer = booster.cooldown;
                SetSlotLook(booster, true);
                ShowMarks(booster, true);
                if (ui::CImageWidget* charge = booster.charge.Get())
                    charge->SetVisible(false);
                booster.state = E_BOOSTER_READY;
                PlayEffect(booster, EFFECT_TIME);
                CGameServices::PlaySound(READY_SOUND);
            }
        }
        if (ui::CImageWidget* charge = booster.charge.Get())
            charge->Crop(1.0f, std::clamp(booster.timer / booster.cooldown, 0.0f, 1.0f), true);
    }
    else if (booster.state == E_BOOSTER_IN_EFFECT)
    {
        if (booster.timer < booster.effect_time)
            booster.timer += dt;
        // Checked in the same frame the time is added, so the effect ends in the frame that
        // reaches its limit; charging then starts with the next frame.
        if (booster.timer >= booster.effect_time)
        {
            booster.timer = 0.0f;
            SetSlotLook(booster, false);
            ShowMarks(booster, false);
            if (ui::CImageWidget* charge = booster.charge.Get())
                charge->SetVisible(true);
            booster.state = E_BOOSTER_CHARGING;
            if (particles::CEmmiterWidget* effect = booster.slotEffect.Get())
                effect->Stop();
        }
    }
}

// --- looks -----------------------------------------------------------------------------------

void CGameBoosterManager::SetSlotLook(SBooster& booster, bool ready)
{
    if (CButtonWidget* slot = booster.slot.Get())
        slot->SetDisabled(!ready);
}

void CGameBoosterManager::ShowMarks(SBooster& booster, bool ready)
{
    CButtonWidget* slot = booster.slot.Get();
    if (!slot)
        return;
    // Both marks are optional; a slot without one simply skips it.
    if (CBaseWidget* mark = slot->GetChildByTag(TAG_READY_MARK, false))
        mark->SetVisible(ready);
    if (CBaseWidget* mark = slot->GetChildByTag(TAG_UNREADY_MARK, false))
        mark->SetVisible(!ready);
}

void CGameBoosterManager::PlayEffect(SBooster& booster, float seconds)
{
    if (particles::CEmmiterWidget* effect = booster.slotEffect.Get())
        effect->Play(seconds);
}

void CGameBoosterManager::ProgressTrophy(const char* id)
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ProgressTrophy(id, 1);
}

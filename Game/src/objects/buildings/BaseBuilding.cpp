/*
 * Drives a building's level, its production cycle and its marks. A click asks for a repair order;
 * when the work ends, OnWorkComplete moves the level through the virtual SetLevel, which refreshes
 * the marks and may restart production. Update counts m_ProductionTimer up to m_ProductionTime,
 * then hands over to Produce or CollectProduct. The same timer also holds the negative states, so
 * work and boosters steer the cycle through it. Init has to run before Load because it resets the
 * level and its maximum, and a subclass sets its own maximum between the two.
 */
#include "objects/buildings/BaseBuilding.h"

#include "core/Console.h"
#include "core/Random.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "level/BoosterEffects.h"
#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/InfoDisplay.h"
#include "level/ResourceCounters.h"
#include "objects/Field.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr int READY_BURST = 200;
// How far the marks bob, and how long one way takes.
constexpr float BOB_HEIGHT = 10.0f;
constexpr float BOB_TIME = 0.9f;
} // namespace

CBaseBuilding::CBaseBuilding()
{
    m_Category = E_OBJECT_BUILDING;
}

CBaseBuilding::~CBaseBuilding()
{
    // An entry may be null or already destroyed, and a widget whose parent is this building is
    // left to its subtree. The rest hang under other parents and would outlive the building if
    // they were not destroyed here.
    for (CWidgetRef<CBaseWidget>& ref : m_Outside)
    {
        CBaseWidget* widget = ref.Get();
        if (widget && widget->GetParent() != this && !widget->IsDestroyed())
            widget->Destroy();
    }
}

void CBaseBuilding::Init()
{
    CBasePathObject::Init();
    m_Level = 0;
    m_MaxLevel = 1;
    m_Kind = E_BUILDING_PLAIN;
    m_ProductionTimer = 0.0f;
    m_ProductionTime = CGameServices::GetConfigFloat("building_production_time", DEFAULT_PRODUCTION_TIME);
    // The negated comparison also catches NaN, and isfinite catches infinity. The time has to be
    // positive because Update divides by it.
    if (!(m_ProductionTime > 0.0f) || !std::isfinite(m_ProductionTime))
    {
        TVZ::PrintError("\"building_production_time\" is %g: the buildings produce every %g seconds", m_ProductionTime,
                        DEFAULT_PRODUCTION_TIME);
        m_ProductionTime = DEFAULT_PRODUCTION_TIME;
    }
    ui::CImageWidget* ready = CreateImageWidget(BUILD_READY_ICON);
    ready->SetVisible(false);
    m_ReadyIcon.Reset(ready);
    // PlaceMarks later moves the marks out of this building's subtree, so the destructor has to
    // know them from the start.
    KeepOutside(ready);
    ui::CImageWidget* unready = CreateImageWidget(BUILD_UNREADY_ICON);
    unready->SetVisible(false);
    m_UnreadyIcon.Reset(unready);
    KeepOutside(unready);
    auto* effect = Create<particles::CEmmiterWidget>();
    effect->LoadFromFile(READY_EFFECT);
    m_ReadyEffect.Reset(effect);
    KeepOutside(effect);
    m_InWork = false;
}

void CBaseBuilding::KeepOutside(CBaseWidget* widget)
{
    if (widget)
        m_Outside.emplace_back(widget);
}

bool CBaseBuilding::IsDrawnFlipped() const
{
    // Mirroring shows as a negative x scale on the container; without a container the building
    // counts as unflipped.
    const CBaseWidget* container = GetObjectContainer();
    return container && container->GetScale().x < 0.0f;
}

int CBaseBuilding::CheckLevel(int level, const char* what) const
{
    if (level >= 0 && level <= m_MaxLevel)
        return level;
    // The inner max keeps the clamp's bounds in order even if the maximum is negative. With a
    // maximum of 3, level 5 becomes 3 and level -1 becomes 0.
    const int kept = std::clamp(level, 0, std::max(0, m_MaxLevel));
    TVZ::PrintError("The building \"%s\" was given the level %d (%s), beyond its levels 0 to %d: it takes the level %d",
                    GetResourceId().c_str(), level, what, m_MaxLevel, kept);
    return kept;
}

int CBaseBuilding::TakeQueuedResource(std::deque<int32_t>& queue, const char* what)
{
    int index = -1;
    if (!queue.empty())
    {
        index = queue.front();
        // Removed before the range check, so a bad entry costs one random pick and the next call
        // reads the entry behind it.
        queue.pop_front();
        if (index < 0 || index >= IResourceCounters::COUNT)
        {
            TVZ::PrintError("The %s was given the resource %d, which is none of the resources 0 to %d: it takes one "
                            "at random",
                            what, index, IResourceCounters::COUNT - 1);
            index = -1;
        }
    }
    return index >= 0 ? index : TVZ::Rand() % IResourceCounters::COUNT;
}

// --- loading and saving ----------------------------------------------------------------------

void CBaseBuilding::LoadSingleLevel(const pugi::xml_node& node, int kind)
{
    // The order matters: Load checks the level against the maximum, and CreateLooks needs both the
    // loaded level and the final skin to build its picture path.
    m_MaxLevel = 1;
    CBaseBuilding::Load(node);
    ApplySkinFallback();
    CreateLooks();
    m_Kind = kind;
}

void CBaseBuilding::Load(const pugi::xml_node& node)
{
    CBasePathObject::Load(node);
    // A missing attribute reads as 0, which means not built.
    m_Level = CheckLevel(node.attribute("level").as_int(), "in the level file");
    m_ProductPosition =
        TVZ::Vector(node.attribute("product_x").as_float(), node.attribute("product_y").as_float(), 0.0f);
    if (m_Level >= m_MaxLevel)
        SetComplete(true);
}

void CBaseBuilding::Save(pugi::xml_node& node)
{
    CBasePathObject::Save(node);
    node.append_attribute("level") = m_Level;
    node.append_attribute("product_x") = m_ProductPosition.x;
    node.append_attribute("product_y") = m_ProductPosition.y;
}

std::string CBaseBuilding::GetConfigKey()
{
    // The key changes with the level: "building_main" at level 1 gives "building_main_1".
    // Requirements read under the old key are stale after a level change.
    return GetResourceId() + "_" + std::to_string(m_Level);
}

void CBaseBuilding::SetProductPosition(const TVZ::Vector& position)
{
    m_ProductPosition = TVZ::Vector(position.x, position.y, 0.0f);
}

void CBaseBuilding::ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const
{
    CBasePathObject::ListLaterPictures(pictures, layouts);
    // At level 1 of 3 this lists the pictures of levels 2 and 3; at the maximum level it adds
    // nothing.
    for (int level = m_Level + 1; level <= m_MaxLevel; ++level)
        pictures.push_back(GetLevelPicture(level));
}

std::string CBaseBuilding::GetLevelPicture(int level) const
{
    return "images/elements/" + GetSkin() + GetPictureFolder() + "/level_" + std::to_string(level) + ".png";
}

void CBaseBuilding::ApplySkinFallback()
{
    if (!CGameServices::DirectoryExists("images/elements/" + GetSkin() + GetPictureFolder()))
        SetSkin("night");
}

void CBaseBuilding::CreateLooks()
{
    ui::CImageWidget* current = CreateImageWidget(GetLevelPicture(m_Level));
    // Both looks start with the same picture; PresentLevelChange gives this one the new texture
    // before it fades in.
    ui::CImageWidget* next = CreateImageWidget(GetLevelPicture(m_Level));
    next->SetVisible(false);
    m_CurrentLook.Reset(current);
    m_NextLook.Reset(next);
    if (CBaseWidget* container = GetObjectContainer())
    {
        container->AddChild(current);
        container->AddChild(next);
    }
}

// --- the marks ---------------------------------------------------------------------------------

void CBaseBuilding::OnAddedToParent()
{
    CBasePathObject::OnAddedToParent();
    if (!g_GameScene)
        return;
    PlaceMarks();
}

void CBaseBuilding::PlaceMarks()
{
    // The scene is used without a check, so callers must make sure g_GameScene is set, as
    // OnAddedToParent does.
    CBaseWidget* layer = g_GameScene->GetArrowContainer();
    ui::CImageWidget* ready = m_ReadyIcon.Get();
    ui::CImageWidget* unready = m_UnreadyIcon.Get();
    particles::CEmmiterWidget* effect = m_ReadyEffect.Get();
    if (!layer || !ready || !unready || !effect)
        return;
    // Beside the right edge; the unflipped main building's marks stand inside its left edge.
    float shift = 0.0f;
    // With a right edge of 80 the marks stand 70 from the building's position; with a left edge of
    // -90 those of the unflipped main building stand at -80. Without a configuration record the
    // shift stays 0.
    if (m_Config && GetResourceId() == "building_main" && !IsDrawnFlipped())
        shift = m_Config->left + 10.0f;
    else if (m_Config)
        shift = m_Config->right - 10.0f;
    const TVZ::Vector at = GetPosition() + TVZ::Vector(shift, 0.0f, 0.0f);
    for (CBaseWidget* mark : {static_cast<CBaseWidget*>(ready), static_cast<CBaseWidget*>(unready),
                              static_cast<CBaseWidget*>(effect)})
    {
        if (mark->GetParent() != layer)
            mark->MoveToParent(layer, false);
        mark->SetPosition(at);
    }
    ready->SetScaleF(ICON_SCALE, ICON_SCALE, ICON_SCALE);
    unready->SetScaleF(ICON_SCALE, ICON_SCALE, ICON_SCALE);
    // The bob is created only once. A second queue on the same marks would add its offsets to
    // those of the first.
    if (m_MarksBob.Get())
        return;
    // Up, then down again, for ever; the effect follows each move a little later.
    auto* bob = Create<helpers::CActionQueue>();
    // The two offsets, -10 and 10, cancel out, so the endless repeat does not make the marks
    // drift.
    for (float dy : {-BOB_HEIGHT, BOB_HEIGHT})
    {
        const TVZ::Vector offset(0.0f, dy, 0.0f);
        bob->AddAction(new helpers::CMoveByAction(BOB_TIME, ready, offset, helpers::EasingType_SineOut, 0.0f));
        bob->AddAction(new helpers::CMoveByAction(BOB_TIME, unready, offset, helpers::EasingType_SineOut, 0.0f));
        bob->AddAction(new helpers::CMoveByAction(BOB_TIME, effect, offset, helpers::EasingType_Linear, BOB_TIME));
    }
    bob->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    m_MarksBob.Reset(bob);
    AddChild(bob);
}

void CBaseBuilding::ShowReady(bool playEffect)
{
    ui::CImageWidget* ready = m_ReadyIcon.Get();
    ui::CImageWidget* unready = m_UnreadyIcon.Get();
    if (!ready || !unready)
        return;
    if (!IsVisible() || m_Level >= m_MaxLevel)
    {
        ready->SetVisible(false);
        unready->SetVisible(false);
        return;
    }
    // The check-only call needs a list to fill, but only its yes or no matters here.
    Items scratch;
    if (!CheckNeeds(scratch, true))
    {
        unready->SetVisible(true);
        ready->SetVisible(false);
        return;
    }
    // Tested before the mark is shown below, so the pulse, burst and sound come only when it turns
    // ready and not on each refresh. The pulse grows the icon from 0.65 to 0.9 and back.
    if (!ready->IsVisible())
    {
        auto* pulse = Create<helpers::CActionQueue>();
        const float z = ready->GetScale().z;
        pulse->AddAction(
            new helpers::CScaleToAction(0.2f, ready, TVZ::Vector(0.9f, 0.9f, z), helpers::EasingType_SineIn, 0.2f));
        pulse->AddAction(new helpers::CScaleToAction(0.1f, ready, TVZ::Vector(ICON_SCALE, ICON_SCALE, z),
                                                     helpers::EasingType_SineIn, 0.1f));
        AddChild(pulse);
        if (playEffect)
        {
            if (particles::CEmmiterWidget* effect = m_ReadyEffect.Get())
                effect->Shoot(READY_BURST);
            CGameServices::PlaySound("game_building_ready");
        }
    }
    unready->SetVisible(false);
    ready->SetVisible(true);
}

// --- orders and work ----------------------------------------------------------------------------

bool CBaseBuilding::OnClick()
{
    if (m_Level >= m_MaxLevel)
        return false;
    return AskForOrder(E_ACTION_REPAIR, E_PERFORMER_WORKER);
}

void CBaseBuilding::OnHit()
{
    CGameServices::PlaySound("game_hit_repair");
}

bool CBaseBuilding::CheckNeeds(Items& missing, bool checkOnly)
{
    // A complete building has no next level to pay for, so leftovers in the caller's list are
    // cleared and the common check is skipped.
    if (m_Level == m_MaxLevel)
    {
        missing.clear();
        return true;
    }
    return CBasePathObject::CheckNeeds(missing, checkOnly);
}

void CBaseBuilding::OnWorkStart()
{
    m_InWork = true;
    // A cycle that has already ended stays ended. Any other state becomes held and loses its
    // elapsed time: a cycle at 12 of 30 seconds starts again from 0 after the work.
    if (m_ProductionTimer != NO_CYCLE)
        m_ProductionTimer = CYCLE_HELD;
}

void CBaseBuilding::OnWorkComplete()
{
    // Cleared before anything else, because RestartProduction would hold the cycle again while
    // this flag is set.
    m_InWork = false;
    if (m_Dismantling)
    {
        SetLevel(m_Level - 1, true);
        SetComplete(false);
    }
    else
    {
        SetLevel(m_Level + 1, false);
    }
    SetCatchTouch(true);
    if (m_ProductionTimer != NO_CYCLE)
        RestartProduction();
    if (m_Dismantling)
        HidePersons();
}

void CBaseBuilding::ResetWork()
{
    m_InWork = false;
    m_Working = false;
    // Hidden before the restart, since RestartProduction shows the same bar again for a built
    // building whose cycle goes on.
    if (ui::CSliderWidget* bar = GetProgressBar())
        bar->SetVisible(false);
    SetCatchTouch(true);
    if (m_ProductionTimer != NO_CYCLE)
        RestartProduction();
}

void CBaseBuilding::SetLevel(int level, bool lowering)
{
    (void)lowering;
    m_Level = CheckLevel(level, "by a level change");
    if (m_Level >= m_MaxLevel)
        SetComplete(true);
    // Level 0 offers building and any higher level offers upgrading, so lowering a building to 0
    // brings the build icons back.
    if (ui::CImageWidget* ready = m_ReadyIcon.Get())
        ready->SetTexture(m_Level > 0 ? UPGRADE_READY_ICON : BUILD_READY_ICON);
    if (ui::CImageWidget* unready = m_UnreadyIcon.Get())
        unready->SetTexture(m_Level > 0 ? UPGRADE_UNREADY_ICON : BUILD_UNREADY_ICON);
    // NO_CYCLE is left untouched, so a level change alone does not start a new cycle after one
    // that has ended.
    if (m_Kind == E_BUILDING_PRODUCING && m_Level > 0 && m_ProductionTimer != NO_CYCLE)
        RestartProduction();
    ShowReady(true);
}

// --- production -----------------------------------------------------------------------------------

void CBaseBuilding::RestartProduction()
{
    // Held instead of started; OnWorkComplete and ResetWork clear the flag and call this again.
    if (m_InWork)
    {
        m_ProductionTimer = CYCLE_HELD;
        return;
    }
    m_ProductionTimer = 0.0f;
    if (ui::CSliderWidget* bar = GetProgressBar())
    {
        if (m_Level > 0)
            bar->SetVisible(true);
        bar->SetPercent(0.0f, false);
    }
}

ReturnCodes CBaseBuilding::Update(float dt)
{
    const ReturnCodes result = CBasePathObject::Update(dt);
    if (!g_GameScene)
        return result;
    // Both negative states, NO_CYCLE and CYCLE_HELD, stop here, as does a timer that is already at
    // or past the production time.
    if (m_ProductionTimer < 0.0f || m_Kind != E_BUILDING_PRODUCING || m_Level <= 0 ||
        !(m_ProductionTimer < m_ProductionTime))
        return result;
    m_ProductionTimer += dt;
    ui::CSliderWidget* bar = GetProgressBar();
    if (bar)
    {
        bar->SetPercent(std::min(1.0f, m_ProductionTimer / m_ProductionTime), false);
        bar->SetVisible(true);
    }
    if (m_ProductionTimer < m_ProductionTime)
        return result;
    // Set before the product is handled, so the cycle ends exactly once and an override of Produce
    // or CollectProduct can start the next one without being overwritten.
    m_ProductionTimer = NO_CYCLE;
    const IBoosterEffects* boosters = g_GameScene->GetBoosterManager();
    if (boosters && boosters->IsBoosterActive("hat"))
        CollectProduct(true);
    else
        Produce();
    // The bar is fetched again because the virtual calls above may have changed it. If they
    // restarted the cycle, the next Update shows it again.
    if ((bar = GetProgressBar()))
        bar->SetVisible(false);
    return result;
}

bool CBaseBuilding::CollectProduct(bool force)
{
    (void)force;
    return true;
}

bool CBaseBuilding::FinishProduction()
{
    // Only a cycle strictly between its start and end qualifies: 0, the held state and the ended
    // state are all refused.
    if (m_Level == 0 || !(m_ProductionTimer > 0.0f) || !(m_ProductionTimer < m_ProductionTime))
        return false;
    // With 30 seconds the timer jumps to 29.99, and the next Update with a dt above that remainder
    // ends the cycle by its normal path, including the choice between Produce and CollectProduct.
    m_ProductionTimer = m_ProductionTime - 0.01f;
    if (ui::CSliderWidget* bar = GetProgressBar())
        bar->SetVisible(false);
    return true;
}

bool CBaseBuilding::BuildInstantly()
{
    if (!(m_Kind == E_BUILDING_MAIN || m_Level != 0) || m_Level >= m_MaxLevel || CGameActionManager::GetSceneQueue().HasAction(this) ||
        m_InWork)
        return false;
    // Read before OnWorkComplete, which can turn a held timer into a running one and so hide that
    // no cycle was running.
    const bool noCycle = m_ProductionTimer < 0.0f;
    // Taking the normal completion path keeps the level, marks and touch handling the same as
    // after real work, including what subclasses add.
    OnWorkComplete();
    if (noCycle || m_Kind == E_BUILDING_MAIN)
    {
        // A building that had no running cycle must not gain one from the instant level, and the
        // main building is left without one in either case.
        m_ProductionTimer = NO_CYCLE;
        if (ui::CSliderWidget* bar = GetProgressBar())
            bar->SetVisible(false);
    }
    return true;
}

// --- the information panel ----------------------------------------------------------------------

void CBaseBuilding::AppendInfo(IInfoDisplay& panel, int& line)
{
    if (m_Kind != E_BUILDING_PRODUCING || !m_Config)
        return;
    const bool built = m_Level >= m_MaxLevel;
    panel.SetLine(line, built ? E_INFO_LINE_GIVES : E_INFO_LINE_WILL_GIVE, "");
    // A complete building lists what its record gives; below the maximum the record's stock is
    // listed under the "will give" heading.
    for (const auto& [id, count] : built ? m_Config->gives : m_Config->stock)
        panel.SetLineItems(line, id, count);
    // Advanced only when a line was written, so the caller's next line follows without a gap.
    ++line;
}

// --- the level change presentation ----------------------------------------------------------------

helpers::CBaseAction* CBaseBuilding::MakeCallback(std::function<void()> callback)
{
    auto* action = new helpers::CCallbackAction(std::move(callback));
    // The callbacks capture a raw this, and the queue may still hold them when the building goes;
    // the guard ties them to its life.
    action->SetGuard(GetLifeToken());
    return action;
}

void CBaseBuilding::SwapLooks(int level)
{
    if (ui::CImageWidget* current = m_CurrentLook.Get())
    {
        // The new picture and full opacity come before the next look is hidden, so the building
        // does not vanish between the two. The opacity has to be restored because the fade took it
        // down.
        current->SetTexture(GetLevelPicture(level));
        current->SetOpacity(255.0f);
    }
    if (ui::CImageWidget* next = m_NextLook.Get())
        next->SetVisible(false);
}

helpers::CBaseAction* CBaseBuilding::MakeLookSwap(int level)
{
    return MakeCallback([this, level] { SwapLooks(level); });
}

void CBaseBuilding::AddLevelChangeActions(helpers::CActionQueue& queue, int level)
{
    queue.AddAction(new helpers::CShowAction(0.4f, m_NextLook.Get(), helpers::EasingType_Linear, 0.15f));
    queue.AddAction(new helpers::CHideAction(0.25f, m_CurrentLook.Get(), helpers::EasingType_Linear, 0.3f));
    // Added last: swapping before the fades would put the new picture on the look that is still
    // fading out.
    queue.AddAction(MakeLookSwap(level));
}

void CBaseBuilding::PresentLevelChange(int level, const char* ownSound, bool markAgain)
{
    if (ui::CImageWidget* next = m_NextLook.Get())
    {
        // The next look is made visible but fully transparent, so the fade starts from nothing
        // instead of flashing the new picture.
        next->SetTexture(GetLevelPicture(level));
        next->SetOpacity(0.0f);
        next->SetVisible(true);
    }
    auto* queue = Create<helpers::CActionQueue>();
    AddLevelChangeActions(*queue, level);
    AddChild(queue);
    // The requirements have to be refreshed before ShowReady, or the marks would be judged by the
    // needs of the previous level.
    UpdateRequirements();
    if (markAgain)
        ShowReady(true);
    CGameServices::PlaySound("game_build_complete");
    if (ownSound)
        CGameServices::PlaySound(ownSound);
    // There may be no current player, in which case the trophy gets no progress.
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ProgressTrophy("trophy_17", 1);
}

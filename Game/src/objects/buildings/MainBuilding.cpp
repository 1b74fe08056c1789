/*
 * Runs the main house with its overlay, its persons and the parachute that delivers queued
 * resources. Load settles the level first, since the persons' layout depends on it, and
 * OnAddedToParent then places overlays, persons and parachute beside the building, each only once.
 * SetLevel activates a worker, prepares the next overlay and starts the presentation, whose queued
 * callback brings persons and pictures to the new level. Apart from that, AddItemToQueue stores
 * resource indices, DropParachute plays the fall, and its last action calls DeliverParachute,
 * which takes one index and credits it.
 */
#include "objects/buildings/MainBuilding.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/BalanceConfig.h"
#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/PopUps.h"
#include "level/ResourceCounters.h"
#include "objects/Field.h"
#include "persons/Worker.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Both are added to the building's own layer, which puts the persons above the overlay and the
// overlay above the house.
constexpr int OVERLAY_LAYER = 50;
constexpr int PERSONS_LAYER = 100;
} // namespace

std::string CMainBuilding::GetPersonsLayout(int level)
{
    // The file numbers start at 1 while levels start at 0, so level 0 uses main_1.xml and level 2
    // uses main_3.xml.
    return "xml/screens/game/buildings_persons/main_" + std::to_string(level + 1) + ".xml";
}

std::string CMainBuilding::GetOverlayPicture(int level) const
{
    return "images/elements/" + GetSkin() + GetPictureFolder() + "/level_" + std::to_string(level) + "_overlay.png";
}

void CMainBuilding::ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const
{
    CBaseBuilding::ListLaterPictures(pictures, layouts);
    // At level 1 of 3 this adds the overlays of levels 2 and 3 and the layouts main_3.xml and
    // main_4.xml.
    for (int level = m_Level + 1; level <= m_MaxLevel; ++level)
    {
        pictures.push_back(GetOverlayPicture(level));
        layouts.push_back(GetPersonsLayout(level));
    }
}

void CMainBuilding::Load(const pugi::xml_node& node)
{
    m_MaxLevel = CBalanceConfig::GetInstance().GetHouseMaxLevel(CBalanceConfig::HOUSE_MAIN);
    CBaseBuilding::Load(node);
    if (CGameServices::GetConfigBool("stable_workers_mode", false))
    {
        // This mode overrides the level from the node: the house starts at its top level, or one
        // below if the scene's key is configured.
        m_Level = m_MaxLevel;
        if (g_GameScene)
        {
            const std::string key = std::string(g_GameScene->IsGVMode() ? "stable_workers_mode_gv_"
                                                                         : "stable_workers_mode_") +
                                    std::to_string(g_GameScene->GetLevel());
            // A house that may not be built at all on the level stays unbuilt.
            const bool oneBelow = CGameServices::HasConfigBool(key);
            if (oneBelow)
                m_Level = std::max(0, m_MaxLevel - 1);
            SetComplete(!oneBelow);
        }
        else
        {
            SetComplete(m_Level >= m_MaxLevel);
        }
    }
    ApplySkinFallback();
    auto* persons = Create<CBaseWidget>();
    persons->LoadFromFile(GetPersonsLayout(m_Level));
    persons->SetVisible(true);
    m_Persons.Reset(persons);
    KeepOutside(persons);
    CreateLooks();
    m_Kind = E_BUILDING_MAIN;
    // This widget only holds the landing position, which GetParachutePos and SetParachutePos read
    // and write.
    auto* landing = Create<CBaseWidget>();
    m_ParachutePosition.Reset(landing);
    KeepOutside(landing);
    if (ui::CImageWidget* ready = m_ReadyIcon.Get())
        ready->SetTexture(UPGRADE_READY_ICON);
    if (ui::CImageWidget* unready = m_UnreadyIcon.Get())
        unready->SetTexture(UPGRADE_UNREADY_ICON);
}

void CMainBuilding::OnAddedToParent()
{
    if (g_SceneEditor)
        return;
    CBaseBuilding::OnAddedToParent();
    PlaceOverlays();
    PlacePersons();
    CreateParachute();
}

void CMainBuilding::PlaceOverlays()
{
    CBaseWidget* parent = GetParent();
    // An overlay that exists already means that an earlier call did the work.
    if (!parent || m_CurrentOverlay.Get())
        return;
    // A negative x scale mirrors the picture, so the overlay matches a house drawn flipped.
    const float sx = IsDrawnFlipped() ? -CONTAINER_SCALE : CONTAINER_SCALE;
    ui::CImageWidget* current = CreateImageWidget(GetOverlayPicture(m_Level));
    ui::CImageWidget* next = CreateImageWidget(GetOverlayPicture(m_Level));
    // Begins hidden with the same picture; SetLevel gives it the new level's texture before the
    // fade.
    next->SetVisible(false);
    m_CurrentOverlay.Reset(current);
    m_NextOverlay.Reset(next);
    for (ui::CImageWidget* overlay : {current, next})
    {
        overlay->SetPosition(GetPosition());
        overlay->SetScaleF(sx, CONTAINER_SCALE, 0.0f);
        overlay->SetLayer(GetLayer() + OVERLAY_LAYER);
        KeepOutside(overlay);
        parent->AddChild(overlay);
    }
}

void CMainBuilding::PlacePersons()
{
    CBaseWidget* parent = GetParent();
    CBaseWidget* persons = m_Persons.Get();
    // Persons with a parent were placed before, and a second pass would add the building's
    // position twice.
    if (!parent || !persons || persons->GetParent())
        return;
    persons->SetScaleX(IsDrawnFlipped() ? -1.0f : 1.0f);
    persons->SetLayer(GetLayer() + PERSONS_LAYER);
    // The layout's own position is an offset from the house: (10, -5) at a house on (200, 300)
    // becomes (210, 295).
    persons->SetPosition(persons->GetPosition() + GetPosition());
    parent->AddChild(persons);
}

void CMainBuilding::CreateParachute()
{
    // One parachute is made per house and reused by each drop, waiting invisible in between.
    if (m_Parachute.Get() || !g_GameScene)
        return;
    CBaseWidget* layer = g_GameScene->GetField().GetObjectsLayer();
    if (!layer)
        return;
    auto* parachute = Create<ui::CSpriteAnimationWidget>();
    parachute->InitAnimation(PARACHUTE, PARACHUTE_FRAMES, PARACHUTE_FRAME_TIME, ui::AnimationType_ForwardOnce, 0);
    parachute->SetLayer(PARACHUTE_LAYER);
    parachute->SetOpacity(0.0f);
    parachute->SetVisible(false);
    m_Parachute.Reset(parachute);
    KeepOutside(parachute);
    layer->AddChild(parachute);
}

void CMainBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    if (g_GameScene)
    {
        const std::vector<CWorker*> workers = g_GameScene->GetField().GetPersons().GetWorkers();
        // The new level is the index of the worker to wake: level 2 activates the third one, if
        // the field has that many and he is not active yet.
        if (static_cast<size_t>(m_Level) < workers.size() && !workers[static_cast<size_t>(m_Level)]->IsActive())
            workers[static_cast<size_t>(m_Level)]->SetActive(true);
    }
    if (ui::CImageWidget* next = m_NextOverlay.Get())
    {
        next->SetTexture(GetOverlayPicture(m_Level));
        // Visible but fully transparent, so the queued fade can bring the new overlay in over the
        // old one.
        next->SetOpacity(0.0f);
        next->SetVisible(true);
    }
    PresentLevelChange(m_Level, "building_complete_main");
}

void CMainBuilding::AddLevelChangeActions(helpers::CActionQueue& queue, int level)
{
    CBaseWidget* persons = m_Persons.Get();
    queue.AddAction(new helpers::CShowAction(0.4f, m_NextLook.Get(), helpers::EasingType_Linear, 0.0f));
    queue.AddAction(new helpers::CShowAction(0.4f, m_NextOverlay.Get(), helpers::EasingType_Linear, 0.15f));
    queue.AddAction(new helpers::CHideAction(0.25f, m_CurrentLook.Get(), helpers::EasingType_Linear, 0.0f));
    queue.AddAction(new helpers::CHideAction(0.25f, persons, helpers::EasingType_Linear, 0.0f));
    queue.AddAction(new helpers::CHideAction(0.25f, m_CurrentOverlay.Get(), helpers::EasingType_Linear, 0.3f));
    // Runs when the new pictures cover the old ones. The current overlay takes the new texture at
    // full opacity before the next one is hidden, so the exchange does not show.
    queue.AddAction(MakeCallback([this, level] {
        ReloadPersons(level);
        SwapLooks(level);
        if (ui::CImageWidget* current = m_CurrentOverlay.Get())
        {
            current->SetTexture(GetOverlayPicture(level));
            current->SetOpacity(255.0f);
        }
        if (ui::CImageWidget* next = m_NextOverlay.Get())
            next->SetVisible(false);
    }));
    queue.AddAction(new helpers::CShowAction(0.25f, persons, helpers::EasingType_Linear, -1.0f));
}

void CMainBuilding::ReloadPersons(int level)
{
    CBaseWidget* persons = m_Persons.Get();
    if (!persons)
        return;
    // These values come from PlacePersons, including the mirrored scale and the house's position.
    // They are saved and put back so that the layout's own values cannot replace them.
    const TVZ::Vector position = persons->GetPosition();
    const TVZ::Vector scale = persons->GetScale();
    const int layer = persons->GetLayer();
    // Without this the former level's persons would stay beside the new ones.
    persons->RemoveAllChildren();
    persons->LoadFromFile(GetPersonsLayout(level));
    persons->SetPosition(position);
    persons->SetScale(scale);
    persons->SetLayer(layer); // re-sorted in its parent
}

TVZ::Vector CMainBuilding::GetParachutePos() const
{
    const CBaseWidget* landing = m_ParachutePosition.Get();
    // Without a landing widget the result is the zero vector.
    return landing ? landing->GetPosition() : TVZ::Vector();
}

void CMainBuilding::SetParachutePos(float x, float y)
{
    if (CBaseWidget* landing = m_ParachutePosition.Get())
        landing->SetPosition(TVZ::Vector(x, y, 0.0f));
}

void CMainBuilding::AddItemToQueue(int index)
{
    m_Queue.push_back(index);
}

void CMainBuilding::DropParachute()
{
    ui::CSpriteAnimationWidget* parachute = m_Parachute.Get();
    // Without a parachute nothing is played or delivered, and the queued index stays where it is.
    if (!parachute)
        return;
    const TVZ::Vector target = GetParachutePos();
    parachute->SetVisible(false);
    // The animation plays forward once, so it is stopped and started again for each drop.
    parachute->Stop();
    parachute->Play();
    // The previous drop ended with a scale of 1.2, so the normal scale must be restored here.
    parachute->SetScaleF(CONTAINER_SCALE, CONTAINER_SCALE, 0.0f);
    // Screen y grows downwards, so subtracting the fall height starts the parachute above its
    // landing place.
    parachute->SetPosition(target - TVZ::Vector(0.0f, PARACHUTE_FALL, 0.0f));
    parachute->SetOpacity(0.0f);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CShowAction(0.3f, parachute, helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CMoveToAction(1.64f, parachute, target, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(0.5f));
    queue->AddAction(
        new helpers::CScaleToAction(0.3f, parachute, TVZ::Vector(1.2f, 1.2f, 0.0f), helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CHideAction(0.3f, parachute, helpers::EasingType_Linear, 0.0f));
    // Delivery is the last action, so the resource is credited only after the parachute has landed
    // and faded.
    queue->AddAction(MakeCallback([this] { DeliverParachute(); }));
    AddChild(queue);
}

void CMainBuilding::DeliverParachute()
{
    // The index leaves the queue before the scene is checked, so it is used up even when there is
    // no scene to credit.
    const int index = TakeQueuedResource(m_Queue, "parachute");
    if (!g_GameScene)
        return;
    g_GameScene->GetResources().Add(index, PARACHUTE_AMOUNT);
    if (IPopUps* popUps = g_GameScene->GetPopUpManager())
        popUps->ShowResourcePopUp(IResourceCounters::GetName(index), PARACHUTE_AMOUNT, IPopUps::AT_WIDGET, this);
}

/*
 * Runs the cable car from its broken state to the rides across it. Load makes the looks, the
 * overlay and, at level 0, a fixed pool of hidden wagons; OnAddedToParent then moves the overlay
 * into the objects layer, where the wagons are too. Start takes a free wagon and queues the whole
 * ride as actions on the building, while Update keeps the layers of moving wagons current and
 * counts down the gap between rides. A wagon's free flag ties these together: Start clears it,
 * Update skips wagons that have it set, and the last callback of the ride sets it again.
 */
#include "objects/buildings/FunicularBuilding.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/DataLimits.h"
#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "persons/Person.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{

CBaseWidget* ObjectsLayer()
{
    return g_GameScene ? g_GameScene->GetField().GetObjectsLayer() : nullptr;
}
} // namespace

std::string CFunicularBuilding::GetLevelPicture(int level) const
{
    return "images/elements/common/funicular/level_" + std::to_string(level) + ".png";
}

void CFunicularBuilding::Load(const pugi::xml_node& node)
{
    // A single repair is the whole upgrade path, so level 1 is already the top.
    m_MaxLevel = 1;
    CBaseBuilding::Load(node);
    m_Countdown = 0.0f;
    m_WagonsCreated = false;
    CreateLooks();
    ui::CImageWidget* overlay = CreateImageWidget(OVERLAY_PICTURE);
    m_Overlay.Reset(overlay);
    KeepOutside(overlay);
    // The overlay must exist by now, because CreateWagons also hides it until the repair fades it
    // in.
    if (m_Level == 0)
        CreateWagons();
    m_Kind = E_BUILDING_PLAIN;
}

void CFunicularBuilding::CreateWagons()
{
    // The flag makes repeated calls harmless: a second pass would replace the pictures of wagons
    // that may be in use.
    if (g_SceneEditor || m_WagonsCreated)
        return;
    CBaseWidget* layer = ObjectsLayer();
    for (SFunicularWagon& wagon : m_Wagons)
    {
        wagon.free = true;
        ui::CImageWidget* picture = CreateImageWidget(WAGON_PICTURE);
        picture->SetVisible(false);
        picture->SetOpacity(0.0f);
        picture->SetScaleF(CONTAINER_SCALE, CONTAINER_SCALE, CONTAINER_SCALE);
        wagon.picture.Reset(picture);
        KeepOutside(picture);
        if (layer)
            layer->AddChild(picture);
    }
    if (ui::CImageWidget* overlay = m_Overlay.Get())
    {
        overlay->SetVisible(false);
        overlay->SetOpacity(0.0f);
    }
    m_WagonsCreated = true;
}

void CFunicularBuilding::OnAddedToParent()
{
    if (g_SceneEditor)
        return;
    CBaseBuilding::OnAddedToParent();
    ui::CImageWidget* overlay = m_Overlay.Get();
    CBaseWidget* layer = ObjectsLayer();
    if (!overlay || !layer)
        return;
    // Overlay and wagons share one layer widget, so their layer numbers can be compared. Outside
    // the container the overlay no longer follows the building, hence the copied position and
    // scale.
    overlay->MoveToParent(layer, false);
    overlay->SetPosition(GetPosition());
    if (const CBaseWidget* container = GetObjectContainer())
        overlay->SetScale(container->GetScale());
    overlay->SetLayer(GetLayer() + LOWER_OFFSET); // re-sorted in the layer
}

bool CFunicularBuilding::OnClick()
{
    if (m_Level >= 1)
        return false;
    return AskForOrder(E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER);
}

void CFunicularBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    PresentLevelChange(m_Level, "level_35_funicular_repair");
}

void CFunicularBuilding::AddLevelChangeActions(helpers::CActionQueue& queue, int level)
{
    // Goes ahead of the base actions because CreateWagons left the overlay hidden at opacity 0.
    queue.AddAction(new helpers::CShowAction(0.4f, m_Overlay.Get(), helpers::EasingType_Linear, 0.0f));
    CBaseBuilding::AddLevelChangeActions(queue, level);
}

void CFunicularBuilding::ToggleLevel()
{
    // Changes the level and the texture directly, with no order, sound or queued presentation.
    m_Level = m_Level == 0 ? 1 : 0;
    if (ui::CImageWidget* current = m_CurrentLook.Get())
        current->SetTexture(GetLevelPicture(m_Level));
}

ReturnCodes CFunicularBuilding::Update(float dt)
{
    CGameServices::WriteLog("Before update funicular");
    const ReturnCodes result = CBaseBuilding::Update(dt);
    if (m_WagonsCreated)
    {
        for (SFunicularWagon& wagon : m_Wagons)
        {
            ui::CImageWidget* picture = wagon.picture.Get();
            // A moving wagon changes height in each frame, so its layer is worked out anew: at y
            // 200 with an offset of 50 it is sorted as if it stood at 250.
            if (!wagon.free && picture)
                picture->SetLayer(LayerAtHeight(static_cast<float>(m_LayerOffset) + picture->GetPosition().y));
        }
    }
    if (m_Countdown > 0.0f)
    {
        m_Countdown -= dt;
        if (m_Countdown <= 0.0f)
            m_Countdown = 0.0f;
    }
    CGameServices::WriteLog("After update funicular");
    return result;
}

void CFunicularBuilding::PlacePersonAtPoint(int pointId, CPerson* person)
{
    person->PlaceAtPoint(pointId);
    // Read after the placing, so that the layer fits the end point and not the place where the
    // person boarded.
    person->SetLayer(LayerAtHeight(person->GetPosition().y));
    person->SetPaused(false);
    person->NextStep(true);
}

void CFunicularBuilding::Start(const TVZ::Vector& start, const TVZ::Vector& end, int endPoint, CPerson* person)
{
    // A person whose route does not contain the end point could not walk on from there, so the
    // call ends before a wagon is taken or the gap is restarted.
    if (!person || !person->RouteContains(endPoint))
        return;
    SFunicularWagon* wagon = nullptr;
    for (SFunicularWagon& candidate : m_Wagons)
    {
        if (candidate.free && candidate.picture.Get())
        {
            wagon = &candidate;
            break;
        }
    }
    ui::CImageWidget* picture = wagon ? wagon->picture.Get() : nullptr;
    if (wagon)
        wagon->free = false;
    else
        TVZ::PrintError("Every wagon of the funicular is in use: a person rides across without one");
    // A ride towards a larger y begins with the offset of 50, the opposite one with 0; the
    // callback halfway switches to the other value.
    m_LayerOffset = end.y > start.y ? LOWER_OFFSET : 0;
    if (picture)
    {
        picture->SetPosition(start);
        picture->SetLayer(LayerAtHeight(static_cast<float>(m_LayerOffset) + start.y));
    }
    // Distance over speed: 200 units at 50 a second take 4 seconds, and the two sleeps below last
    // 2 seconds each.
    const float rideTime = (end - start).GetLength() / RIDE_SPEED;
    // Stops the walk for the length of the ride; PlacePersonAtPoint releases it at the other end.
    person->SetPaused(true);
    CGameServices::PlaySound("level_35_funicular");

    // The callback runs seconds later, when the person may have been deleted, so it checks this
    // reference first.
    const CWidgetRef<CPerson> rider(person);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(0.15f, person, helpers::EasingType_Linear, 0.0f));
    if (m_Countdown > 0.0f)
        queue->AddAction(new helpers::CSleepAction(m_Countdown));
    if (picture)
    {
        queue->AddAction(new helpers::CShowAction(0.3f, picture, helpers::EasingType_Linear, 0.0f));
        queue->AddAction(new helpers::CMoveToAction(rideTime, picture, end, helpers::EasingType_Linear, 0.0f));
    }
    // These sleeps are queued with or without a wagon, so a person without one needs the same time
    // to cross.
    queue->AddAction(new helpers::CSleepAction(rideTime * 0.5f));
    queue->AddAction(MakeCallback([this] { m_LayerOffset = m_LayerOffset == 0 ? LOWER_OFFSET : 0; }));
    queue->AddAction(new helpers::CSleepAction(rideTime * 0.5f));
    queue->AddAction(MakeCallback([rider, endPoint] {
        if (CPerson* arrived = rider.Get())
            PlacePersonAtPoint(endPoint, arrived);
    }));
    queue->AddAction(new helpers::CShowAction(0.15f, person, helpers::EasingType_Linear, 0.0f));
    if (picture)
    {
        queue->AddAction(new helpers::CHideAction(0.3f, picture, helpers::EasingType_Linear, 0.3f));
        // The picture is set only when a wagon was found, so the subtraction is valid. The
        // callback keeps the index and frees the wagon after its fade-out, not on arrival.
        const size_t index = static_cast<size_t>(wagon - m_Wagons.data());
        queue->AddAction(MakeCallback([this, index] { m_Wagons[index].free = true; }));
    }
    AddChild(queue);
    m_Countdown = RIDE_GAP;
}

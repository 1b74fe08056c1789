/*
 * Builds the mirror's two pictures on loading and, when the work ends, queues the cover's showing,
 * a pause and the removal through HideResource.
 */
#include "objects/MirrorObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
constexpr float COVER_TIME = 0.5f;
constexpr float COVERED_TIME = 0.8f;
} // namespace

// The layer drop of 0 keeps the mirror on its layer, as the base class lowers only for other
// values.
CMirrorObject::CMirrorObject() : CObstacleObject(E_ACTION_CUSTOM, E_PERFORMER_WORKER, "game_tear_grass", 0) {}

void CMirrorObject::Load(const pugi::xml_node& node)
{
    (void)node;
    m_Base.Reset(AddPicture(BASE_PICTURE));
    m_Cover.Reset(AddHiddenPicture(COVER_PICTURE));
}

void CMirrorObject::OnWorkComplete()
{
    CGameServices::PlaySound("game_mirror_close");
    auto* queue = Create<helpers::CActionQueue>();
    // Without a cover this step is left out, but the pause and the removal still follow.
    if (ui::CImageWidget* cover = m_Cover.Get())
        queue->AddAction(new helpers::CShowAction(COVER_TIME, cover, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(COVERED_TIME));
    auto* hide = new helpers::CCallbackAction([this] { HideResource(this); });
    // The callback holds a bare this, so it is tied to the object's life token.
    hide->SetGuard(GetLifeToken());
    queue->AddAction(hide);
    AddChild(queue);
}

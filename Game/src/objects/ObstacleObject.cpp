/*
 * Holds what obstacles share: the four constructor values settle the order a click asks for, the
 * hit sound and the layer, while the protected helpers build pictures, emitters and fades for the
 * subclasses. Each fade is an action queue added as a child of the obstacle.
 */
#include "objects/ObstacleObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "level/GameServices.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <utility>

using namespace TVZ::tarvel;

namespace
{
constexpr float FADE_TIME = 0.5f;
} // namespace

CObstacleObject::CObstacleObject(int orderKind, int performer, std::string hitSound, int layerDrop)
    : m_OrderKind(orderKind), m_Performer(performer), m_HitSound(std::move(hitSound)), m_LayerDrop(layerDrop)
{
}

bool CObstacleObject::OnClick()
{
    // Both values come from the subclass's constructor; CMirrorObject, for one, passes
    // E_ACTION_CUSTOM and E_PERFORMER_WORKER.
    return AskForOrder(m_OrderKind, m_Performer);
}

void CObstacleObject::OnHit()
{
    CGameServices::PlaySound(m_HitSound);
}

void CObstacleObject::OnAddedToParent()
{
    CBasePathObject::OnAddedToParent();
    if (m_LayerDrop != 0)
        LowerLayer(m_LayerDrop);
}

void CObstacleObject::Burst(TVZ::tarvel::particles::CEmmiterWidget* emitter)
{
    // The division drops the remainder: a pool of 50 emits 16, and a pool below 3 emits none.
    if (emitter)
        emitter->Emit(emitter->GetPoolSize() / 3);
}

particles::CEmmiterWidget* CObstacleObject::AddEmitter(const std::string& path, bool running)
{
    auto* emitter = Create<particles::CEmmiterWidget>();
    emitter->LoadFromFile(path);
    // The file is loaded first, so that starting or stopping applies to the loaded emitter.
    if (running)
        emitter->Play(0.0f);
    else
        emitter->Stop();
    if (ui::CBaseWidget* container = GetObjectContainer())
        container->AddChild(emitter);
    return emitter;
}

ui::CImageWidget* CObstacleObject::AddHiddenPicture(const std::string& path)
{
    ui::CImageWidget* picture = AddPicture(path);
    // Its own alpha too, so that a colour passed down from the object keeps it transparent.
    picture->SetOpacity(0.0f);
    picture->SetVisible(false);
    return picture;
}

void CObstacleObject::FadeOut()
{
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(FADE_TIME, this, helpers::EasingType_SineOutIn, 0.0f));
    AddChild(queue);
}

// A null cover is ignored, so a subclass can pass its picture without testing it.
void CObstacleObject::ShowCover(ui::CImageWidget* cover)
{
    if (!cover)
        return;
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CShowAction(FADE_TIME, cover, helpers::EasingType_SineOutIn, 0.0f));
    AddChild(queue);
}

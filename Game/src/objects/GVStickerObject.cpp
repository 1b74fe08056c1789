/*
 * Ties the shared collectible logic to the current player's stickers and puts an animation between
 * click and record: OnClick only starts it, and its frame callback calls CollectSticker, which
 * records the find.
 */
#include "objects/GVStickerObject.h"

#include "level/FindNotices.h"
#include "level/GameServices.h"
#include "profiles/RunnerPlayer.h"
#include "ui/AnimationType.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

CGVStickerObject::CGVStickerObject() : CCollectibleObject("gv_sticker", "sticker_id") {}

bool CGVStickerObject::IsFound(const std::string& id) const
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    return player && player->IsStickerFound(id);
}

void CGVStickerObject::MakeLook()
{
    auto* animation = Create<ui::CSpriteAnimationWidget>();
    // Nine frames of 0.046 s make the peel-off last about 0.41 s.
    animation->InitAnimation(FRAMES, FRAME_COUNT, FRAME_TIME, ui::AnimationType_ForwardOnce, 1);
    animation->AddFrameCallback(FRAME_COUNT, [this] { CollectSticker(); });
    m_Animation.Reset(animation);
    if (ui::CBaseWidget* container = GetObjectContainer())
        container->AddChild(animation);
}

bool CGVStickerObject::OnClick()
{
    ui::CSpriteAnimationWidget* animation = m_Animation.Get();
    // The record hangs on the animation's callback, so without an animation the click does
    // nothing.
    if (!IsOffered() || !animation)
        return false;
    animation->Play();
    // No further click can restart the animation before the record is made.
    SetCatchTouch(false);
    return false;
}

void CGVStickerObject::CollectSticker()
{
    Record();
}

void CGVStickerObject::RecordFind(const std::string& id)
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->FoundSticker(id);
}

void CGVStickerObject::PrepareNotice(const std::string& id)
{
    if (IFindNotices* notices = CGameServices::GetFindNotices())
        notices->PrepareSticker(id);
}

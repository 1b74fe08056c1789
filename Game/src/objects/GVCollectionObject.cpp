/*
 * Ties the shared collectible logic to the current player's collection: the found check and the
 * record go to the profile, the notice to the find notices.
 */
#include "objects/GVCollectionObject.h"

#include "level/FindNotices.h"
#include "level/GameServices.h"
#include "profiles/RunnerPlayer.h"

CGVCollectionObject::CGVCollectionObject() : CCollectibleObject("gv_collection", "collection_id") {}

bool CGVCollectionObject::IsFound(const std::string& id) const
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    // Without a current player nothing counts as found.
    return player && player->IsCollectionItemFound(id);
}

void CGVCollectionObject::MakeLook()
{
    m_Picture.Reset(AddPicture("images/elements/gv/collection_" + GetSkin() + ".png"));
}

bool CGVCollectionObject::OnClick()
{
    if (!IsOffered())
        return false;
    Record();
    // Touches go off right after the record, so the piece takes one click.
    SetCatchTouch(false);
    return false;
}

void CGVCollectionObject::RecordFind(const std::string& id)
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->FoundCollectionItem(id);
}

void CGVCollectionObject::PrepareNotice(const std::string& )
{
    if (IFindNotices* notices = CGameServices::GetFindNotices())
        notices->PrepareCollection();
}

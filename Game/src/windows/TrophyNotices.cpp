#include "windows/TrophyNotices.h"

#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "windows/KeptWindow.h"
#include "windows/TrophyWindow.h"

CTrophyNotices& CTrophyNotices::GetInstance()
{
    static CTrophyNotices notices;
    return notices;
}

bool CTrophyNotices::IsShowing() const
{
    const CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::Get();
    return notice && notice->IsShown();
}

void CTrophyNotices::ShowTrophy(const std::string& id)
{
    CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::GetOrCreate();
    notice->SetTrophy(id);
    TVZ::tarvel::ui::CBaseWidget* root = CGameServices::GetScenes().GetRoot();
    if (!root)
        return;
    // A window still on its way out (or under another parent) is moved, never listed twice.
    if (TVZ::tarvel::ui::CBaseWidget* parent = notice->GetParent())
        parent->RemoveChild(notice);
    root->AddChild(notice);
    root->BringChildToFront(notice);
    notice->SetLayer(NOTICE_LAYER); // a parent that sorts by layer re-sorts here
    notice->Show();
}

/*
 * Both methods work on one kept window, so a new trophy overwrites the one before.
 */
#include "windows/TrophyNotices.h"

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
    // Filled before it is shown, so it doesn't open with the previous trophy.
    notice->SetTrophy(id);
    notice->ShowOnTop();
}

/*
 * Passes the address of the shared CTrophyNotices instance to the game services.
 */
#include "windows/RegisterWindows.h"

#include "level/GameServices.h"
#include "windows/TrophyNotices.h"

void RegisterWindows()
{
    CGameServices::SetTrophyNotice(&CTrophyNotices::GetInstance());
}

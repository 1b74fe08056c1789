#include "frontend/RegisterFrontend.h"

#include "frontend/MusicPlaylist.h"
#include "level/GameServices.h"

void RegisterFrontend()
{
    CGameServices::SetMusic(&CMusicPlaylist::GetInstance());
}

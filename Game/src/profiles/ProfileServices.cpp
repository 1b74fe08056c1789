/*
 * Chooses where the configuration and players manager come from: a replacement set here wins over
 * the application's own.
 */
#include "profiles/ProfileServices.h"

#include "core/GameApplication.h"

namespace
{
TVZ::CConfig* g_Config = nullptr;
TVZ::CPlayersManager* g_Players = nullptr;
} // namespace

TVZ::CConfig& CProfileServices::GetConfig()
{
    if (g_Config)
        return *g_Config;
    if (g_Application)
        return g_Application->m_Config;
    // Static, so the returned reference stays valid after the call; later calls without an
    // application share the same object.
    static TVZ::CConfig empty;
    return empty;
}

TVZ::CPlayersManager* CProfileServices::GetPlayers()
{
    if (g_Players)
        return g_Players;
    return g_Application ? &g_Application->m_PlayersManager : nullptr;
}

bool CProfileServices::IsLargerEdition()
{
    bool gv = false;
    GetConfig().GetBool("gv", gv);
    return gv;
}

void CProfileServices::SetConfig(TVZ::CConfig* config)
{
    g_Config = config;
}

void CProfileServices::SetPlayers(TVZ::CPlayersManager* players)
{
    g_Players = players;
}

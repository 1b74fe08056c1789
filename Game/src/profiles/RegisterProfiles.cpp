/*
 * Gives the players manager a factory that builds a new CRunnerPlayer per call.
 */
#include "profiles/RegisterProfiles.h"

#include "core/PlayersManager.h"
#include "profiles/RunnerPlayer.h"

void RegisterProfiles(TVZ::CPlayersManager& players)
{
    players.SetProfileFactory([] { return std::make_unique<CRunnerPlayer>(); });
}

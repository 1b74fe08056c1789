#pragma once

namespace TVZ
{
class CPlayersManager;
}

// Makes the game's profile class the one the players manager fills its slots with.
void RegisterProfiles(TVZ::CPlayersManager& players);

#pragma once

namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The scenes of level play ("game", the in-game scene), and the game's script API as the one the
// world's scripts make sure of.
void RegisterPlay(TVZ::tarvel::managers::CScenesManager& scenes);

#pragma once

namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The scenes of level play: "game", the in-game scene.
void RegisterPlayScenes(TVZ::tarvel::managers::CScenesManager& scenes);

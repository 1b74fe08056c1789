#include "play/RegisterPlay.h"

#include "managers/ScenesManager.h"
#include "play/SceneDuskhollow.h"
#include "ui/WidgetRegistry.h"

void RegisterPlayScenes(TVZ::tarvel::managers::CScenesManager& scenes)
{
    scenes.RegisterScene("game", [] { return TVZ::tarvel::Create<CSceneDuskhollow>(); });
}

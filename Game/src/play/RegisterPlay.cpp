#include "play/RegisterPlay.h"

#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "play/SceneDuskhollow.h"
#include "play/api/GameLuaHelper.h"
#include "ui/WidgetRegistry.h"

void RegisterPlay(TVZ::tarvel::managers::CScenesManager& scenes)
{
    scenes.RegisterScene("game", [] { return TVZ::tarvel::Create<CSceneDuskhollow>(); });
    CGameServices::SetScriptApi(&CGameLuaHelper::GetInstance());
}

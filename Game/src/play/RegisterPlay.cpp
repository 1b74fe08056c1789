/*
 * Connects level play to the engine by registering the game scene, the script API and a widget
 * type. It must run before a layout naming that type is loaded.
 */
#include "play/RegisterPlay.h"

#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "play/SceneDuskhollow.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/TutorialArrow.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

void RegisterPlay(TVZ::tarvel::managers::CScenesManager& scenes)
{
    // Each call of the factory creates a new scene.
    scenes.RegisterScene("game", [] { return TVZ::tarvel::Create<CSceneDuskhollow>(); });
    CGameServices::SetScriptApi(&CGameLuaHelper::GetInstance());
    // The tutorial's bobbing arrow in the layouts.
    TVZ::tarvel::ui::CWidgetFactory::GetInstance().RegisterType(CTutorialArrow::TYPE_NAME,
                                                                 [] { return TVZ::tarvel::Create<CTutorialArrow>(); });
}

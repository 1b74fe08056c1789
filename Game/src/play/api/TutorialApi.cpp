/*
 * Registers the dialog window with Lua and adds the tutorial calls to the helper class. The
 * tutorial calls ignore the helper they are called on and go to one kept window, fetched anew at
 * each call through Tutorial.
 */
#include "play/api/GameApi.h"

#include "play/SceneDuskhollow.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/DialogWindow.h"
#include "play/windows/TutorialWindow.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"
#include "ui/WindowWidget.h"
#include "windows/KeptWindow.h"

namespace game_api
{
namespace
{
// The one tutorial window of the run, made when there is none yet.
CTutorialWindow& Tutorial()
{
    // The result is dereferenced without a test, so callers rely on GetOrCreate giving a window.
    // HideTutorial comes this way too and therefore makes the window if none exists yet.
    return *CKeptWindow<CTutorialWindow>::GetOrCreate();
}
} // namespace

void BindDialogAndTutorial(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    binder.Class<CDialogWindow>("CDialogWindow")
        .Base<TVZ::tarvel::ui::CWindowWidget>()
        .Constructor([]() { return Create<CDialogWindow>(); })
        .Method("SetBG", &CDialogWindow::SetBG)
        .Method("InitDialog", &CDialogWindow::InitDialog)
        .Method("AddRemark", &CDialogWindow::AddRemark)
        .Method("AddRemarkWithOppositeChange", &CDialogWindow::AddRemarkWithOppositeChange)
        .Method("ShowDelayed", &CDialogWindow::ShowDelayed);
    // ShowTutorial and ShowTutorialWithNext both end in ShowStep; the first fills the missing next
    // step with NO_STEP. ShowTutorialWithNext(3, target, 4) gives ShowStep(3, target, 4), and
    // ShowTutorial(3, target) gives ShowStep(3, target, NO_STEP).
    binder.Class<CGameLuaHelper>("CGameLuaHelper")
        .Method("ShowTutorial",
                [](CGameLuaHelper&, int step, CBaseWidget* target) { Tutorial().ShowStep(step, target, CTutorialWindow::NO_STEP); })
        .Method("ShowTutorialWithNext",
                [](CGameLuaHelper&, int step, CBaseWidget* target, int next) { Tutorial().ShowStep(step, target, next); })
        .Method("HideTutorial", [](CGameLuaHelper&) { Tutorial().HideTutorial(); });
}
} // namespace game_api

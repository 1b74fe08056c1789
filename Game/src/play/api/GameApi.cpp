#include "play/api/GameApi.h"

namespace game_api
{
void BindAll(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper)
{
    BindLevelClasses(binder);
    BindPersons(binder);
    BindCharacters(binder);
    BindPathObjects(binder);
    BindObjectClasses(binder);
    BindBuildings(binder);
    BindPlayClasses(binder);
    BindDialogAndTutorial(binder);
    // The other areas' families go here, one call each (a derived class after its base).

    // Last: the API object itself.
    BindHelper(binder, helper);
}
} // namespace game_api

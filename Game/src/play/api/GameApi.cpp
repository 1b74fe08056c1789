#include "play/api/GameApi.h"

namespace game_api
{
void RegisterAll(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper)
{
    RegisterLevelClasses(binder);
    RegisterPersons(binder);
    RegisterCharacters(binder);
    RegisterPathObjects(binder);
    RegisterObjectClasses(binder);
    RegisterBuildings(binder);
    RegisterPlayClasses(binder);
    // The other areas' families go here, one call each (a derived class after its base).

    // Last: the API object itself.
    RegisterHelper(binder, helper);
}
} // namespace game_api

/*
 * Registers the game point class with the script binder.
 */
#include "play/api/GameApi.h"

#include "level/GamePoint.h"
#include "script/LuaBinder.h"

namespace game_api
{
void BindLevelClasses(TVZ::script::CLuaBinder& binder)
{
    RegisterGamePointClass(binder);
}
} // namespace game_api

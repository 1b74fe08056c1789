/*
 * Registers the person class and Zarvokh with Lua, the second built on the first. RegisterPersons
 * binds the same two classes with the same methods, so a change to either binding concerns both
 * functions.
 */
#include "play/api/GameApi.h"

#include "persons/Person.h"
#include "persons/Zarvokh.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

namespace game_api
{
void BindPersons(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    binder.Class<CPerson>("CPerson").Base<CBaseWidget>().Constructor([]() { return Create<CPerson>(); });
    binder.Class<CZarvokh>("CZarvokh")
        .Base<CPerson>()
        .Constructor([]() { return Create<CZarvokh>(); })
        .Method("ChangeSkin", &CZarvokh::ChangeSkin)
        .Method("ConvertToBat", &CZarvokh::ConvertToBat);
}
} // namespace game_api

/*
 * Registers the persons with Lua: the common class, Zarvokh with his two extra methods, and three
 * walkers. The walkers add no methods here and offer what their base CPerson offers.
 */
#include "play/api/GameApi.h"

#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "persons/WalkingNPC.h"
#include "persons/Zarvokh.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

namespace game_api
{
void RegisterPersons(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    // The same registration as in BindPersons, with the same class names and the same factories.
    // It comes first because the four classes below name CPerson as their base.
    binder.Class<CPerson>("CPerson").Base<CBaseWidget>().Constructor([]() { return Create<CPerson>(); });
    binder.Class<CZarvokh>("CZarvokh")
        .Base<CPerson>()
        .Constructor([]() { return Create<CZarvokh>(); })
        .Method("ChangeSkin", &CZarvokh::ChangeSkin)
        .Method("ConvertToBat", &CZarvokh::ConvertToBat);
    // The walkers the script API makes by name; their own methods come with their classes.
    binder.Class<CGuard>("CGuard").Base<CPerson>().Constructor([]() { return Create<CGuard>(); });
    binder.Class<CMummy>("CMummy").Base<CPerson>().Constructor([]() { return Create<CMummy>(); });
    binder.Class<CWalkingNPC>("CWalkingNPC").Base<CPerson>().Constructor([]() { return Create<CWalkingNPC>(); });
}
} // namespace game_api

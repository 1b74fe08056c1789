#include "play/api/GameApi.h"

#include "level/GamePoint.h"
#include "persons/Person.h"
#include "persons/Zarvokh.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

namespace game_api
{
void RegisterLevelClasses(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    RegisterGamePointClass(binder);
    binder.Class<CPerson>("CPerson").Base<CBaseWidget>().Constructor([]() { return Create<CPerson>(); });
    binder.Class<CZarvokh>("CZarvokh")
        .Base<CPerson>()
        .Constructor([]() { return Create<CZarvokh>(); })
        .Method("ChangeSkin", &CZarvokh::ChangeSkin);
}
} // namespace game_api

/*
 * Binds the patrolling persons for scripts: guards, mummies and walking townsfolk. Each is bound
 * over CPerson, which must therefore be bound first, as BindAll does. The lambdas take the
 * concrete class and pass their arguments straight on, so the behaviour lies in the persons' own
 * classes.
 */
#include "play/api/GameApi.h"

#include "level/GamePoint.h"
#include "objects/MummyPathObject.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/Person.h"
#include "persons/WalkingNPC.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

#include <string>

namespace game_api
{
void BindCharacters(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    // The constructor only calls Create. A guard that should stand on the field and be found by
    // name comes from the helper's "CreateGuardian", which adds it to the objects layer and stores
    // it; the same holds for the two classes below.
    binder.Class<CGuard>("CGuard")
        .Base<CPerson>()
        .Constructor([]() { return Create<CGuard>(); })
        .Method("AddPoint", [](CGuard& guard, SGamePoint* point, float wait, int order) { guard.AddPoint(point, wait, order); })
        .Method("Run", [](CGuard& guard) { guard.Run(); })
        .Method("Deactivate", [](CGuard& guard) { guard.Deactivate(); });
    binder.Class<CMummy>("CMummy")
        .Base<CPerson>()
        .Constructor([]() { return Create<CMummy>(); })
        .Method("AddPoint", [](CMummy& mummy, SGamePoint* point, float wait, int order) { mummy.AddPoint(point, wait, order); })
        .Method("Run", [](CMummy& mummy) { mummy.Run(); })
        .Method("GetPathObject", [](CMummy& mummy) { return mummy.GetPathObject(); });
    binder.Class<CWalkingNPC>("CWalkingNPC")
        .Base<CPerson>()
        .Constructor([]() { return Create<CWalkingNPC>(); })
        .Method("AddPoint",
                [](CWalkingNPC& walker, SGamePoint* point, float wait, int order) { walker.AddPoint(point, wait, order); })
        .Method("Run", [](CWalkingNPC& walker) { walker.Run(); })
        .Method("SetSkin", [](CWalkingNPC& walker, const std::string& path) { walker.SetSkin(path); })
        .Method("Deactivate", [](CWalkingNPC& walker) { walker.Deactivate(); })
        .Method("SetLayerOffset", [](CWalkingNPC& walker, int offset) { walker.SetLayerOffset(offset); });
}
} // namespace game_api

/*
 * Binds the building classes for scripts, and the helper calls that hand out buildings and
 * funicular records. "ToMarket" and "ToMainBuilding" change only the class under which a script
 * sees an object, so the bound methods take the base class and test the real one at each call. The
 * funicular calls go on to the one CFunicularPoints store, except "InitFuniculars", which works on
 * the building itself. CBasePathObject has to be bound earlier, as it is named as the base here;
 * BindAll keeps that order.
 */
#include "play/api/GameApi.h"

#include "core/Console.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/buildings/FunicularBuilding.h"
#include "objects/buildings/FunicularPoints.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/Market.h"
#include "persons/Person.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

#include <string>

namespace game_api
{
namespace
{
// A path object as a building class; nil (and an error line) for an object of another class.
template <class T>
T* CastTo(CBasePathObject* object, const char* call)
{
    // A dynamic_cast of null gives null, so a nil from a script comes back as null without an
    // error line. Only an object that exists and is of another class is reported.
    T* building = dynamic_cast<T*>(object);
    if (object && !building)
        TVZ::PrintError("%s: \"%s\" is not that kind of building", call, object->GetResourceId().c_str());
    return building;
}
} // namespace

void BindBuildings(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    // Their methods take any path object: "ToMarket" hands on objects of other classes unchanged.
    binder.Class<CMarket>("CMarket")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CMarket>(); })
        .Method("AddItemToQueue", [](CBasePathObject& object, int index) {
            // If a script passes a main building through "ToMarket" and calls this, RealClass
            // returns null, prints the line with the object's resource id, and the index is
            // dropped.
            if (auto* market = RealClass<CMarket>(object, "AddItemToQueue", "CMarket"))
                market->AddItemToQueue(index);
        });
    binder.Class<CMainBuilding>("CMainBuilding")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CMainBuilding>(); })
        .Method("SetParachutePos", [](CBasePathObject& object, float x, float y) {
            if (auto* building = RealClass<CMainBuilding>(object, "SetParachutePos", "CMainBuilding"))
                building->SetParachutePos(x, y);
        })
        .Method("AddItemToQueue", [](CBasePathObject& object, int index) {
            if (auto* building = RealClass<CMainBuilding>(object, "AddItemToQueue", "CMainBuilding"))
                building->AddItemToQueue(index);
        });
    // A plain record returned by value, so it does not go through Create as the buildings above
    // do.
    binder.Class<CFunicularPoint>("CFunicularPoint")
        .Constructor([]() { return CFunicularPoint(); })
        .Property("building", &CFunicularPoint::building)
        .Property("p1", &CFunicularPoint::p1)
        .Property("p2", &CFunicularPoint::p2)
        .Property("p1Pos", &CFunicularPoint::p1Pos)
        .Property("p2Pos", &CFunicularPoint::p2Pos);
    binder.Class<CGameLuaHelper>("CGameLuaHelper")
        .Method("ToMarket",
                [](CGameLuaHelper&, CBasePathObject* object) {
                    // The pointer is wrapped as it is, without a test of its class; the check is
                    // left to RealClass in the methods above.
                    return TVZ::script::SShownAs<CMarket, CBasePathObject>{object};
                })
        .Method("ToMainBuilding",
                [](CGameLuaHelper&, CBasePathObject* object) {
                    return TVZ::script::SShownAs<CMainBuilding, CBasePathObject>{object};
                })
        .Method("CreateFunicularPoint",
                [](CGameLuaHelper&, const std::string& name) { CFunicularPoints::GetInstance().Create(name); })
        .Method("GetFunicularPoint",
                [](CGameLuaHelper&, const std::string& name) { return CFunicularPoints::GetInstance().Get(name); })
        .Method("InitFuniculars",
                [](CGameLuaHelper&, CBasePathObject* building) {
                    // The pointer may be nil, which RealClass with its reference could not take,
                    // hence CastTo. Without a funicular building no wagons are made.
                    if (auto* funicular = CastTo<CFunicularBuilding>(building, "InitFuniculars"))
                        funicular->CreateWagons();
                })
        .Method("StartFunicular",
                [](CGameLuaHelper&, CPerson* person) { CFunicularPoints::GetInstance().StartRide(person); });
}
} // namespace game_api

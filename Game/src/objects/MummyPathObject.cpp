/*
 * Gives the shared person spot a mummy's order kind, fight sound and way to vanish.
 */
#include "objects/MummyPathObject.h"

#include "persons/Mummy.h"
#include "persons/orders/ActionKind.h"
#include "script/LuaManager.h"

CMummyPathObject::CMummyPathObject() : CPersonSpotObject("mummy", E_ACTION_COMPANION_FIGHT_MUMMY, "level_34_mummy") {}

void CMummyPathObject::VanishPerson(CPerson& person)
{
    // A person of another class is left as it is.
    if (auto* mummy = dynamic_cast<CMummy*>(&person))
        mummy->Vanish();
}

void CMummyPathObject::RunBoundScript(TVZ::CLuaManager& lua, const std::string& text)
{
    lua.RunWithThisAs(this, text);
}

/*
 * Calls a Lua value through a registry reference when the action starts. The manager's generation
 * is stored with the reference and passed along with it for both the call and the release.
 */
#include "helpers/CallbackLUAAction.h"

#include "script/LuaManager.h"

namespace TVZ::tarvel::helpers
{
namespace
{
int TakeTopReference()
{
    lua_State* L = CLuaManager::GetInstance().GetState();
    // luaL_ref pops a value, so an empty stack must be caught first.
    if (!L || lua_gettop(L) == 0)
        return LUA_REFNIL;
    return luaL_ref(L, LUA_REGISTRYINDEX); // pops the value; nil gives LUA_REFNIL
}
} // namespace

CCallbackLUAAction::CCallbackLUAAction()
    : m_Reference(TakeTopReference())
    , m_Generation(CLuaManager::GetInstance().GetGeneration())
{
}

// Takes over the given reference, which the destructor releases.
CCallbackLUAAction::CCallbackLUAAction(int reference)
    : m_Reference(reference)
    , m_Generation(CLuaManager::GetInstance().GetGeneration())
{
}

CCallbackLUAAction::~CCallbackLUAAction()
{
    CLuaManager::GetInstance().ReleaseReference(m_Reference, m_Generation);
}

void CCallbackLUAAction::Start()
{
    CBaseAction::Start();
    CLuaManager::GetInstance().CallReference(m_Reference, m_Generation);
}
} // namespace TVZ::tarvel::helpers

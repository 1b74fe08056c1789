/*
 * Runs script texts and stored script functions in one Lua state and prints their errors. A
 * request is packed into a small struct on the C++ stack, and Protected passes its address as
 * light userdata to a plain C function, which reads it back from stack index 1. Run and Hook share
 * m_RunDepth to tell an outermost run from one started inside another, so that the outer "this"
 * can be put back. Init has to come first: without a state, runs, hooks and registrations do
 * nothing. m_Generation ties registry references to the state they were taken in.
 */
#include "script/LuaManager.h"

#include "core/Console.h"
#include "core/NumberText.h"
#include "script/api/EngineApi.h"
#include "ui/BaseWidget.h"

namespace TVZ
{
namespace
{
// Every run first makes the classes of the table "SLB" reachable as globals.
const char kUsing[] = "SLB.using(SLB)\n";

// Carries one run or one hook call. Run fills text and leaves key null, Hook does the reverse, and
// each protected function reads only its own pointer. Both pointers borrow the caller's string,
// which outlives the synchronous call.
struct SRunContext
{
    void (*push)(lua_State*, void*);
    void* object;
    const std::string* text;
    bool nested;
    // Hooks.
    const std::string* key;
    bool withArgument;
    double argument;
};

struct SReferenceContext
{
    int reference;
};

// Binds "this" (keeping the outer value at stack index 2 when nested) and runs SLB.using.
void BindThis(lua_State* L, const SRunContext& context)
{
    // The outer "this" must be read before the global is overwritten below. The nil of an
    // outermost run fills the same slot, so the stack layout is equal in both cases.
    if (context.nested)
        lua_getglobal(L, "this");
    else
        lua_pushnil(L);
    context.push(L, context.object);
    lua_setglobal(L, "this");
    // Its outcome is not checked; a message it leaves is dropped.
    if (luaL_loadbuffer(L, kUsing, sizeof(kUsing) - 1, kUsing) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
        lua_pop(L, 1);
}

// A run started by a running script gives the outer script its "this" back.
void RestoreThis(lua_State* L, const SRunContext& context)
{
    // After an outermost run "this" stays bound to that run's object until something sets it
    // again.
    if (!context.nested)
        return;
    lua_pushvalue(L, 2);
    lua_setglobal(L, "this");
}

int RunProtected(lua_State* L)
{
    const SRunContext& context = *static_cast<const SRunContext*>(lua_touserdata(L, 1));
    BindThis(L, context);
    const std::string& text = *context.text;
    // The chunk is named after the text itself, so messages quote the script's start.
    if (luaL_loadbuffer(L, text.data(), text.size(), text.c_str()) != LUA_OK)
        CLuaManager::PrintLuaError(L);
    else if (lua_pcall(L, 0, 0, 0) != LUA_OK)
        CLuaManager::PrintLuaError(L);
    // Reached after a failed script too, because the inner lua_pcall catches the error instead of
    // letting it leave this function.
    RestoreThis(L, context);
    return 0;
}

// The text a hook call stands for; it names the chunk that looks the hook up.
std::string HookText(const std::string& key, bool withArgument, double argument)
{
    // For the key "Gold" without an argument, the call part is "g_Array['Gold']() " and the result
    // wraps it in the nil check. This text is never compiled, so a quote in the key can't break
    // the lookup.
    std::string call = "g_Array['" + key + "'](";
    if (withArgument)
        call += FormatGeneral(argument);
    call += ") ";
    return "if g_Array['" + key + "'] ~= nil then \n" + call + "\nend";
}

// The count separates a call without arguments from a call with one. With count 0 the function
// gets no argument at all, although a value is still passed to this chunk.
const char kHookLookup[] = "local key, count, value = ...\n"
                           "if g_Array[key] ~= nil then\n"
                           "  if count > 0 then g_Array[key](value) else g_Array[key]() end\n"
                           "end\n";

int HookProtected(lua_State* L)
{
    const SRunContext& context = *static_cast<const SRunContext*>(lua_touserdata(L, 1));
    BindThis(L, context);
    // The key travels as a value, never as source text.
    const std::string name = HookText(*context.key, context.withArgument, context.argument);
    if (luaL_loadbuffer(L, kHookLookup, sizeof(kHookLookup) - 1, name.c_str()) != LUA_OK)
    {
        CLuaManager::PrintLuaError(L);
    }
    else
    {
        lua_pushlstring(L, context.key->data(), context.key->size());
        lua_pushinteger(L, context.withArgument ? 1 : 0);
        lua_pushnumber(L, context.argument);
        if (lua_pcall(L, 3, 0, 0) != LUA_OK)
            CLuaManager::PrintLuaError(L);
    }
    RestoreThis(L, context);
    return 0;
}

// The function gets no "this" of its own and sees whatever the global holds. Its error is caught
// here, so it prints without the "LUA:: -> " prefix that Protected would add.
int CallReferenceProtected(lua_State* L)
{
    const auto& context = *static_cast<const SReferenceContext*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, context.reference);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        const char* message = lua_tostring(L, -1);
        PrintError("%s", message ? message : "(null)");
        lua_pop(L, 1);
    }
    return 0;
}

int ReleaseReferenceProtected(lua_State* L)
{
    const auto& context = *static_cast<const SReferenceContext*>(lua_touserdata(L, 1));
    luaL_unref(L, LUA_REGISTRYINDEX, context.reference);
    return 0;
}

struct SRegistration
{
    const std::function<void(script::CLuaBinder&)>* registration;
    script::CLuaBinder* binder;
};

int RegisterProtected(lua_State* L)
{
    const auto& context = *static_cast<const SRegistration*>(lua_touserdata(L, 1));
    // Drops the context pointer so that the registration starts on an empty stack. The struct
    // itself lives on the C++ stack, so the reference to it stays valid.
    lua_settop(L, 0);
    (*context.registration)(*context.binder);
    return 0;
}
} // namespace

// Gives the protected start-up steps access to the manager.
struct SLuaManagerAccess
{
    static int InitProtected(lua_State* L)
    {
        auto* manager = static_cast<CLuaManager*>(lua_touserdata(L, 1));
        // Math and base first, each opened directly; then every library under its name.
        luaopen_math(L);
        lua_settop(L, 0);
        luaopen_base(L);
        lua_settop(L, 0);
        luaL_openlibs(L);
        lua_settop(L, 0);
        // The binder must exist before the registrations below, since each of them dereferences
        // m_Binder.
        manager->m_Binder = std::make_unique<script::CLuaBinder>(L);
        manager->RegisterMathTypes();
        manager->RegisterWidgets();
        manager->RegisterActions();
        manager->RegisterSound();
        manager->RegisterCasts();
        return 0;
    }
};

CLuaManager& CLuaManager::GetInstance()
{
    // The instance is created on first use and never deleted, so no destructor closes the state at
    // program exit; only Shutdown does.
    static CLuaManager* instance = new CLuaManager();
    return *instance;
}

void CLuaManager::Init()
{
    if (m_State)
        return;
    // The auxiliary library's allocator and its panic handler, which prints
    // "PANIC: unprotected error in call to Lua API (...)".
    lua_State* L = luaL_newstate();
    if (!L)
    {
        PrintError("Cannot create the Lua state");
        return;
    }
    ++m_Generation;
    // Set before the protected call, because Protected takes its state from m_State.
    m_State = L;
    Protected(&SLuaManagerAccess::InitProtected, this);
}

void CLuaManager::Shutdown()
{
    if (!m_State)
        return;
    // lua_close runs the remaining finalizers while m_State is still set. With this flag IsUsable
    // is false, so a finalizer that gives a reference back doesn't touch the registry of a closing
    // state.
    m_Closing = true;
    lua_close(m_State);
    m_State = nullptr;
    m_Binder.reset();
    m_Closing = false;
    // Both Init and Shutdown count up: the first state has generation 1, closing it gives 2 and
    // the next state has 3. A reference from generation 1 therefore never matches again.
    ++m_Generation;
}

bool CLuaManager::Protected(int (*function)(lua_State*), void* context)
{
    lua_State* L = m_State;
    // Room for the function and its context pointer is secured first, as pushing beyond the
    // reserved stack is undefined in Lua.
    if (!L || !lua_checkstack(L, 4))
        return false;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, function);
    lua_pushlightuserdata(L, context);
    const bool ok = lua_pcall(L, 1, 0, 0) == LUA_OK;
    if (!ok)
    {
        if (lua_gettop(L) > top)
            PrintLuaError(L);
        else
            PrintError("LUA:: -> %s", "(null)"); // an exception Lua could not describe
    }
    // Returns the stack to its entry height on success and failure alike, which nested calls on
    // the same state rely on.
    lua_settop(L, top);
    return ok;
}

void CLuaManager::PushNil(lua_State* L, void*)
{
    lua_pushnil(L);
}

void CLuaManager::Run(PushFunction push, void* object, const std::string& text)
{
    if (text.empty() || !m_State)
        return;
    // The depth is read before it is raised: the outermost run sees 0 and is not nested, while a
    // run started by its script sees 1 and is.
    SRunContext context{push, object, &text, m_RunDepth > 0, nullptr, false, 0.0};
    ++m_RunDepth;
    Protected(&RunProtected, &context);
    --m_RunDepth;
}

void CLuaManager::Hook(PushFunction push, void* object, const std::string& key, bool withArgument, double argument)
{
    if (!m_State)
        return;
    SRunContext context{push, object, nullptr, m_RunDepth > 0, &key, withArgument, argument};
    ++m_RunDepth;
    Protected(&HookProtected, &context);
    --m_RunDepth;
}

void CLuaManager::RunWithThis(tarvel::ui::CBaseWidget* object, const std::string& text)
{
    // PushAs casts the void pointer back to exactly this type, so the object must already be a
    // CBaseWidget pointer when it is converted to void.
    Run(&PushAs<tarvel::ui::CBaseWidget>, object, text);
}

// Chosen for a literal nullptr; a CBaseWidget pointer that happens to be null takes the widget
// overload instead.
void CLuaManager::RunWithThis(std::nullptr_t, const std::string& text)
{
    Run(&PushNil, nullptr, text);
}

void CLuaManager::CallHook(tarvel::ui::CBaseWidget* object, const std::string& key)
{
    Hook(&PushAs<tarvel::ui::CBaseWidget>, object, key, false, 0.0);
}

void CLuaManager::CallHook(std::nullptr_t, const std::string& key)
{
    Hook(&PushNil, nullptr, key, false, 0.0);
}

void CLuaManager::CallHook(std::nullptr_t, const std::string& key, double argument)
{
    // The flag, not the number, decides whether an argument is passed, so an argument of 0 still
    // reaches the hook as 0.
    Hook(&PushNil, nullptr, key, true, argument);
}

bool CLuaManager::Register(const std::function<void(script::CLuaBinder&)>& registration)
{
    if (!m_State || !m_Binder)
        return false;
    SRegistration context{&registration, m_Binder.get()};
    return Protected(&RegisterProtected, &context);
}

void CLuaManager::SetGlobal(const std::string& name, tarvel::ui::CBaseWidget* widget)
{
    // Capturing the name by reference is fine here because Register runs the function before it
    // returns.
    Register([&name, widget](script::CLuaBinder& binder) { binder.SetGlobalObject(name, widget); });
}

void CLuaManager::CallReference(int reference, unsigned generation)
{
    if (!IsUsable(generation))
    {
        PrintError("A script callback outlived its script state");
        return;
    }
    SReferenceContext context{reference};
    Protected(&CallReferenceProtected, &context);
}

void CLuaManager::ReleaseReference(int reference, unsigned generation)
{
    // The two reserved values hold no registry slot. A stale generation is skipped silently,
    // unlike in CallReference, since owners may well let go after their state has closed.
    if (reference == LUA_NOREF || reference == LUA_REFNIL || !IsUsable(generation))
        return;
    SReferenceContext context{reference};
    Protected(&ReleaseReferenceProtected, &context);
}

void CLuaManager::PrintLuaError(lua_State* L)
{
    // An error value that is neither a string nor a number gives null and prints as "(null)". The
    // pop comes after printing because the text belongs to the value on the stack.
    const char* message = lua_tostring(L, -1);
    PrintError("LUA:: -> %s", message ? message : "(null)");
    lua_pop(L, 1);
}

void CLuaManager::RegisterMathTypes()
{
    script::api::RegisterMathTypes(*m_Binder);
}

void CLuaManager::RegisterWidgets()
{
    script::api::RegisterWidgets(*m_Binder);
}

void CLuaManager::RegisterActions()
{
    script::api::RegisterActions(*m_Binder);
}

void CLuaManager::RegisterSound()
{
    script::api::RegisterSound(*m_Binder);
}

void CLuaManager::RegisterCasts()
{
    script::api::RegisterCasts(*m_Binder);
}
} // namespace TVZ

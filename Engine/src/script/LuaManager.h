#pragma once

#include "script/LuaBinder.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ
{
// The one Lua state of the run and the script runner. Scripts run with an object bound to the
// global "this"; their errors are printed ("ERROR: LUA:: -> ...") and the game goes on. Every
// call into the state is protected, and the stack is as before once a call returns.
class CLuaManager
{
public:
    static CLuaManager& GetInstance();

    // A new state: the standard libraries, the table "SLB" and the engine's script classes.
    // Does nothing while a state exists.
    void Init();
    // Closes the state; a later Init starts a fresh one (tests).
    void Shutdown();

    bool IsStarted() const { return m_State != nullptr; }
    lua_State* GetState() const { return m_State; }
    script::CLuaBinder* GetBinder() const { return m_Binder.get(); }
    // Changes with every state: references taken in an older state are never used.
    unsigned GetGeneration() const { return m_Generation; }
    // Whether references of this generation may be used.
    bool IsUsable(unsigned generation) const { return m_State && !m_Closing && generation == m_Generation; }

    // Runs a script text with a widget (the scene, a window) as "this"; an empty text does nothing.
    void RunWithThis(tarvel::ui::CBaseWidget* object, const std::string& text);
    // The same with "this" bound to nil.
    void RunWithThis(std::nullptr_t, const std::string& text);
    // The same with "this" pushed as the script class of T (the game's path objects and persons).
    template <class T>
    void RunWithThisAs(T* object, const std::string& text)
    {
        Run(&PushAs<T>, object, text);
    }

    // Calls the function a script stored in g_Array under the key, when there is one, with
    // "this" bound as for a run; a failing hook is reported like a failing script.
    void CallHook(tarvel::ui::CBaseWidget* object, const std::string& key);
    void CallHook(std::nullptr_t, const std::string& key);
    // The same with one number argument (the collected amount of a resource).
    void CallHook(std::nullptr_t, const std::string& key, double argument);
    template <class T>
    void CallHookAs(T* object, const std::string& key)
    {
        Hook(&PushAs<T>, object, key, false, 0.0);
    }

    // Publishes a widget (or nil) to the scripts as a global ("g_Scene").
    void SetGlobal(const std::string& name, tarvel::ui::CBaseWidget* widget);

    // Runs registrations of script classes in a protected call; false after an error line.
    bool Register(const std::function<void(script::CLuaBinder&)>& registration);

    // Calls a registry reference without arguments; an error prints "ERROR: " and its message.
    void CallReference(int reference, unsigned generation);
    // Gives a registry reference back (nothing once its state is gone).
    void ReleaseReference(int reference, unsigned generation);

    // Prints the message on top of the stack as "ERROR: LUA:: -> <message>" and pops it.
    static void PrintLuaError(lua_State* L);

    // The registrations of Init, in its order.
    void RegisterMathTypes();
    void RegisterWidgets();
    void RegisterActions();
    void RegisterSound();
    void RegisterCasts();

private:
    using PushFunction = void (*)(lua_State*, void*);

    CLuaManager() = default;

    template <class T>
    static void PushAs(lua_State* L, void* object)
    {
        script::CLuaBinder::PushObject(L, static_cast<T*>(object));
    }
    static void PushNil(lua_State* L, void*);

    void Run(PushFunction push, void* object, const std::string& text);
    void Hook(PushFunction push, void* object, const std::string& key, bool withArgument, double argument);
    // Runs f(L, context) in protected mode; an error is printed as a script error.
    bool Protected(int (*function)(lua_State*), void* context);

    lua_State* m_State = nullptr;
    std::unique_ptr<script::CLuaBinder> m_Binder;
    unsigned m_Generation = 0;
    bool m_Closing = false;
    int m_RunDepth = 0; // runs in progress (a run started by a running script is nested)

    friend struct SLuaManagerAccess;
};
} // namespace TVZ

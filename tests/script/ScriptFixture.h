/*
 * Gives each test a restarted Lua state and helpers to run script text and read back the globals
 * it left. A test calls Run, then Number, Text or Boolean for results and Errors for what was
 * printed. Each reader pushes one value and pops it again, so the stack depth is unchanged and
 * TearDown can expect zero.
 */
#pragma once

#include "ConsoleCapture.h"
#include "TestApplication.h"

#include "script/LuaManager.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <string>

// A fresh script state on a test application; the console is captured.
class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Lua().Shutdown();
        Lua().Init();
        ASSERT_TRUE(Lua().IsStarted());
        // Start-up output is dropped here, so Errors reports only what came after SetUp.
        console.Clear();
    }
    void TearDown() override
    {
        // Checked before Shutdown, while the state still exists.
        EXPECT_EQ(lua_gettop(L()), 0) << "the script stack is not balanced";
        Lua().Shutdown();
        TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    }

    static TVZ::CLuaManager& Lua() { return TVZ::CLuaManager::GetInstance(); }
    static lua_State* L() { return Lua().GetState(); }

    void Run(const std::string& text) { Lua().RunWithThis(nullptr, text); }

    // A global of the state after the scripts ran.
    double Number(const char* name)
    {
        lua_getglobal(L(), name);
        // A global that is nil or not numeric reads as 0.
        const double value = lua_tonumber(L(), -1);
        lua_pop(L(), 1);
        return value;
    }
    std::string Text(const char* name)
    {
        lua_getglobal(L(), name);
        const char* value = lua_tostring(L(), -1);
        // Copied before the pop, since Lua may free the string once it leaves the stack. Only
        // strings and numbers convert, so a boolean global also reads as "<nil>".
        std::string result = value ? value : "<nil>";
        lua_pop(L(), 1);
        return result;
    }
    bool Boolean(const char* name)
    {
        lua_getglobal(L(), name);
        const bool value = lua_toboolean(L(), -1) != 0;
        lua_pop(L(), 1);
        return value;
    }

    // The error lines printed so far.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : console.Lines())
            if (line.rfind("ERROR: ", 0) == 0)
                errors.push_back(line);
        return errors;
    }

    TestApplication app;
    ConsoleCapture console;
};

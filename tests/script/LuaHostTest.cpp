/*
 * Feeds Lua text to the script host through Run, RunWithThis and CallHook, then reads back the
 * globals the text set and the error lines on the console. A failing script therefore shows in two
 * ways: a console line, and an assignment that did not happen. The runs of one test share a Lua
 * state, so globals, the bound "this" and the hooks in g_Array carry over from run to run and
 * their order matters. Widgets are made on the C++ side, given to scripts by binding or capture,
 * and destroyed by the test that made them.
 */
#include "ScriptFixture.h"

#include "ui/BaseWidget.h"

using TVZ::tarvel::Create;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// With position 0, rfind can match at the very beginning only, so it does not search the rest of
// the text. An empty start matches any text.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}
// The size is compared first: for a text shorter than the end, the unsigned subtraction would wrap
// and compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

// Each text prints at most one line; afterwards the stack is as before and the next script runs.
TEST_F(ScriptTest, RunnerReportsEveryKindOfFailureOnOneLineAndGoesOn)
{
    // The rows cover syntax errors, raised errors and runtime errors. A table as error value has
    // no text and prints as (null); level 0 in error(42, 0) keeps Lua from putting a position
    // before the 42.
    struct Case
    {
        const char* text;
        const char* start; // the line starts with this ("" for no line)
        // Where this is empty, EndsWith holds for any line and the start alone decides.
        const char* end;
    } cases[] = {
        {"x = (", "ERROR: LUA:: -> [string \"x = (\"]:1: ", "near <eof>"},
        {"error('stop')", "ERROR: LUA:: -> [string \"error('stop')\"]:1: ", "stop"},
        {"error({})", "ERROR: LUA:: -> (null)", ""},
        {"error(42, 0)", "ERROR: LUA:: -> 42", ""},
        {"local t = nil\nt.x = 1", "ERROR: LUA:: -> [string \"local t = nil...\"]:2: ", "a nil value)"},
        {"missing_function()", "ERROR: LUA:: -> ", "(a nil value)"},
        {"", "", ""},
        {"ok = 1", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The lines of earlier rows would otherwise be counted again, and the check for exactly
        // one line would fail from the second failing row on.
        console.Clear();
        Run(c.text);
        const auto errors = Errors();
        if (c.start[0] == '\0')
        {
            EXPECT_TRUE(errors.empty());
        }
        else
        {
            // An ASSERT, because the next lines index errors[0], which must not happen on an empty
            // list.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(StartsWith(errors[0], c.start)) << errors[0];
            EXPECT_TRUE(EndsWith(errors[0], c.end)) << errors[0];
        }
        // A message or handler left on the stack by a failed run would show here as a top above 0.
        EXPECT_EQ(lua_gettop(L()), 0);
        // Counts the rows: the first run finds nil and stores 1, the eighth stores 8. An aborted
        // run would leave the total short.
        Run("after = (after or 0) + 1");
        EXPECT_EQ(Errors().size(), errors.size());
    }
    EXPECT_EQ(Number("after"), 8.0);
    EXPECT_EQ(Number("ok"), 1.0);
}

// Binds a, then checks that runs with an empty text neither report anything nor take the binding
// away from b.
TEST_F(ScriptTest, ThisIsTheBoundObjectAndAnEmptyTextDoesNotRebindIt)
{
    CBaseWidget* a = Create<CBaseWidget>();
    CBaseWidget* b = Create<CBaseWidget>();
    a->SetTag(11);
    b->SetTag(22);
    Lua().RunWithThis(a, "seen = this:GetTag()");
    EXPECT_EQ(Number("seen"), 11.0);
    Lua().RunWithThis(b, "");
    // A null object leaves "this" without a value, so the and/or chain skips GetTag and yields -1.
    Lua().RunWithThis(nullptr, "later = this and this:GetTag() or -1");
    EXPECT_EQ(Number("later"), -1.0);
    Lua().RunWithThis(b, "x = 1");
    Lua().RunWithThis(b, "");
    Run("");
    Lua().RunWithThis(a, "");
    lua_getglobal(L(), "this");
    EXPECT_FALSE(lua_isnil(L(), -1)); // the empty runs left b bound
    // Removes the value lua_getglobal pushed, to leave the stack balanced.
    lua_pop(L(), 1);
    Lua().RunWithThis(b, "kept = this:GetTag()");
    EXPECT_EQ(Number("kept"), 22.0);
    EXPECT_TRUE(Errors().empty());
    a->Destroy();
    b->Destroy();
}

// A script that starts another script run gets its own "this" back afterwards; the last bound
// object stays bound between top-level runs.
TEST_F(ScriptTest, NestedRunGivesTheOuterScriptItsThisBack)
{
    CBaseWidget* outer = Create<CBaseWidget>();
    CBaseWidget* inner = Create<CBaseWidget>();
    outer->SetTag(1);
    inner->SetTag(2);
    // The inner run comes from a widget's listener, started by the outer script.
    outer->SetListener([inner](CBaseWidget*, TVZ::tarvel::ui::CBaseWidget_EventType, TVZ::tarvel::ui::CBaseWidget_EventData) {
        // Runs while the outer script is still inside fire(), so "this" changes to inner in the
        // middle of the outer text and has to be outer again when fire() returns.
        TVZ::CLuaManager::GetInstance().RunWithThis(inner, "inner_tag = this:GetTag()");
        return TVZ::tarvel::ui::RC_CONTINUE;
    });
    lua_pushlightuserdata(L(), outer);
    // A lambda must capture nothing to serve as a lua_CFunction, so the outer widget travels as
    // the closure's upvalue instead.
    lua_pushcclosure(
        L(),
        [](lua_State* state) {
            auto* widget = static_cast<CBaseWidget*>(lua_touserdata(state, lua_upvalueindex(1)));
            widget->CallListener(TVZ::tarvel::ui::BW_MOUSE_UP, {});
            return 0;
        },
        1);
    lua_setglobal(L(), "fire");
    // Reads the tag on both sides of the nested run: 1 before, 2 inside the listener, 1 again
    // after.
    Lua().RunWithThis(outer, "before = this:GetTag() fire() after = this:GetTag()");
    EXPECT_EQ(Number("before"), 1.0);
    EXPECT_EQ(Number("inner_tag"), 2.0);
    EXPECT_EQ(Number("after"), 1.0);
    EXPECT_TRUE(Errors().empty());
    outer->Destroy();
    inner->Destroy();
}

TEST_F(ScriptTest, StateHasEveryStandardLibraryAndTheBinderTable)
{
    Run("kinds = type(_G) .. type(package) .. type(coroutine) .. type(table) .. type(io) .. type(os) .. "
        "type(string) .. type(bit32) .. type(math) .. type(debug) .. type(SLB) .. type(SLB.using)\n"
        "preload = 0 for _ in pairs(package.preload) do preload = preload + 1 end");
    // Eleven tables and one function, joined in the order asked. A library that is absent would
    // put "nil" at its place in the text.
    EXPECT_EQ(Text("kinds"), "tabletabletabletabletabletabletabletabletabletabletablefunction");
    EXPECT_EQ(Number("preload"), 0.0);
    lua_getfield(L(), LUA_REGISTRYINDEX, "_PRELOAD");
    EXPECT_TRUE(lua_istable(L(), -1));
    lua_pop(L(), 1);
    EXPECT_TRUE(Errors().empty());
}

// Every run first makes the classes of "SLB" globals again, so a script that replaced one
// does not break the next script.
TEST_F(ScriptTest, EachRunMakesTheClassesGlobalAgain)
{
    Run("Vector = nil");
    // Vector works again although the run before set it to nil, and it is the same table as
    // SLB.Vector, not a copy. The sides 3 and 4 give the length 5.
    Run("length = Vector(3, 4):GetLength() same = (SLB.Vector == Vector)");
    EXPECT_EQ(Number("length"), 5.0);
    EXPECT_TRUE(Boolean("same"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScriptTest, HooksRunOnlyWhenAScriptDefinedThem)
{
    // The table has to exist before a hook is called; without it the call is reported as an error.
    Run("g_Array = {}");
    Lua().CallHook(nullptr, "wood_collected", 5);
    Lua().CallHook(nullptr, "before_win");
    // Looks at the whole console, not just at errors: a hook nobody defined is passed over
    // silently.
    EXPECT_TRUE(console.Lines().empty());

    Run("g_Array['wood_collected'] = function(n) got = n end\n"
        "g_Array['before_win'] = function() won = (won or 0) + 1 end\n"
        "g_Array['bad'] = function() error('boom') end");
    Lua().CallHook(nullptr, "wood_collected", 5);
    Lua().CallHook(nullptr, "before_win");
    EXPECT_EQ(Number("got"), 5.0);
    EXPECT_EQ(Number("won"), 1.0);
    EXPECT_TRUE(Errors().empty());

    // A key that would break a spliced text is only a key here.
    Run("g_Array[\"it's ]] \\n odd\"] = function() odd = true end");
    // The Lua text spells the line break as an escape and this string holds the real character, so
    // both name the same key.
    Lua().CallHook(nullptr, "it's ]] \n odd");
    EXPECT_TRUE(Boolean("odd"));

    Lua().CallHook(nullptr, "bad");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(StartsWith(Errors()[0], "ERROR: LUA:: -> ")) << Errors()[0];
    EXPECT_TRUE(EndsWith(Errors()[0], "boom")) << Errors()[0];

    // Hooks of the scene see it as "this".
    CBaseWidget* scene = Create<CBaseWidget>();
    scene->SetTag(7);
    Run("g_Array['before_start_level'] = function() scene_tag = this:GetTag() end");
    Lua().CallHook(scene, "before_start_level");
    EXPECT_EQ(Number("scene_tag"), 7.0);
    scene->Destroy();
}

TEST_F(ScriptTest, HookWithoutTheTableIsReportedLikeTheScriptItStandsFor)
{
    Lua().CallHook(nullptr, "food_collected", 3);
    ASSERT_EQ(Errors().size(), 1u);
    // Lua names a text chunk by its first line followed by dots, so the hook's name is visible in
    // the report.
    EXPECT_TRUE(StartsWith(Errors()[0], "ERROR: LUA:: -> [string \"if g_Array['food_collected'] ~= nil then ...\"]"))
        << Errors()[0];
}

// A C++ exception thrown by an engine call becomes a script error; the game goes on.
TEST_F(ScriptTest, EngineExceptionBecomesAScriptError)
{
    Lua().Register([](TVZ::script::CLuaBinder& binder) {
        struct SThrower
        {
            int Fail() { throw std::runtime_error("broken"); }
        };
        // Static, because the global g_Thrower refers to this object after the registering lambda
        // has returned.
        static SThrower thrower;
        binder.Class<SThrower>("Thrower").Method("Fail", &SThrower::Fail);
        binder.SetGlobalObject("g_Thrower", &thrower);
    });
    // The assignment after the call shows whether the script stopped at the exception.
    Run("g_Thrower:Fail() never = true");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(EndsWith(Errors()[0], "Thrower:Fail: broken")) << Errors()[0];
    EXPECT_FALSE(Boolean("never"));
    Run("fine = 1");
    EXPECT_EQ(Number("fine"), 1.0);
}

// The engine's script classes, in the order the state registers them.
TEST_F(ScriptTest, EngineClassesAreRegisteredInTheirOrder)
{
    const std::vector<std::string> expected = {
        "Vector", "FloatColor", "Color", "CBaseWidget", "CImageWidget", "CSpriteAnimationWidget", "CVideoObject",
        "CWindowWidget", "CEmmiterWidget", "CClipWidget", "CBaseAction", "CActionQueue", "CAlphaToAction",
        "CMoveToParticleAction", "CMoveToAction", "CMoveByAction", "CMoveToBezierAction", "CSleepAction",
        "CHideAction", "CShowAction", "CScaleToAction", "CScaleByAction", "CCallbackAction", "CSoundManager",
        "CCastHelper"};
    // Compares names and order together, so a class that is added, dropped or moved fails here.
    EXPECT_EQ(Lua().GetBinder()->GetClassNames(), expected);
    // Each is a global of the scripts after SLB.using.
    std::string script = "missing = ''\n";
    // Builds one check per class; each name that is not a table is appended to "missing", so a
    // failure prints the names concerned.
    for (const std::string& name : expected)
        script += "if type(" + name + ") ~= 'table' then missing = missing .. ' " + name + "' end\n";
    Run(script);
    EXPECT_EQ(Text("missing"), "");
}

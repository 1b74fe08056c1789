/*
 * Drives the engine classes from Lua the way game scripts do and checks the result on the C++
 * side. A test runs a text that builds widgets, actions and queues under the global root, steps
 * the world with Frame, and then compares script globals with the objects behind them. Time moves
 * only through Frame, so each expected value belongs to a certain number of steps. The later tests
 * turn to the binding itself: argument checks, who owns an object, handles to deleted objects,
 * casts, and scripts that swap metatables.
 */
#include "ScriptFixture.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackLUAAction.h"
#include "particles/EmmiterWidget.h"
#include "ui/BaseWidget.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/VideoWidget.h"
#include "ui/WindowWidget.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

namespace
{
// The scripts' world: a root that is stepped with a fixed frame time.
class ScriptApiTest : public ScriptTest
{
protected:
    // The base set-up comes first, since the lines after it use the application and the Lua state.
    void SetUp() override
    {
        ScriptTest::SetUp();
        auto* files = static_cast<TVZ::CFileSystem*>(app.App().m_FileSystem);
        // Relative names in the scripts, such as 'xml/effects/burst.xml', are looked up in the
        // test data from here on; the folder is given with its closing slash.
        files->SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        root = Create<CBaseWidget>();
        // Copies the bound object into a global of its own, because "this" changes with later runs
        // while "root" stays.
        Lua().RunWithThis(root, "root = this");
    }
    // Undoes SetUp in reverse: the root is marked, marked widgets are deleted, and the base takes
    // down the rest last.
    void TearDown() override
    {
        root->Destroy();
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
        ScriptTest::TearDown();
    }

    // One step of the world. Deletion comes last, so a widget destroyed during the step can still
    // be reached until the step is over. The default of 0.25 has an exact binary form, so four
    // steps add up to exactly one second and positions can be compared without a tolerance.
    void Frame(float dt = 0.25f)
    {
        root->Update(dt);
        root->DrawChildren();
        root->UpdateChildList();
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
    }

    // The widget a script stored in a global.
    template <class T = CBaseWidget>
    T* Global(const char* name)
    {
        lua_getglobal(L(), name);
        T* object = TVZ::script::CLuaBinder::CheckObject<T>(L(), -1, "test", 1, true);
        // The pointer remains usable after the pop, because the global still holds the handle.
        lua_pop(L(), 1);
        return object;
    }

    CBaseWidget* root = nullptr;
};
} // namespace

TEST_F(ScriptApiTest, MathTypes)
{
    // Both colour classes take alpha first. SetA(300) keeps 300 - 256 = 44. SetColor(1, 2, 3, 4)
    // means alpha 1, red 2, green 3 and blue 4, and Normalize leaves values in range as they are.
    Run("v = Vector(3, 4) z = v.z length = v:GetLength()\n"
        "v.x = 6 x = v.x\n"
        "d = Vector(1, 2):DotProduct(Vector(3, 4))\n"
        "n = Vector(0, 5) n:Normalize() ny = n.y\n"
        "c = Color('#FF00FF00') packed = c:GetPackedColor()\n"
        "c:SetA(300) a = c:GetA() c:SetColor(1, 2, 3, 4) c:Normalize() cr = c:GetR() cb = c:GetB()\n"
        "c:SetR(10) c:SetG(20) c:SetB(30) cg = c:GetG() crgb = c:GetPackedColor()\n"
        "f = FloatColor('255 10 20 30') fpacked = f:GetPackedColor() f.a = 128 fa = f.a\n"
        "f:SetColor(1, 2, 3, 4) f:Normalize() fr = f.r fg = f.g fb = f.b");
    // The text after << is evaluated only when the check fails, so Errors()[0] is not read from an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_EQ(Number("z"), 0.0);
    EXPECT_EQ(Number("length"), 5.0);
    EXPECT_EQ(Number("x"), 6.0);
    EXPECT_EQ(Number("d"), 11.0);
    EXPECT_EQ(Number("ny"), 1.0);
    EXPECT_EQ(Number("packed"), static_cast<double>(0xFF00FF00u));
    EXPECT_EQ(Number("a"), 44.0); // the low byte, as every colour setter keeps it
    EXPECT_EQ(Number("cr"), 2.0);
    EXPECT_EQ(Number("cb"), 4.0);
    EXPECT_EQ(Number("cg"), 20.0);
    // Alpha is still 1 from SetColor; 10, 20 and 30 are 0A, 14 and 1E in hex.
    EXPECT_EQ(Number("crgb"), static_cast<double>(0x010A141Eu));
    EXPECT_EQ(Number("fpacked"), static_cast<double>(0xFF0A141Eu));
    EXPECT_EQ(Number("fa"), 128.0);
    EXPECT_EQ(Number("fr"), 2.0);
    EXPECT_EQ(Number("fg"), 3.0);
    EXPECT_EQ(Number("fb"), 4.0);
}

// The constants reach scripts as plain numbers: unlimited repeating is 2, and the animation types
// count from 0 to 4 in the order listed. An undefined name would be nil and spoil the joined text.
TEST_F(ScriptApiTest, NumbersOfTheScripts)
{
    Run("n = { RepeatType_Unlimited, AnimationType_ForwardOnce, AnimationType_BackwardOnce,"
        " AnimationType_ForwardLoop, AnimationType_BackwardLoop, AnimationType_PingPong }\n"
        "text = table.concat(n, ',')");
    EXPECT_EQ(Text("text"), "2,0,1,2,3,4");
}

TEST_F(ScriptApiTest, BaseWidgetMethodsReachTheWidget)
{
    // Later setters change just their part of what earlier ones stored: position (1, 2, 3) becomes
    // (10, 20, 3) and scale (2, 3, 4) becomes (5, 6, 4). Searching by tag and GetParent already
    // answer in the same script that added the child, before a frame has run.
    Run("w = CBaseWidget() root:AddChild(w)\n"
        "w:SetTag(5) w:SetLayer(3) w:SetPositionF(1, 2, 3) w:SetPositionX(10) w:SetPositionY(20)\n"
        "w:SetRotation(-90) w:SetScaleF(2, 3, 4) w:SetScaleX(5) w:SetScaleY(6)\n"
        "w:SetColor(Color('#80FF0000'), true) w:SetOpacity(64) w:SetVisible(false) w:SetDisabled(true)\n"
        "w:SetCatchTouch(true) w:SetCascadeColorChange(true) w:SetBaseEventListener()\n"
        "tag = w:GetTag() layer = w:GetLayer() rotation = w:GetRotation()\n"
        "p = w:GetPosition() px = p.x py = p.y color = w:GetColor():GetPackedColor()\n"
        "child = CBaseWidget() child:SetTag(9) w:AddChild(child)\n"
        "found = root:GetChildByTag(9, true) == child\n"
        "missing = root:GetChildByTag(99, true) == nil\n"
        "parent = child:GetParent() == w");
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    Frame();
    CBaseWidget* w = Global("w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetParent(), root);
    EXPECT_EQ(w->GetTag(), 5);
    EXPECT_EQ(w->GetLayer(), 3);
    EXPECT_EQ(w->GetPosition(), TVZ::Vector(10, 20, 3));
    // Angles are brought into the range of a full turn: -90 + 360 = 270.
    EXPECT_EQ(w->GetRotation(), 270.0f);
    EXPECT_EQ(w->GetScale(), TVZ::Vector(5, 6, 4));
    EXPECT_EQ(w->GetColor().GetA(), 64u);
    EXPECT_EQ(w->GetColor().GetR(), 255u);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(w->IsDisabled());
    EXPECT_TRUE(w->GetCatchTouch());
    EXPECT_TRUE(w->GetCascadeColorChange());
    EXPECT_TRUE(w->HasListener());
    EXPECT_EQ(Number("tag"), 5.0);
    EXPECT_EQ(Number("layer"), 3.0);
    EXPECT_EQ(Number("rotation"), 270.0);
    EXPECT_EQ(Number("px"), 10.0);
    EXPECT_EQ(Number("py"), 20.0);
    // The opacity replaced the alpha of the colour, 80 in hex, with 64, which is 40 in hex; red
    // stayed FF.
    EXPECT_EQ(Number("color"), static_cast<double>(0x40FF0000u));
    EXPECT_TRUE(Boolean("found"));
    EXPECT_TRUE(Boolean("missing"));
    EXPECT_TRUE(Boolean("parent"));

    Run("w:SetScale(Vector(1, 1)) w:SetScaleOne(0.5) w:SetPosition(Vector(7, 8))\n"
        "other = CBaseWidget() root:AddChild(other)");
    Frame();
    // SetScaleOne sets all three axes, z included, and so replaces the scale given just before it.
    EXPECT_EQ(w->GetScale(), TVZ::Vector(0.5f, 0.5f, 0.5f));
    // A Vector made from two numbers has z = 0, so setting the position this way also drops the
    // earlier z of 3.
    EXPECT_EQ(w->GetPosition(), TVZ::Vector(7, 8, 0));
    Run("child:MoveToParent(other, false) moved = child:GetParent() == other\n"
        "other:RemoveChild(child) removed = child:GetParent() == nil\n"
        "w:Destroy()");
    EXPECT_TRUE(Boolean("moved"));
    EXPECT_TRUE(Boolean("removed"));
    // Destroy only marks the widget. No frame has run since, so the pointer may still be read.
    EXPECT_TRUE(w->IsDestroyed());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// The example of the scripts' guide: a queue moves a widget for one second, then calls back.
TEST_F(ScriptApiTest, QueueMovesAWidgetAndCallsBackAfterOneSecond)
{
    Run("w = CBaseWidget() root:AddChild(w) calls = 0\n"
        "q = CActionQueue()\n"
        "q:AddAction(CMoveToAction(w, 1, Vector(100, 0)))\n"
        "q:AddAction(CCallbackAction(function() calls = calls + 1 at = w:GetPosition().x end))\n"
        "root:AddChild(q)");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    Frame(0.0f); // the queue joins the tree
    // Fetched once and used in each frame below; nothing in this test destroys the widget.
    CBaseWidget* w = Global("w");
    // The move reaches its end in the fourth frame; the queue drops it in the fifth and calls back
    // in the sixth (an ended action leaves the queue one frame later).
    const float expected[] = {25, 50, 75, 100, 100, 100, 100};
    const double calls[] = {0, 0, 0, 0, 0, 1, 1};
    // i starts at 0, so the callback in the sixth frame appears at index 5 of calls.
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        Frame(0.25f);

        // A quarter of the one-second move covers 25 of the 100 units.
        EXPECT_EQ(w->GetPosition().x, expected[i]);
        EXPECT_EQ(Number("calls"), calls[i]);
    }
    // The callback read the position when it was called, so 100 shows that the move was complete
    // by then.
    EXPECT_EQ(Number("at"), 100.0);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ScriptApiTest, SleepDelaysTheNextAction)
{
    Run("q = CActionQueue() t = 0\n"
        "q:AddAction(CSleepAction(0.5))\n"
        "q:AddAction(CCallbackAction(function() t = 1 end))\n"
        "root:AddChild(q)");
    Frame(0.0f);
    // The sleep's slot is over in frame 2, it leaves in frame 3, the callback runs in frame 4.
    for (int i = 0; i < 3; ++i)
        Frame(0.25f);
    // 0.75 seconds have passed, more than the 0.5 of the sleep, yet the callback still waits for
    // the sleep to leave the queue.
    EXPECT_EQ(Number("t"), 0.0);
    Frame(0.25f);
    EXPECT_EQ(Number("t"), 1.0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScriptApiTest, EveryActionClassRunsFromAScript)
{
    // One queue runs the actions in turn, so later ones cover the results of earlier ones: the
    // Bezier move decides the final position and the show action the final alpha. The checks below
    // therefore see the end of the chain; the next test looks at single effects.
    Run("w = CBaseWidget() root:AddChild(w)\n"
        "e = CEmmiterWidget('xml/effects/burst.xml') root:AddChild(e)\n"
        "q = CActionQueue() root:AddChild(q)\n"
        "q:AddAction(CBaseAction())\n"
        "q:AddAction(CMoveByAction(w, 0.5, Vector(10, 20), 0))\n"
        "q:AddAction(CScaleToAction(w, 0.5, Vector(2, 2)))\n"
        "q:AddAction(CScaleByAction(w, 0.5, Vector(1, 1)))\n"
        "q:AddAction(CAlphaToAction(w, 0.5, 100))\n"
        "q:AddAction(CHideAction(w, 0.5, -1))\n"
        "q:AddAction(CShowAction(w, 0.5, -1))\n"
        "q:AddAction(CMoveToBezierAction(w, 0.5, Vector(50, 0), Vector(25, 100)))\n"
        "q:AddAction(CMoveToParticleAction(e, 0.5, Vector(30, 40)))\n"
        "q:SetRepeatType(0, 0)");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    Frame(0.0f);
    CBaseWidget* w = Global("w");
    auto* e = Global<particles::CEmmiterWidget>("e");
    // Ten seconds for eight actions of 0.5 seconds each, which leaves ample room for the extra
    // frames an ended action needs to leave the queue.
    for (int i = 0; i < 40; ++i)
        Frame(0.25f);
    EXPECT_EQ(w->GetPosition(), TVZ::Vector(50, 0, 0));
    // Scaling to 2 and then by 1 more gives 3; the two-number vectors bring z to 0.
    EXPECT_EQ(w->GetScale(), TVZ::Vector(3, 3, 0));
    EXPECT_EQ(w->GetColor().GetA(), 255u);
    EXPECT_EQ(e->GetOrigin(), TVZ::Vector(30, 40, 0));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// Each action from a script on a widget of its own, so that no later action covers its effect.
TEST_F(ScriptApiTest, EachActionFromAScriptHasItsOwnEffect)
{
    const struct
    {
        const char* action; // on the widget w, placed at (5, 5), opaque and of scale 1
        // The expected end state. Moves start from (5, 5), so moving by (10, 20) ends at (15, 25),
        // and scaling by (1, 2) from scale 1 ends at (2, 3).
        TVZ::Vector position, scale;
        unsigned alpha;
    } cases[] = {
        {"CMoveByAction(w, 0.5, Vector(10, 20), 0)", {15, 25, 0}, {1, 1, 1}, 255},
        {"CMoveByAction(w, 0.5, Vector(-5, 0), -1)", {0, 5, 0}, {1, 1, 1}, 255},
        {"CMoveToAction(w, 0.5, Vector(30, 40))", {30, 40, 0}, {1, 1, 1}, 255},
        {"CMoveToBezierAction(w, 0.5, Vector(50, 0), Vector(25, 100))", {50, 0, 0}, {1, 1, 1}, 255},
        {"CScaleToAction(w, 0.5, Vector(2, 3))", {5, 5, 0}, {2, 3, 0}, 255},
        {"CScaleByAction(w, 0.5, Vector(1, 2))", {5, 5, 0}, {2, 3, 0}, 255}, // each step sets z to 0
        {"CAlphaToAction(w, 0.5, 100)", {5, 5, 0}, {1, 1, 1}, 100},
        {"CHideAction(w, 0.5, -1)", {5, 5, 0}, {1, 1, 1}, 0},
    };
    for (const auto& c : cases)
    {
        // Every row makes a new widget and a new queue and stores them in the same globals w and
        // q, so nothing from the row before can show in its result.
        Run(std::string("w = CBaseWidget() root:AddChild(w) w:SetPosition(Vector(5, 5))\n"
                        "q = CActionQueue() root:AddChild(q) q:AddAction(") +
            c.action + ")");
        ASSERT_TRUE(Errors().empty()) << c.action << ": " << Errors()[0];
        CBaseWidget* w = Global("w");
        Frame(0.25f);
        // Half way the effect is under way, not jumped to its end.
        if (c.position != TVZ::Vector(5, 5, 0))
        {
            // Checked only in rows that move the widget; in the others the expected position is
            // the starting one.
            EXPECT_NE(w->GetPosition(), c.position) << c.action;
        }
        if (c.alpha != 255)
        {
            // The fading rows start at 255 and go down, so half way the alpha has to be above its
            // final value.
            EXPECT_GT(w->GetColor().GetA(), c.alpha) << c.action;
        }
        // Brings the total to 1.25 seconds, well past the 0.5 of the action, so the final values
        // also have to hold once it has ended.
        for (int i = 0; i < 4; ++i)
            Frame(0.25f);
        EXPECT_EQ(w->GetPosition(), c.position) << c.action;
        EXPECT_EQ(w->GetScale(), c.scale) << c.action;
        EXPECT_EQ(w->GetColor().GetA(), c.alpha) << c.action;
        Run("w:Destroy() q:Destroy()");
        // A frame of zero length deletes the destroyed pair without advancing any time.
        Frame(0.0f);
    }
    // Showing fades a transparent widget in; the Bezier path leaves the straight line.
    Run("w = CBaseWidget() root:AddChild(w) w:SetOpacity(0)\n"
        "q = CActionQueue() root:AddChild(q) q:AddAction(CShowAction(w, 0.5, -1))\n"
        "b = CBaseWidget() root:AddChild(b)\n"
        "r = CActionQueue() root:AddChild(r) r:AddAction(CMoveToBezierAction(b, 0.5, Vector(50, 0), Vector(25, 100)))");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    Frame(0.25f);
    // A straight path from (0, 0) to (50, 0) would keep y at 0, so a clear height here comes from
    // the control point (25, 100).
    EXPECT_GT(Global("b")->GetPosition().y, 10.0f);
    for (int i = 0; i < 4; ++i)
        Frame(0.25f);
    EXPECT_EQ(Global("w")->GetColor().GetA(), 255u);
    EXPECT_EQ(Global("b")->GetPosition(), TVZ::Vector(50, 0, 0));
}

TEST_F(ScriptApiTest, QueueStopSkipAndPause)
{
    Run("w = CBaseWidget() root:AddChild(w) n = 0\n"
        "q = CActionQueue() root:AddChild(q)\n"
        "q:AddAction(CMoveToAction(w, 1, Vector(100, 0)))\n"
        "q:AddAction(CMoveToAction(w, 1, Vector(100, 50)))\n"
        "q:AddAction(CCallbackAction(function() n = n + 1 end))");
    Frame(0.0f);
    Frame(0.25f);
    CBaseWidget* w = Global("w");
    EXPECT_EQ(w->GetPosition().x, 25.0f);
    // Skipping puts the running move at its end at once, from 25 to 100, without a frame. The
    // queue itself is returned, so script calls can be chained.
    Run("same = q:SkipAction() == q");
    EXPECT_TRUE(Boolean("same"));
    EXPECT_EQ(w->GetPosition(), TVZ::Vector(100, 0, 0));
    // Stop also brings the waiting second move to its end, (100, 50). The SkipAction after it
    // finds the queue stopped and must not raise an error.
    Run("q:Stop() left = q:SkipAction()");
    EXPECT_EQ(w->GetPosition(), TVZ::Vector(100, 50, 0));
    EXPECT_EQ(Number("n"), 0.0); // a script callback is not called by Stop
    // This queue has no parent and no actions; pausing it just clears its updatable flag.
    Run("p = CActionQueue() p:Pause()");
    EXPECT_FALSE(Global<helpers::CActionQueue>("p")->GetUpdatable());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ScriptApiTest, EmitterFromAScript)
{
    Run("e = CEmmiterWidget('xml/effects/burst.xml') root:AddChild(e) e:Shoot(5)\n"
        "e:Play(2) e:Stop()");
    Frame(0.0f);
    auto* e = Global<particles::CEmmiterWidget>("e");
    EXPECT_EQ(e->GetPoolSize(), 36);
    // Just the five from Shoot: Play and Stop follow each other in one script, so no time passes
    // in which more could be emitted.
    EXPECT_EQ(e->GetLiveCount(), 5);
    EXPECT_TRUE(e->IsStopped());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ScriptApiTest, SoundManagers)
{
    // Names without a sound behind them are ignored quietly. Dropping "own" and collecting also
    // runs the clean-up of a manager that a script made.
    Run("own = CSoundManager() own:Play('nothing') playing = own:IsPlaying('nothing') own:Stop('nothing')\n"
        "g_SoundManager:Play('no_such_sound') global = g_SoundManager:IsPlaying('no_such_sound')\n"
        "own = nil collectgarbage()");
    EXPECT_FALSE(Boolean("playing"));
    EXPECT_FALSE(Boolean("global"));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    lua_getglobal(L(), "g_SoundManager");
    // Compares addresses: the global is the application's own sound manager, not a copy of it.
    EXPECT_EQ(TVZ::script::CLuaBinder::CheckObject<TVZ::CSoundManager>(L(), -1, "test", 1, false),
              &app.App().GetSoundManager());
    lua_pop(L(), 1);
}

// Calls that do not fit: the runner's error line, and the next script runs.
TEST_F(ScriptApiTest, WrongArgumentsAreScriptErrors)
{
    // These two handles serve the rows below, so their globals have to outlive each failing
    // script.
    Run("w = CBaseWidget() v = Vector(1, 2)");
    // The rows cover wrong counts, wrong types, calls with '.' in place of ':', and unknown
    // members. With '.', the first argument is taken as the object: w.SetTag(5, 1) is reported as
    // called on a number, w.SetTag(v, 1) as called on a Vector.
    struct Case
    {
        const char* text;
        const char* message; // the end of the line
    } cases[] = {
        {"Vector(1)", "Vector: 2 arguments expected, got 1"},
        {"w:SetTag()", "CBaseWidget:SetTag: 1 argument expected, got 0"},
        {"w:SetTag(1, 2)", "CBaseWidget:SetTag: 1 argument expected, got 2"},
        {"w.SetTag()", "CBaseWidget:SetTag: called without its object (call methods with ':')"},
        {"w.SetTag(5, 1)", "CBaseWidget:SetTag: called on number (a CBaseWidget expected)"},
        {"w.SetTag(v, 1)", "CBaseWidget:SetTag: called on a Vector (a CBaseWidget expected)"},
        {"w:SetTag('x')", "CBaseWidget:SetTag: argument 1: number expected, got string"},
        {"w:SetPosition(5)", "CBaseWidget:SetPosition: argument 1: Vector expected, got number"},
        {"w:SetPosition(nil)", "CBaseWidget:SetPosition: argument 1: Vector expected, got nil"},
        {"w:AddChild(v)", "CBaseWidget:AddChild: argument 1: CBaseWidget expected, got Vector"},
        {"w:GetChildByName({}, true)", "CBaseWidget:GetChildByName: argument 1: string expected, got table"},
        {"CActionQueue():AddAction(w)", "CActionQueue:AddAction: argument 1: CBaseAction expected, got CBaseWidget"},
        {"CCallbackAction()", "CCallbackAction: 1 argument expected, got 0"},
        {"g_Cast.nothing = 1", "CCastHelper has no property 'nothing'"},
        {"v.w = 1", "Vector has no property 'w'"},
        {"v:NoSuchMethod()", "attempt to call method 'NoSuchMethod' (a nil value)"},
        {"CBaseAction(1)", "CBaseAction: 0 arguments expected, got 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts each row with an empty console, so exactly one line has to come from this row.
        console.Clear();
        Run(c.text);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        EXPECT_EQ(line.rfind("ERROR: LUA:: -> [string \"", 0), 0u) << line;
        const std::string end = c.message;
        // Only the end is compared, because the chunk name in the middle differs from row to row.
        // The length check keeps the subtraction from wrapping.
        EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) << line;
        Run("still = (still or 0) + 1");
    }
    // One successful run after each failing row, so the total equals the number of rows.
    EXPECT_EQ(Number("still"), static_cast<double>(std::size(cases)));
}

// Engine objects are references: collecting their handles frees nothing. Values belong to the
// script and are freed by the collector, actions too until a queue takes them.
TEST_F(ScriptApiTest, OwnershipUnderTheCollector)
{
    // The table holds its values weakly, so an entry disappears once its object is collected.
    // "kept" is handed to a queue and "dropped" is not, which is the difference the checks below
    // look for.
    Run("made = CBaseWidget() made:SetTag(77)\n"
        "weak = setmetatable({}, { __mode = 'v' })\n"
        "weak.vector = Vector(1, 2) weak.color = Color('#FFFFFFFF') weak.sleep = CSleepAction(1)\n"
        "weak.cast = CCastHelper() weak.sound = CSoundManager()\n"
        "dropped = CCallbackAction(function() end)\n"
        "q = CActionQueue() root:AddChild(q) ran = 0\n"
        "kept = CCallbackAction(function() ran = ran + 1 end) q:AddAction(kept)");
    // Handles the C++ side can watch: the dropped callback's and the kept one's.
    lua_getglobal(L(), "dropped");
    // The token reports whether the action still exists without keeping it alive, so reading it
    // later is fine even when the action is gone.
    auto dropped = TVZ::script::CLuaBinder::CheckObject<helpers::CCallbackLUAAction>(L(), -1, "t", 1, false)->GetLifeToken();
    lua_getglobal(L(), "kept");
    auto kept = TVZ::script::CLuaBinder::CheckObject<helpers::CCallbackLUAAction>(L(), -1, "t", 1, false)->GetLifeToken();
    lua_pop(L(), 2);
    // Pointer and live count are taken before the handles go, to compare with afterwards.
    CBaseWidget* made = Global("made");
    const size_t live = ui::CWidgetRegistry::GetInstance().GetLiveCount();

    // Lua frees an object with a finaliser only in a cycle after the one that ran it, hence two
    // collections.
    Run("made = nil dropped = nil kept = nil collectgarbage() collectgarbage()\n"
        "left = 0 for _ in pairs(weak) do left = left + 1 end");
    EXPECT_EQ(Number("left"), 0.0);
    EXPECT_TRUE(dropped.expired());
    // The queue owns this action now, so the loss of the script's last handle does not delete it.
    EXPECT_FALSE(kept.expired());
    EXPECT_TRUE(ui::CWidgetRegistry::GetInstance().IsLive(made));
    EXPECT_EQ(made->GetTag(), 77);
    EXPECT_EQ(ui::CWidgetRegistry::GetInstance().GetLiveCount(), live);
    Frame(0.0f);
    Frame(0.25f);
    // The action's Lua function survived as well, although no script variable refers to it any
    // more.
    EXPECT_EQ(Number("ran"), 1.0);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// A handle whose widget was deleted is a script error on every use, never a crash; a queue
// that still animates it changes nothing.
TEST_F(ScriptApiTest, StaleHandlesAreScriptErrors)
{
    Run("w = CBaseWidget() root:AddChild(w) other = CBaseWidget()\n"
        "q = CActionQueue() root:AddChild(q) done = false\n"
        "q:AddAction(CMoveToAction(w, 1, Vector(100, 0)))\n"
        "q:AddAction(CCallbackAction(function() done = true end))");
    Frame(0.0f);
    Frame(0.25f);
    Global("w")->Destroy();
    // Frame deletes marked widgets as its last act, so from here on the Lua global w refers to an
    // object that is gone.
    Frame(0.25f); // deleted after this frame
    // The dead handle is used as the object of a setter and of a getter, as an argument of a
    // method, and as an argument of a constructor.
    const char* uses[] = {"w:SetTag(1)", "other:AddChild(w)", "w:GetPosition()", "CMoveToAction(w, 1, Vector(0, 0))"};
    for (const char* use : uses)
    {
        SCOPED_TRACE(use);
        console.Clear();
        Run(use);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("the CBaseWidget was deleted"), std::string::npos) << Errors()[0];
    }
    // The queue still holds a move on the deleted widget. Six frames let that move run out its
    // second and the callback after it take its turn.
    for (int i = 0; i < 6; ++i)
        Frame(0.25f);
    EXPECT_TRUE(Boolean("done"));
    // Comparing a handle and turning it into text do not need the widget, so both still work.
    Run("same = (w == w) text = tostring(w)");
    EXPECT_TRUE(Boolean("same"));
    EXPECT_EQ(Text("text").rfind("CBaseWidget: ", 0), 0u);
}

TEST_F(ScriptApiTest, AnActionGoesToOneQueueOnly)
{
    // Adding hands the action over to q1. If q2 could take it as well, two queues would own one
    // object and both would delete it.
    Run("a = CSleepAction(1) q1 = CActionQueue() q2 = CActionQueue() q1:AddAction(a)");
    Run("q2:AddAction(a)");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("CActionQueue:AddAction: argument 1: the CSleepAction belongs to the engine now"),
              std::string::npos)
        << Errors()[0];
    // The refused call changed neither queue: q1 keeps its action and q2 stays empty.
    EXPECT_EQ(Global<helpers::CActionQueue>("q1")->GetActions().size(), 1u);
    EXPECT_TRUE(Global<helpers::CActionQueue>("q2")->GetActions().empty());
}

TEST_F(ScriptApiTest, CastsAreChecked)
{
    // The emitter is found by the tag -1, which it has without a SetTag call. The search returns
    // it as a CBaseWidget, so it needs the cast before Shoot. A plain widget casts to nil.
    Run("e = CEmmiterWidget('xml/effects/burst.xml') root:AddChild(e) w = CBaseWidget()\n"
        "base = root:GetChildByTag(-1, false)\n"
        "cast = g_Cast:ToEmmiter(base) cast:Shoot(3) same = (cast == e)\n"
        "wrong = g_Cast:ToEmmiter(w) == nil\n"
        "own = CCastHelper():ToEmmiter(e) == e");
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_TRUE(Boolean("same"));
    EXPECT_TRUE(Boolean("wrong"));
    EXPECT_TRUE(Boolean("own"));
    // The particles were shot through the cast handle and are counted on the original, so both
    // reach one object.
    EXPECT_EQ(Global<particles::CEmmiterWidget>("e")->GetLiveCount(), 3);
    // A method of the subclass on the base handle is a script error.
    Run("base:Shoot(1)");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("attempt to call method 'Shoot'"), std::string::npos) << Errors()[0];
}

// The guide's example: "this" is an image widget handed over as a CBaseWidget.
TEST_F(ScriptApiTest, ImageMethodsNeedTheCastOnThis)
{
    auto* image = Create<ui::CImageWidget>();
    Lua().RunWithThis(image, "g_Cast:ToImage(this):SetTexture('images/cursor.png')\n"
                             "video = g_Cast:ToVideo(this) == nil");
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_EQ(image->GetTextureName(), "images/cursor.png");
    EXPECT_TRUE(Boolean("video"));
    // The same object without the cast: a bound object is seen as a CBaseWidget, which has no
    // SetTexture.
    Lua().RunWithThis(image, "this:SetTexture('x.png')");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("attempt to call method 'SetTexture'"), std::string::npos) << Errors()[0];
    // A widget the script constructs has a handle of its exact class, so it needs no cast, and the
    // base class's SetTag works on it too.
    Run("made = CImageWidget() made:SetTexture('images/cursor.png') made:SetTag(3) root:AddChild(made)");
    auto* made = Global<ui::CImageWidget>("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTextureName(), "images/cursor.png");
    EXPECT_EQ(made->GetTag(), 3);
    // This widget was never added to root, so the clean-up of the root does not reach it.
    image->Destroy();
}

TEST_F(ScriptApiTest, WindowFromAScript)
{
    // Show and Hide take effect within the script, without a frame: a shown window is enabled and
    // a hidden one is disabled.
    Run("w = CWindowWidget() root:AddChild(w) w:Show()");
    auto* window = Global<ui::CWindowWidget>("w");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsDisabled());
    Run("w:Hide()");
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->IsDisabled());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// A video made by a script plays to its end and calls the script back once.
TEST_F(ScriptApiTest, VideoObjectFromAScript)
{
    // Set before the script runs, because constructing the video object already opens its clip.
    app.App().m_VideoManager = std::make_unique<TheoraVideoManager>();
    // Ends with Play after a Stop, so the video has to be running again when the script returns.
    Run("v = CVideoObject('video/intro_small.ogv', false, false, true, true) root:AddChild(v) ended = 0\n"
        "v:SetCallback(CCallbackAction(function() ended = ended + 1 end))\n"
        "cast = g_Cast:ToVideo(v) == v\n"
        "v:Play() v:Stop() v:Play()");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    auto* video = Global<ui::CVideoWidget>("v");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->GetClip(), nullptr);
    EXPECT_FALSE(video->IsPaused());
    EXPECT_TRUE(Boolean("cast"));
    // The bound of 120 steps at 0.04 seconds, 4.8 seconds in all, keeps a video that does not end
    // from hanging the test.
    for (int i = 0; i < 120 && video->GetClip(); ++i)
    {
        // Frames are decoded on other threads. Waiting for the cache, two seconds at most, keeps
        // the result independent of how fast they are.
        video->GetClip()->waitForCache(1.0f, 2.0f);
        Frame(0.04f);
    }
    // The widget lets go of its clip at the end of the video, which is also what ends the loop
    // above.
    EXPECT_EQ(video->GetClip(), nullptr);
    EXPECT_EQ(Number("ended"), 1.0);
    EXPECT_FALSE(video->IsVisible());
    // A second video's Init through the method, not played from the start.
    Run("v2 = CVideoObject('video/missing.ogv', false, false, false, true)\n"
        "v2:Init('video/intro_small.ogv', false, true, false, true)");
    auto* second = Global<ui::CVideoWidget>("v2");
    // The constructor failed to open its file but left a usable object, on which Init could load
    // another video.
    ASSERT_NE(second->GetClip(), nullptr);
    EXPECT_TRUE(second->IsPaused());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "ERROR: Cannot load video: video/missing.ogv");
}

// A frame-by-frame animation calls the script back at its frame; a stopped one shows its first frame.
TEST_F(ScriptApiTest, SpriteAnimationFromAScript)
{
    // Four frames of 0.25 seconds each, with the callback tied to frame 2. Without a frame map the
    // frames run 0, 1, 2, 3.
    Run("a = CSpriteAnimationWidget('fx/fire.png', 4, 0.25, AnimationType_ForwardLoop, 0) root:AddChild(a)\n"
        "hits = 0 a:SetCallback(2, CCallbackAction(function() hits = hits + 1 end)) a:Play()\n"
        "same = g_Cast:ToSpriteAnimation(a) == a");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    auto* animation = Global<ui::CSpriteAnimationWidget>("a");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetFrames(), (std::vector<int>{0, 1, 2, 3}));
    // The value of AnimationType_ForwardLoop.
    EXPECT_EQ(animation->GetPlayMode(), 2);
    EXPECT_TRUE(Boolean("same"));
    Frame(0.0f);
    for (int i = 0; i < 8; ++i) // two passes of the four frames
        Frame(0.25f);
    // Two seconds make two passes of one second, and each pass reaches frame 2 once.
    EXPECT_EQ(Number("hits"), 2.0);
    Run("a:Stop()");
    EXPECT_TRUE(animation->IsStopped());
    // The map replaces the frame list in the order written. Picking a random frame and changing
    // the texture afterwards must leave that list alone.
    Run("a:SetFramesMap('3,1') a:RandomFrame() a:SetTexture('fx/flag/0.png')");
    EXPECT_EQ(animation->GetFrames(), (std::vector<int>{3, 1}));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ScriptApiTest, ClipFromAScript)
{
    // Playing forward once makes the clip stop by itself, and the callback given with the
    // animation type reports that stop.
    Run("c = CClipWidget() root:AddChild(c) c:LoadFromXML('animations/box.xml', 'Idle_') stops = 0\n"
        "c:SetAnimationType(AnimationType_ForwardOnce, CCallbackAction(function() stops = stops + 1 end))\n"
        "c:Play(true) same = g_Cast:ToClip(c) == c");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    auto* clip = Global<ui::CClipWidget>("c");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_FALSE(clip->IsStopped());
    EXPECT_TRUE(Boolean("same"));
    Frame(0.0f);
    // Three seconds of steps, one more than the animation lasts, so a clip that started over or
    // reported twice would be noticed.
    for (int i = 0; i < 12; ++i) // the animation lasts two seconds
        Frame(0.25f);
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_EQ(Number("stops"), 1.0);
    Run("c:Play(true) c:Stop()");
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// Handles a script plays tricks with stay safe: the metatable is not handed out, a finaliser
// called by hand runs once, and the handle is dead afterwards.
TEST_F(ScriptApiTest, HandlesSurviveScriptsThatTamperWithThem)
{
    // getmetatable gives just the class name and setmetatable raises an error, so the real
    // metatable is reached through the debug library. Its finaliser is then called twice on the
    // vector, and on a file and a number, which it has to ignore without an error.
    Run("v = Vector(3, 4) mt = getmetatable(v)\n"
        "ok = pcall(setmetatable, v, {})\n"
        "gc = debug.getmetatable(v).__gc gc(v) gc(v) gc(io.stdout) gc(5)");
    EXPECT_EQ(Text("mt"), "Vector");
    EXPECT_FALSE(Boolean("ok"));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    // The finaliser has already released the vector, so using the handle is reported instead of
    // reading freed memory.
    Run("v:GetLength()");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("the Vector was deleted"), std::string::npos) << Errors()[0];
    Run("v = nil collectgarbage()"); // the collector finds the box finalised already
}

// Found by fuzzing: a box given another class's metatable through the debug library made the
// field access read through a null object.
TEST_F(ScriptApiTest, FieldsOfABoxUnderAnotherClasssMetatableAreScriptErrors)
{
    // The colour is put under the metatable of Vector and the vector under that of FloatColor,
    // then fields and a method are tried. Each try is wrapped in pcall, so the messages land in
    // globals and nothing is printed.
    Run("v = Vector(3, 4) c = FloatColor('200 16 32 48')\n"
        "debug.setmetatable(c, debug.getmetatable(v))\n"
        "read, readError = pcall(function() return c.x end)\n"
        "wrote, writeError = pcall(function() c.y = 5 end)\n"
        "called, callError = pcall(function() return c:GetLength() end)\n"
        "debug.setmetatable(v, debug.getmetatable(FloatColor('0 0 0 0')))\n"
        "back, backError = pcall(function() return v.r end)");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    const struct
    {
        // These are names of script globals: the success flag and the error text that one pcall
        // returned.
        const char* ok;
        const char* error;
        const char* message;
    } cases[] = {
        {"read", "readError", "'x' of a Vector used on a FloatColor"},
        {"wrote", "writeError", "'y' of a Vector used on a FloatColor"},
        {"called", "callError", "called on a FloatColor (a Vector expected)"},
        {"back", "backError", "'r' of a FloatColor used on a Vector"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Boolean(c.ok)) << c.ok;
        EXPECT_NE(Text(c.error).find(c.message), std::string::npos) << Text(c.error);
    }
    // The boxes themselves are untouched: the colour still reads as one through its own class.
    Run("debug.setmetatable(c, debug.getmetatable(FloatColor('0 0 0 0'))) alpha = c.a red = c.r");
    EXPECT_TRUE(Errors().empty());
    // Alpha and red still hold the 200 and 16 given at the start, so the refused write to c.y
    // changed nothing in the colour.
    EXPECT_EQ(Number("alpha"), 200.0);
    EXPECT_EQ(Number("red"), 16.0);
}

// An object given to the engine by a call that then fails on a later argument stays the script's.
TEST_F(ScriptApiTest, FailedCallGivesNothingAway)
{
    // Static, so that the lambda registered below can write to it without a capture.
    static helpers::CBaseAction* kept = nullptr;
    Lua().Register([](TVZ::script::CLuaBinder& binder) {
        struct STaker
        {
        };
        static STaker taker;
        // Taken marks an argument whose ownership passes to the callee. The int behind it is there
        // to fail after the action has already been accepted.
        binder.Class<STaker>("Taker").Method("Take", [](STaker&, TVZ::script::Taken<helpers::CBaseAction> action, int) {
            kept = action.ptr;
        });
        binder.SetGlobalObject("g_Taker", &taker);
    });
    // The action fits, but the text does not convert to an int, so the method's body is not
    // entered and "kept" stays null.
    Run("f = CCallbackAction(function() end) g_Taker:Take(f, 'not a number')");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(kept, nullptr);
    lua_getglobal(L(), "f");
    // Watches the action without owning it, so the collection below can be seen to delete it.
    auto life = TVZ::script::CLuaBinder::CheckObject<helpers::CCallbackLUAAction>(L(), -1, "t", 1, false)->GetLifeToken();
    lua_pop(L(), 1);
    Run("f = nil collectgarbage()");
    EXPECT_TRUE(life.expired()); // still the script's: the collector freed it
    Run("g = CCallbackAction(function() end) g_Taker:Take(g, 1)");
    ASSERT_NE(kept, nullptr);
    // After the successful call nobody else deletes the action, so the test has to.
    std::unique_ptr<helpers::CBaseAction> owned(kept); // the engine's now
    // Collecting the handle must leave the action alone now; otherwise the unique_ptr would delete
    // it a second time.
    Run("g = nil collectgarbage()");
    EXPECT_EQ(Errors().size(), 1u);
}

// An object handed on under a derived class's name (a script's unchecked cast): it reaches that
// class's methods, which see it as what it is, and stays its own class everywhere else.
TEST_F(ScriptApiTest, AnObjectShownAsADerivedClassKeepsItsOwnClass)
{
    // The virtual destructor makes the type polymorphic, which the dynamic_cast in Bark needs.
    struct SAnimal
    {
        virtual ~SAnimal() = default;
        int legs = 4;
    };
    struct SDog : SAnimal
    {
        int barks = 0;
    };
    static SAnimal cat;
    static SDog dog;
    // Static like the two animals, so that the lambdas can use it without a capture. It is cleared
    // because it would keep its entries if the test ran again in the same process.
    static std::vector<std::string> calls;
    calls.clear();
    Lua().Register([](TVZ::script::CLuaBinder& binder) {
        binder.Class<SAnimal>("Animal").Method("Legs", [](SAnimal& a) { return a.legs; });
        binder.Class<SDog>("Dog")
            .Base<SAnimal>()
            .Property("barks", &SDog::barks)
            .Method("Bark", [](SAnimal& a) {
                // Null for the cat. Bark takes the base type for this reason: an SDog& bound to
                // the cat would refer to members it does not have.
                auto* d = dynamic_cast<SDog*>(&a);
                calls.push_back(d ? "bark" : "not a dog");
                if (d)
                    ++d->barks;
            });
        struct SKennel
        {
        };
        static SKennel kennel;
        // AsDog passes the pointer on under the name of Dog without checking it, while Keep asks
        // for a real SDog. The two together show where the label counts and where the true class
        // does.
        binder.Class<SKennel>("Kennel")
            .Method("AsDog", [](SKennel&, SAnimal* a) { return TVZ::script::SShownAs<SDog, SAnimal>{a}; })
            .Method("Keep", [](SKennel&, SDog* d) { return d != nullptr; });
        binder.SetGlobalObject("g_Kennel", &kennel);
        binder.SetGlobalObject("g_Cat", &cat);
        // Registered as an Animal, so the dog's handle needs AsDog as much as the cat's does.
        binder.SetGlobalObject("g_Dog", static_cast<SAnimal*>(&dog));
    });
    // The cat shown as a Dog can call Legs and Bark, but Keep and the field barks refuse it. The
    // dog passes all of these. A nil goes through AsDog and comes out as nil.
    Run("local c = g_Kennel:AsDog(g_Cat)\n"
        "same = c == g_Cat\n"
        "legs = c:Legs()\n"
        "c:Bark()\n"
        "kept, keptError = pcall(function() return g_Kennel:Keep(c) end)\n"
        "read, readError = pcall(function() return c.barks end)\n"
        "local d = g_Kennel:AsDog(g_Dog)\n"
        "d:Bark()\n"
        "dogKept = g_Kennel:Keep(d)\n"
        "barks = d.barks\n"
        "none = g_Kennel:AsDog(nil) == nil");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_TRUE(Boolean("same"));
    EXPECT_EQ(Number("legs"), 4.0);
    // Both calls reached the Dog method, and each saw the true class of its object.
    EXPECT_EQ(calls, (std::vector<std::string>{"not a dog", "bark"}));
    EXPECT_FALSE(Boolean("kept"));
    EXPECT_NE(Text("keptError").find("Dog expected, got Animal"), std::string::npos) << Text("keptError");
    EXPECT_FALSE(Boolean("read"));
    EXPECT_NE(Text("readError").find("'barks' of a Dog used on a Animal"), std::string::npos) << Text("readError");
    EXPECT_TRUE(Boolean("dogKept"));
    // Bark raised the counter of the real dog once, and the property read it back through the same
    // handle.
    EXPECT_EQ(Number("barks"), 1.0);
    EXPECT_TRUE(Boolean("none"));
}

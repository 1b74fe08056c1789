// The path object base: reading an object element, saving it, binding its record, the selector
// colours, the information lines, hit tests and the listener.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "RecordingRenderDevice.h"

#include "editor/SceneEditor.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "play/InfoPanel.h"
#include "render/Render.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// The expected numbers in the tests come from these records, so a change here has to be followed
// there. "pile" has needs, gives, an information key and offsets for both marks; "outlined" has a
// polygon narrower than its size, so the two shapes can be told apart; "boxed" has a size and
// nothing else, so it costs nothing and is hit by its rectangle.
const char* const RECORDS = R"(<objects>
  <object id="pile" take_time="2">
    <size x="64" y="48"/>
    <selection x="4" y="10"/>
    <progress_bar x="0" y="-40"/>
    <needs><need id="wood" count="3"/></needs>
    <gives><give id="food" count="5"/></gives>
    <info id="pile_description"/>
  </object>
  <object id="outlined" big_selector="true">
    <size x="100" y="60"/>
    <polygon data="-40,-20;10,-20;10,20;-40,20"/>
  </object>
  <object id="boxed">
    <size x="64" y="32"/>
  </object>
</objects>)";

// gtest builds a new fixture for each test, so the points, stock and selection that one test
// changes in the world do not carry over to the next.
class PathObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records are loaded before a test places its first object, because placing binds the
        // object to the record named by its type.
        world.LoadObjects(RECORDS);
        // 0 house - 1 - 2; 3 stands apart.
        world.AddPoints({Vector(0, 0), Vector(100, 0), Vector(200, 0), Vector(300, 300)});
        world.Join({{0, 1}, {1, 2}});
        // Reachability is judged from the house point: with point 0 as the house, points 1 and 2
        // can be walked to and point 3 cannot.
        world.Field().SetHousePoint(world.Field().FindPoint(0));
    }

    // A plain path object read from an element.
    CBasePathObject* Place(const std::string& element)
    {
        // Tests do not destroy what they get from here; they call Destroy only on objects they
        // made with Create and never placed in the world.
        auto* object = Create<CBasePathObject>();
        world.Place(object, element);
        return object;
    }

    static std::string Saved(CBasePathObject& object) { return GameWorld::Saved(object); }

    // Which selector shows: "red", "orange", "green", "none" or "several".
    static std::string Shown(const CBasePathObject& object)
    {
        const bool red = object.GetRedSelector()->IsVisible();
        const bool orange = object.GetOrangeSelector()->IsVisible();
        const bool green = object.GetGreenSelector()->IsVisible();
        // The bools add up as integers. This check has to come before the chain below, which stops
        // at the first visible selector: with red and green both showing, the sum is 2 and the
        // answer "several", where the chain alone would say "red".
        if (red + orange + green > 1)
            return "several";
        return red ? "red" : orange ? "orange" : green ? "green" : "none";
    }

    GameWorld world;
};
} // namespace

// The object is made but not placed, so these are the values it has before an element is read or a
// record bound.
TEST_F(PathObjectTest, InitMakesTheChildrenInDrawOrder)
{
    auto* object = Create<CBasePathObject>();
    const std::vector<CBaseWidget*>& children = object->GetChildren();
    // An ASSERT, since the indexing below would read past the end of a shorter list.
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[0], object->GetProgressBar());
    EXPECT_EQ(children[1], object->GetRedSelector());
    EXPECT_EQ(children[2], object->GetOrangeSelector());
    EXPECT_EQ(children[3], object->GetGreenSelector());
    EXPECT_EQ(children[4], object->GetObjectContainer());
    EXPECT_EQ(children[5], object->GetQuestMark());
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
    EXPECT_FLOAT_EQ(object->GetRedSelector()->GetScale().x, 0.75f);
    EXPECT_FLOAT_EQ(object->GetObjectContainer()->GetScale().x, 0.75f);
    EXPECT_FALSE(object->GetQuestMark()->IsVisible());
    EXPECT_TRUE(object->GetQuestMark()->IsDisabled());
    EXPECT_FALSE(object->GetQuestMark()->GetUpdatable());
    EXPECT_EQ(object->GetSkin(), "night");
    EXPECT_TRUE(object->HasInfo());
    EXPECT_TRUE(TVZ::tarvel::ui::CWidgetRegistry::GetInstance().IsLive(object));
    object->Destroy();
}

// An angle outside the circle is moved by 360 once, not reduced fully: 400 becomes 40 and -30
// becomes 330, but 800 becomes 440 and stays outside. The upper end is exclusive, so 360 becomes
// 0, and an empty attribute reads as 0.
TEST_F(PathObjectTest, AngleTakesOneStepIntoTheCircle)
{
    const struct
    {
        const char* angle;
        float expected;
    } cases[] = {{"400", 40.0f}, {"-30", 330.0f}, {"800", 440.0f}, {"360", 0.0f}, {"12.5", 12.5f}, {"", 0.0f}};
    for (const auto& c : cases)
    {
        CBasePathObject* object = Place(std::string(R"(<object type="pile" point="1" angle=")") + c.angle + "\"/>");
        EXPECT_FLOAT_EQ(object->GetAngle(), c.expected) << c.angle;
    }
}

// Only the first character decides: "1", "t", "T", "y" and "Y" give true, as in pugixml's own
// reading of a bool, and the other cases here, the empty string included, give false.
TEST_F(PathObjectTest, FlipFollowsTheFirstCharacter)
{
    const struct
    {
        const char* flip;
        bool flipped;
    } cases[] = {{"true", true}, {"1", true}, {"T", true}, {"yes", true}, {"Y", true},
                 {"false", false}, {"0", false}, {"", false}, {"no", false}};
    for (const auto& c : cases)
    {
        CBasePathObject* object = Place(std::string(R"(<object type="pile" point="1" flip=")") + c.flip + "\"/>");
        EXPECT_EQ(object->IsFlipped(), c.flipped) << c.flip;
        // Flipping negates the x scale of the object container and keeps its size, so the usual
        // 0.75 becomes -0.75.
        EXPECT_FLOAT_EQ(object->GetObjectContainer()->GetScale().x, c.flipped ? -0.75f : 0.75f) << c.flip;
    }
}

TEST_F(PathObjectTest, ReadsPlacementPositionTypeAndScripts)
{
    // The element gives both a point and a segment. The point wins, and the segment is not read at
    // all: p1 stays null and percent stays 0 although the element says 0.4. The position is still
    // taken from x and y, not from the point.
    CBasePathObject* onPoint = Place(R"(<object type="pile" x="12.5" y="-7" point="2" p1="0" p2="1" percent="0.4"
                                          init="a=1" click="b=2" before_take="c=3" hit="d=4" after_take="e=5" store="f=6"/>)");
    EXPECT_EQ(onPoint->GetPlacement(), CBasePathObject::PLACED_ON_POINT);
    EXPECT_EQ(onPoint->GetPoint(), world.Field().FindPoint(2));
    EXPECT_EQ(onPoint->GetP1(), nullptr);
    EXPECT_FLOAT_EQ(onPoint->GetPercent(), 0.0f);
    EXPECT_EQ(onPoint->GetPosition(), Vector(12.5f, -7.0f));
    EXPECT_EQ(onPoint->GetResourceId(), "pile");
    EXPECT_EQ(onPoint->GetInitScript(), "a=1");
    EXPECT_EQ(onPoint->GetClickScript(), "b=2");
    EXPECT_EQ(onPoint->GetBeforeTakeScript(), "c=3");
    EXPECT_EQ(onPoint->GetHitScript(), "d=4");
    EXPECT_EQ(onPoint->GetAfterTakeScript(), "e=5");
    EXPECT_EQ(onPoint->GetStoreScript(), "f=6");

    // Without a point attribute the object goes on the segment from p1 to p2. Ids may be written
    // in hexadecimal, so "0x1" is point 1.
    CBasePathObject* onSegment = Place(R"(<object type="pile" p1="0x1" p2="2" percent="0.25"/>)");
    EXPECT_EQ(onSegment->GetPlacement(), CBasePathObject::PLACED_ON_SEGMENT);
    EXPECT_EQ(onSegment->GetPoint(), nullptr);
    EXPECT_EQ(onSegment->GetP1(), world.Field().FindPoint(1));
    EXPECT_EQ(onSegment->GetP2(), world.Field().FindPoint(2));
    EXPECT_FLOAT_EQ(onSegment->GetPercent(), 0.25f);

    // A missing p1 reads as point 0.
    CBasePathObject* halfGiven = Place(R"(<object type="pile" p2="2"/>)");
    EXPECT_EQ(halfGiven->GetP1(), world.Field().FindPoint(0));
}

// The field holds ids 0 to 3, so both 9 and -4 miss. The object is still made, with a null pointer
// in place of the point, so code that uses the point has to allow for null.
TEST_F(PathObjectTest, IdsOfMissingPointsGiveNoPointAndAnError)
{
    ConsoleCapture console;
    CBasePathObject* object = Place(R"(<object type="pile" point="9"/>)");
    EXPECT_EQ(object->GetPoint(), nullptr);
    EXPECT_TRUE(console.HasErrors());
    // Cleared so that the error expected below can only come from the second object.
    console.Clear();
    CBasePathObject* segment = Place(R"(<object type="pile" p1="1" p2="-4"/>)");
    // The two ends are looked up independently: a bad p2 does not undo a good p1.
    EXPECT_EQ(segment->GetP1(), world.Field().FindPoint(1));
    EXPECT_EQ(segment->GetP2(), nullptr);
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(PathObjectTest, SaveWritesTheCommonAttributesInOrder)
{
    CBasePathObject* plain = Place(R"(<object type="pile" point="1"/>)");
    // The base writes just these seven attributes, empty scripts included. Type and point were in
    // the element but are not in what it saves.
    EXPECT_EQ(Saved(*plain),
              R"(<object flip="false" init="" click="" before_take="" hit="" after_take="" store=""/>)");

    // The raw string needs its own delimiter because the scripts contain a closing bracket
    // followed by a quote, as in b()", which would end a plain raw string early.
    const char* const element = R"~(<object type="pile" point="1" flip="yes" init="x = 1" click="g_Clicked = true"
                                     before_take="b()" hit="h()" after_take="a()" store="s()"/>)~";
    CBasePathObject* full = Place(element);
    EXPECT_EQ(Saved(*full), R"~(<object flip="true" init="x = 1" click="g_Clicked = true" before_take="b()" hit="h()" )~"
                            R"~(after_take="a()" store="s()"/>)~");
    // What was saved reads back the same.
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("object");
    // Save does not write type and point, so they are added by hand; otherwise the text could not
    // be placed again as the same kind of object on the same point.
    node.append_attribute("type") = "pile";
    node.append_attribute("point") = "1";
    full->Save(node);
    std::ostringstream text;
    // The raw format prints without indentation or line breaks.
    node.print(text, "", pugi::format_raw);
    CBasePathObject* again = Place(text.str());
    // The saved forms are compared, not the element texts, because saving normalises: "yes" came
    // in and "true" goes out.
    EXPECT_EQ(Saved(*again), Saved(*full));
}

TEST_F(PathObjectTest, UpdateRequirementsBindsTheRecordAndLaysOutTheMarks)
{
    CBasePathObject* object = Place(R"(<object type="pile" x="50" y="20" point="1"/>)");
    ASSERT_NE(object->GetConfig(), nullptr);
    EXPECT_FLOAT_EQ(object->GetConfig()->take_time, 2.0f);
    EXPECT_EQ(object->GetSize(), Vector(64, 48));
    // Selector positions are relative to the object, so this is the record's selection offset as
    // it stands.
    EXPECT_EQ(object->GetGreenSelector()->GetPosition(), Vector(4, 10));
    EXPECT_EQ(object->GetGreenSelector()->GetTextureName(), "images/hud/selector_small_green.png");
    EXPECT_EQ(object->GetRedSelector()->GetTextureName(), "images/hud/selector_small_red.png");
    // The bar is drawn above the objects, where the object would have put it.
    ASSERT_EQ(object->GetProgressBar()->GetParent(), &world.BarLayer());
    EXPECT_EQ(object->GetProgressBar()->GetPosition(), Vector(50, -20));

    CBasePathObject* big = Place(R"(<object type="outlined" point="2"/>)");
    // big_selector in the record picks the picture without "small" in its name.
    EXPECT_EQ(big->GetOrangeSelector()->GetTextureName(), "images/hud/selector_orange.png");

    // A key without a record binds an empty one, which is now in the table.
    CBasePathObject* unknown = Place(R"(<object type="no_such_record" point="2"/>)");
    ASSERT_NE(unknown->GetConfig(), nullptr);
    // Comparing addresses shows that the object points at the table's own record and holds no
    // copy.
    EXPECT_EQ(unknown->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("no_such_record"));
    EXPECT_EQ(unknown->GetSize(), Vector());
    EXPECT_FLOAT_EQ(unknown->GetConfig()->take_time, 0.0f);
    // The empty record has a size of zero, so not even the object's own centre is hit.
    EXPECT_FALSE(unknown->HitTest(unknown->GetWorldTransform().position));
}

TEST_F(PathObjectTest, InTheEditorTheBarStaysAndTheSelectorsGetNoPictures)
{
    // The editor is not passed to the object; that it exists is enough, so it has to be made
    // before Place.
    auto* editor = new CSceneEditor();
    CBasePathObject* object = Place(R"(<object type="pile" point="1"/>)");
    EXPECT_EQ(object->GetProgressBar()->GetParent(), object);
    EXPECT_TRUE(object->GetGreenSelector()->GetTextureName().empty());
    // g_SceneEditor is a global and has to be null again, or the tests that follow would place
    // their objects in the editor.
    delete editor;
    EXPECT_EQ(g_SceneEditor, nullptr);
}

TEST_F(PathObjectTest, SelectorColourTellsTheOrdersChances)
{
    CBasePathObject* reachable = Place(R"(<object type="pile" point="2"/>)");
    CBasePathObject* apart = Place(R"(<object type="pile" point="3"/>)");
    // "boxed" has no needs, so the missing wood cannot affect its colour.
    CBasePathObject* atHouse = Place(R"(<object type="boxed" point="0"/>)");

    // This pile lacks its wood as well, yet shows red and not orange: being out of reach outranks
    // missing resources.
    apart->Select();
    EXPECT_EQ(Shown(*apart), "red"); // no road from the house
    reachable->Select();
    EXPECT_EQ(Shown(*reachable), "orange"); // 3 wood needed, none held
    EXPECT_EQ(Shown(*apart), "none");       // the selection moved on
    world.Scene().GetResources().Add(E_RESOURCE_WOOD, 3);
    // Selecting the object that is already selected is allowed: it stays selected, and its colour
    // fits the new stock.
    reachable->Select();
    EXPECT_EQ(Shown(*reachable), "green");
    EXPECT_EQ(world.Field().GetSelectedObject(), reachable);
    // An object on the house point needs no walk.
    atHouse->Select();
    EXPECT_EQ(Shown(*atHouse), "green");

    // Without a house point nothing can be reached.
    world.Field().SetHousePoint(nullptr);
    reachable->Select();
    EXPECT_EQ(Shown(*reachable), "red");

    reachable->Deselect(false);
    EXPECT_EQ(Shown(*reachable), "none");
    EXPECT_EQ(world.Field().GetSelectedObject(), nullptr);
}

TEST_F(PathObjectTest, OfTwoOverlappingObjectsTheUpperKeepsTheSelection)
{
    CBasePathObject* lower = Place(R"(<object type="pile" x="100" y="0" point="1"/>)");
    CBasePathObject* upper = Place(R"(<object type="pile" x="110" y="5" point="1"/>)");
    // A higher child index means drawn later and so on top. Here the object placed second is the
    // upper one, which the rest of the test depends on.
    ASSERT_GT(upper->GetChildIndex(), lower->GetChildIndex());
    upper->Select();
    upper->SetHovered(true);
    lower->SetHovered(true);
    // The call is refused while the upper object is hovered too. Once that hover ends, the same
    // call succeeds and takes the selection away from the upper object.
    lower->Select();
    EXPECT_EQ(world.Field().GetSelectedObject(), upper);
    upper->SetHovered(false);
    lower->Select();
    EXPECT_EQ(world.Field().GetSelectedObject(), lower);
    EXPECT_EQ(Shown(*upper), "none");
}

TEST_F(PathObjectTest, SelectingOpensTheInformationPanelAfterHalfASecond)
{
    CBasePathObject* object = Place(R"(<object type="pile" x="100" y="0" point="1"/>)");
    object->Select();
    EXPECT_TRUE(world.Panel().IsShowPending());
    // 0.4 s is short of the half second, and with the next 0.2 s the total of 0.6 s is past it.
    // The panel is filled only then, not at the moment of selecting.
    world.Play(0.4f);
    EXPECT_TRUE(world.Panel().GetCaption().empty());
    world.Play(0.2f);
    EXPECT_EQ(world.Panel().GetCaption(), "pile");
    const auto& lines = world.Panel().GetLines();
    // The lines come in a fixed order: needs, gives, then the description. Those left over are
    // hidden.
    EXPECT_EQ(lines[0].kind, E_INFO_LINE_NEED);
    EXPECT_EQ(lines[0].items, (CBasePathObject::Items{{"wood", 3}}));
    EXPECT_EQ(lines[1].kind, E_INFO_LINE_GIVES);
    EXPECT_EQ(lines[1].key, "info_panel_gives");
    EXPECT_EQ(lines[1].items, (CBasePathObject::Items{{"food", 5}}));
    EXPECT_EQ(lines[2].kind, E_INFO_LINE_CUSTOM);
    EXPECT_EQ(lines[2].key, "pile_description");
    EXPECT_TRUE(lines[2].visible);
    EXPECT_FALSE(lines[3].visible);

    // Leaving the object hides the panel and cancels a pending show.
    world.Panel().ClearLines();
    world.Panel().SetCaption("");
    // The object is still selected from the first part, so it is deselected before the show is
    // started afresh.
    object->Deselect(false);
    object->Select();
    object->Deselect(false);
    // One second is twice the delay, so a show that had not been cancelled would have set the
    // caption by now.
    world.Play(1.0f);
    EXPECT_TRUE(world.Panel().GetCaption().empty());
}

TEST_F(PathObjectTest, CompleteObjectsSayOnlyWhatTheyAreForAndObjectsWithoutInfoShowNoPanel)
{
    CBasePathObject* complete = Place(R"(<object type="pile" point="1"/>)");
    complete->SetComplete(true);
    // Called directly, so there is no delay to play through.
    complete->FillInfoPanel(world.Panel());
    EXPECT_EQ(world.Panel().GetCaption(), "pile");
    // No needs and no gives any more: only the description line.
    const auto& lines = world.Panel().GetLines();
    // Lines are filled without gaps: with needs and gives left out, the description moves up from
    // the third line to the first.
    EXPECT_TRUE(lines[0].visible);
    EXPECT_EQ(lines[0].kind, E_INFO_LINE_CUSTOM);
    EXPECT_EQ(lines[0].key, "pile_description");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].visible) << i;

    CBasePathObject* silent = Place(R"(<object type="pile" point="2"/>)");
    // This turns off the panel only; the selector still shows its colour.
    silent->SetHasInfo(false);
    silent->Select();
    EXPECT_EQ(Shown(*silent), "orange");
    EXPECT_FALSE(world.Panel().IsShowPending());
    EXPECT_FALSE(world.Panel().HasFillCallback());
}

TEST_F(PathObjectTest, HitTests)
{
    // The rectangle is centred on the object: 64 by 32 around (100, 100) runs from 68 to 132 in x
    // and from 84 to 116 in y. The edges themselves do not count, so 68, 132 and 116 miss while
    // 68.5, 131 and 115.5 hit.
    CBasePathObject* boxed = Place(R"(<object type="boxed" x="100" y="100" point="1"/>)");
    const struct
    {
        Vector point;
        bool hit;
    } bounds[] = {{Vector(131, 100), true}, {Vector(132, 100), false}, {Vector(68.5f, 100), true},
                  {Vector(68, 100), false}, {Vector(100, 115.5f), true}, {Vector(100, 116), false}};
    for (const auto& c : bounds)
        EXPECT_EQ(boxed->HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;

    // The polygon spans x -40 to 10 around the centre; flipped it spans -10 to 40.
    CBasePathObject* outlined = Place(R"(<object type="outlined" x="0" y="200" point="2"/>)");
    EXPECT_TRUE(outlined->HitTest(Vector(-30, 200)));
    // x 30 lies inside the record's 100 wide size, which reaches 50 to each side, but outside the
    // polygon. When a polygon is given it decides, and the size does not.
    EXPECT_FALSE(outlined->HitTest(Vector(30, 200)));
    EXPECT_FALSE(outlined->HitTest(Vector(-30, 230)));
    CBasePathObject* flipped = Place(R"(<object type="outlined" x="0" y="-200" point="2" flip="true"/>)");
    EXPECT_FALSE(flipped->HitTest(Vector(-30, -200)));
    EXPECT_TRUE(flipped->HitTest(Vector(30, -200)));

    // No record bound: never hit.
    auto* unbound = Create<CBasePathObject>();
    unbound->SetPosition(Vector(0, 0));
    EXPECT_FALSE(unbound->HitTest(Vector(0, 0)));
    unbound->Destroy();
}

TEST_F(PathObjectTest, WithoutAGameSceneTheWidgetRectangleIsHit)
{
    auto* object = Create<CBasePathObject>();
    object->SetPosition(Vector(0, 0));
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // The global is emptied by hand and put back below. Only EXPECT may be used in between, since
    // a failing ASSERT would leave the function and skip the restoring.
    g_GameScene = nullptr;
    // With no record and no scene the object falls back on a 64 by 64 rectangle around its
    // position, so 31 is inside and 33 outside. With a scene, the same unbound object is never
    // hit.
    EXPECT_TRUE(object->HitTest(Vector(31, 31)));
    EXPECT_FALSE(object->HitTest(Vector(33, 0)));
    EXPECT_EQ(object->GetSize(), Vector(64, 64));
    g_GameScene = scene;
    object->Destroy();
}

TEST_F(PathObjectTest, ListenerClicksMovesAndLeaves)
{
    // The script counts in a Lua global, so each mouse up has to run it exactly once. The total of
    // 2 holds only if g_Clicked was nil or 0 before.
    CBasePathObject* object = Place(R"(<object type="pile" point="2" click="g_Clicked = (g_Clicked or 0) + 1"/>)");
    CBaseWidget_EventData data;
    EXPECT_EQ(object->CallListener(BW_MOVE_INSIDE, data), RC_CONSUMED);
    EXPECT_EQ(world.Field().GetSelectedObject(), object);
    EXPECT_EQ(object->CallListener(BW_MOUSE_UP, data), RC_CONSUMED);
    EXPECT_EQ(object->CallListener(BW_MOUSE_UP, data), RC_CONSUMED);
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Result = g_Clicked");
    lua_State* L = TVZ::CLuaManager::GetInstance().GetState();
    lua_getglobal(L, "g_Clicked");
    EXPECT_EQ(lua_tointeger(L, -1), 2);
    // lua_getglobal pushed the value, so it is popped to leave the shared Lua stack as it was.
    lua_pop(L, 1);
    // Leaving lets the move go on to the objects below.
    EXPECT_EQ(object->CallListener(BW_LEAVE, data), RC_CONTINUE);
    EXPECT_EQ(world.Field().GetSelectedObject(), nullptr);
    EXPECT_EQ(object->CallListener(BW_MOUSE_DOWN, data), RC_CONTINUE);

    // A won level takes no more input.
    world.Scene().SetLevelComplete(true);
    // The same event was consumed above; now it is passed on and selects nothing.
    EXPECT_EQ(object->CallListener(BW_MOVE_INSIDE, data), RC_CONTINUE);
    EXPECT_EQ(world.Field().GetSelectedObject(), nullptr);
}

TEST_F(PathObjectTest, LeavingAnObjectKeepsTheSelectionOfTheOneThePointerIsOn)
{
    CBasePathObject* left = Place(R"(<object type="pile" point="2"/>)");
    CBasePathObject* entered = Place(R"(<object type="pile" point="2"/>)");
    CBaseWidget_EventData data;
    left->CallListener(BW_MOVE_INSIDE, data);
    // The pointer is on the other object first; the first one hears of its leaving after.
    entered->CallListener(BW_MOVE_INSIDE, data);
    ASSERT_EQ(world.Field().GetSelectedObject(), entered);
    // A late leave may clear only the object's own selection. If it cleared the field's selection
    // regardless, the object just entered would lose its selector and its panel.
    EXPECT_EQ(left->CallListener(BW_LEAVE, data), RC_CONTINUE);
    EXPECT_EQ(world.Field().GetSelectedObject(), entered);
    // The colour does not matter here, only whether any selector shows.
    EXPECT_FALSE(left->GetGreenSelector()->IsVisible() || left->GetOrangeSelector()->IsVisible() ||
                 left->GetRedSelector()->IsVisible());
    EXPECT_TRUE(entered->GetGreenSelector()->IsVisible() || entered->GetOrangeSelector()->IsVisible() ||
                entered->GetRedSelector()->IsVisible());
    // The pending show now belongs to the entered object, so the leave must not have cancelled it.
    EXPECT_TRUE(world.Panel().IsShowPending());
}

TEST_F(PathObjectTest, ArrowKeysTuneTheSelectorsOnlyWithCheats)
{
    CBasePathObject* object = Place(R"(<object type="pile" point="2"/>)");
    EXPECT_FALSE(object->GetCatchKeys());

    // The setting is read when an object is made, so it has to be set before Place.
    world.Config().SetBool("cheats", true);
    CBasePathObject* tuned = Place(R"(<object type="pile" point="2"/>)");
    EXPECT_TRUE(tuned->GetCatchKeys());
    tuned->Select();
    ConsoleCapture console;
    CBaseWidget_EventData key;
    key.key = 0x27; // right
    EXPECT_EQ(tuned->CallListener(BW_KEY_UP, key), RC_CONTINUE);
    key.key = 0x26; // up
    tuned->CallListener(BW_KEY_UP, key);
    // One key press moves the selectors by one unit. From the record's (4, 10), right gives x 5
    // and up gives y 9, since y grows downwards. The red and the green selector move together, and
    // the new position is printed so that it can be copied into the record.
    EXPECT_EQ(tuned->GetRedSelector()->GetPosition(), Vector(5, 9));
    EXPECT_EQ(tuned->GetGreenSelector()->GetPosition(), Vector(5, 9));
    EXPECT_TRUE(console.Contains("new pos: 5 9"));
}

TEST_F(PathObjectTest, FlippedObjectsMirrorTheirSelectorsWhenAdded)
{
    CBasePathObject* object = Place(R"(<object type="pile" point="2" flip="true"/>)");
    // Only x is mirrored: the record's (4, 10) becomes (-4, 10).
    EXPECT_EQ(object->GetGreenSelector()->GetPosition(), Vector(-4, 10));
    EXPECT_EQ(object->GetRedSelector()->GetPosition(), Vector(-4, 10));
}

TEST_F(PathObjectTest, BlockedEffectPulsesThreeTimes)
{
    CBasePathObject* object = Place(R"(<object type="pile" point="2"/>)");
    object->ShowBlockedEffect();
    CBaseWidget* container = object->GetObjectContainer();
    // Each pulse: light red while it swells, white while it shrinks back.
    int pulses = 0;
    bool red = false;
    float biggest = 0.0f;
    // 200 frames of 0.01 s make two seconds, which has to outlast all three pulses for the checks
    // on the final state to hold.
    for (int frame = 0; frame < 200; ++frame)
    {
        world.Play(0.01f, 0.01f);
        const bool nowRed = container->GetColor().GetG() < 120u;
        // A pulse is counted only on the frame where the colour turns red, so the many red frames
        // of one swelling count once.
        pulses += nowRed && !red ? 1 : 0;
        red = nowRed;
        biggest = std::max(biggest, container->GetScale().y);
        // The red channel stays full in both the tint and white; only the other channels fall and
        // rise.
        EXPECT_EQ(container->GetColor().GetR(), 255u);
    }
    EXPECT_EQ(pulses, 3);
    EXPECT_NEAR(biggest, 0.85f, 0.01f);
    // The effect has to leave no trace: full white and the scale of 0.75 that the container
    // started with.
    EXPECT_EQ(container->GetColor().GetPackedColor(), 0xFFFFFFFFu);
    EXPECT_NEAR(container->GetScale().x, 0.75f, 1e-4f);
    EXPECT_NEAR(container->GetScale().y, 0.75f, 1e-4f);
}

TEST_F(PathObjectTest, QuestMarksFollowTheNeeds)
{
    CBasePathObject* object = Place(R"(<object type="pile" point="2"/>)");
    object->ActivateQuestMark();
    CQuestMark* mark = object->GetQuestMark();
    EXPECT_TRUE(mark->IsVisible());
    EXPECT_FALSE(mark->IsDisabled());
    EXPECT_TRUE(mark->GetUpdatable());
    EXPECT_EQ(world.Field().GetQuestMarkedObjects(), std::vector<CBasePathObject*>{object});
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
    EXPECT_FALSE(mark->GetReadyPicture()->IsVisible());
    // The counters refresh the marks.
    world.Scene().GetResources().Add(E_RESOURCE_WOOD, 3);
    EXPECT_TRUE(mark->GetReadyPicture()->IsVisible());
    EXPECT_FALSE(mark->GetUnreadyPicture()->IsVisible());
    world.Scene().GetResources().Spend(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
    // A complete mark stays as it is.
    mark->SetComplete();
    // The stock is back at 3, which would turn an ordinary mark ready, so the unready picture
    // shows that the complete mark is skipped.
    world.Scene().GetResources().Add(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
}

TEST_F(PathObjectTest, TheHitOutlineIsDrawnWithCheatsWhileGIsHeld)
{
    TVZ::CRender render;
    auto device = std::make_unique<RecordingRenderDevice>();
    // The pointer is taken before the move, because afterwards the device belongs to the renderer.
    // It stays valid as long as render lives.
    RecordingRenderDevice* record = device.get();
    render.Init(std::move(device));
    CWidgetServices::SetRender(&render);
    // Counts the quads of one object's outline in a frame of its own. The recording is emptied
    // first, so earlier draws do not count, and it is read only after the flush has sent the draws
    // to the device.
    auto drawnLines = [&](CBasePathObject& object) {
        record->Reset();
        render.BeginFrame();
        object.DrawDebug();
        render.Flush(true);
        int quads = 0;
        for (const RecordedDraw& draw : record->draws)
        {
            quads += draw.Quads();
            for (const TVZ::SVertex& vertex : draw.vertices)
                EXPECT_EQ(vertex.color, 0xB4FFFFFFu);
        }
        return quads;
    };
    world.Config().SetBool("cheats", true);
    CBasePathObject* boxed = Place(R"(<object type="boxed" x="100" y="100" point="1"/>)");
    CBasePathObject* outlined = Place(R"(<object type="outlined" x="0" y="0" point="1"/>)");
    EXPECT_EQ(drawnLines(*boxed), 0);
    world.SetKey(0x47, true);
    // One quad for each side: four for the rectangle, and four for the polygon with its four
    // corners.
    EXPECT_EQ(drawnLines(*boxed), 4);
    EXPECT_EQ(drawnLines(*outlined), 4);
    // Without "cheats" at its making an object draws nothing.
    world.Config().SetBool("cheats", false);
    // The key is still held down, so the missing outline can only come from the setting.
    CBasePathObject* plain = Place(R"(<object type="boxed" x="0" y="0" point="1"/>)");
    EXPECT_EQ(drawnLines(*plain), 0);
    // render is a local of this test, so the shared pointer has to be cleared before it goes out
    // of scope.
    CWidgetServices::SetRender(nullptr);
}

// The editor pointer that path objects and buildings test, the editor's modes and its toolbar.
#include "EditorFixture.h"

#include "editor/EditorResourceSelectorWindow.h"
#include "editor/SceneEditor.h"
#include "ui/ImageWidget.h"

#include <gtest/gtest.h>

#include <memory>

// These tests check which editor g_SceneEditor names as editors come and go, then drive an open
// editor through its modes, toolbar drags, palettes and a reload. The first builds editors
// directly; the others open level 5 through the fixture and steer it mostly with keys and pointer
// moves, reading mode, selection and widgets afterwards. In the toolbar tests the order of input
// matters: Control is held first, then the pointer moves onto a button, and only then is it
// pressed and dragged.
TEST(SceneEditorTest, ThePointerNamesTheOpenEditor)
{
    EXPECT_EQ(g_SceneEditor, nullptr);
    auto first = std::make_unique<CSceneEditor>();
    EXPECT_EQ(g_SceneEditor, first.get());
    {
        // A newer editor takes the pointer; the older one, deleted after it, leaves it alone.
        auto second = std::make_unique<CSceneEditor>();
        EXPECT_EQ(g_SceneEditor, second.get());
        // A destructor that cleared the pointer without comparing it would leave no editor named
        // while the second is still open.
        first.reset();
        EXPECT_EQ(g_SceneEditor, second.get());
    }
    // The second editor was the one named, so its end at the close of the block clears the
    // pointer.
    EXPECT_EQ(g_SceneEditor, nullptr);
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class SceneEditorModesTest : public EditorFixture
{
};

TEST_F(SceneEditorModesTest, TheEditorStartsInObjectModeWithItsToolbarAndPalettes)
{
    CSceneEditor& opened = Open(5, RowLevel());
    EXPECT_EQ(CSceneEditor::GetOpen(), &opened);
    EXPECT_EQ(opened.GetMode(), CSceneEditor::MODE_OBJECTS);
    for (int tag : {CSceneEditor::TAG_POINT_MODE, CSceneEditor::TAG_RESOURCES, CSceneEditor::TAG_BUILDINGS})
    {
        ASSERT_NE(opened.GetToolbarButton(tag), nullptr) << tag;
        EXPECT_FALSE(opened.GetToolbarButton(tag)->IsDisabled()) << tag;
    }
    for (CEditorResourceSelectorWindow* palette : {opened.GetResourceSelector(), opened.GetBuildingsSelector()})
    {
        ASSERT_NE(palette, nullptr);
        // Both palettes are children of the editor before a toolbar button is pressed, hidden and
        // fully transparent.
        EXPECT_EQ(palette->GetParent(), &opened);
        EXPECT_FALSE(palette->IsShown());
        EXPECT_EQ(palette->GetColor().GetA(), 0u);
    }
    EXPECT_EQ(opened.GetPreview()->GetLayer(), -10000);
    EXPECT_FLOAT_EQ(opened.GetPreview()->GetScale().x, 0.75f);
    // Point mode from its button; Escape back to object mode.
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    EXPECT_EQ(opened.GetMode(), CSceneEditor::MODE_POINTS);
    Press(TVZ::VK_ESCAPE);
    EXPECT_EQ(opened.GetMode(), CSceneEditor::MODE_OBJECTS);
    // The button has to be usable after Escape, or point mode could not be entered a second time.
    EXPECT_FALSE(opened.GetToolbarButton(CSceneEditor::TAG_POINT_MODE)->IsDisabled());
}

TEST_F(SceneEditorModesTest, ControlAndADragMoveAToolbarButton)
{
    Open(5, RowLevel());
    TVZ::tarvel::ui::CButtonWidget* button = editor->GetToolbarButton(CSceneEditor::TAG_RESOURCES);
    // The pointer takes hold of the centre, while the result is measured on the position. Both
    // shift by the same way, so a drag of (30, 40) has to give start plus (30, 40).
    const TVZ::Vector start = button->GetPosition();
    const TVZ::Vector at = Centre(*button);
    Hold(TVZ::VK_CONTROL);
    // The move that enters the button is the button's; the next one reaches the editor.
    Move(at.x - 20, at.y);
    Move(at.x, at.y);
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_TOOLBAR);
    // In toolbar mode the button no longer catches the touch, so the press below drags it instead
    // of opening its palette.
    EXPECT_FALSE(button->GetCatchTouch());
    Down(at.x, at.y);
    Move(at.x + 30, at.y + 40);
    EXPECT_EQ(button->GetPosition(), start + TVZ::Vector(30, 40));
    Up(at.x + 30, at.y + 40);
    Hold(TVZ::VK_CONTROL, false);
    EXPECT_TRUE(button->GetCatchTouch());
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_OBJECTS);
    EXPECT_EQ(button->GetPosition(), start + TVZ::Vector(30, 40));
    // The button still opens its palette where it now is; the press made no point or object.
    ClickButton(CSceneEditor::TAG_RESOURCES);
    EXPECT_TRUE(editor->GetResourceSelector()->IsShown());
    // A fourth point would mean that a press on the toolbar had also been taken as a click on the
    // level.
    EXPECT_EQ(editor->GetPoints().size(), 3u);
}

TEST_F(SceneEditorModesTest, LettingGoOfControlFirstLeavesNoDeadButton)
{
    Open(5, RowLevel());
    TVZ::tarvel::ui::CButtonWidget* button = editor->GetToolbarButton(CSceneEditor::TAG_BUILDINGS);
    const TVZ::Vector at = Centre(*button);
    Hold(TVZ::VK_CONTROL);
    Move(at.x, at.y);
    Down(at.x, at.y);
    Move(at.x + 5, at.y);
    ASSERT_EQ(editor->GetMode(), CSceneEditor::MODE_TOOLBAR);
    // The reverse of the order in the test above: Control goes while the pointer is still down.
    // The mode has to end here as well, or the button would go on ignoring touches.
    Hold(TVZ::VK_CONTROL, false);
    Move(at.x + 6, at.y);
    EXPECT_TRUE(button->GetCatchTouch());
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_OBJECTS);
    // This release comes after toolbar mode has ended, and must neither move the button nor open
    // its palette.
    Up(at.x + 6, at.y);
    // The button stays where the drag left it and answers a click.
    ClickButton(CSceneEditor::TAG_BUILDINGS);
    EXPECT_TRUE(editor->GetBuildingsSelector()->IsShown());
    // Control over a button without a press: the same when Control goes.
    Press(TVZ::VK_ESCAPE);
    const TVZ::Vector other = Centre(*editor->GetToolbarButton(CSceneEditor::TAG_POINT_MODE));
    Hold(TVZ::VK_CONTROL);
    Move(other.x, other.y);
    Hold(TVZ::VK_CONTROL, false);
    Move(other.x, other.y);
    EXPECT_TRUE(editor->GetToolbarButton(CSceneEditor::TAG_POINT_MODE)->GetCatchTouch());
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    // Reaching point mode proves that the button really answers, beyond its flag being set back.
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_POINTS);
}

TEST_F(SceneEditorModesTest, OpeningAPaletteDropsTheObjectSelection)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"));
    Click(0, 0);
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    ClickButton(CSceneEditor::TAG_BUILDINGS);
    EXPECT_TRUE(editor->GetBuildingsSelector()->IsShown());
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    EXPECT_EQ(editor->GetHoveredObject(), nullptr);
    // The marker is a child of the object and is still found after the selection has gone, so it
    // is hidden rather than removed.
    EXPECT_FALSE(ObjectAt(0).GetChildByTag(CSceneEditor::TAG_MARKER, false)->IsVisible());
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_OBJECTS);
}

TEST_F(SceneEditorModesTest, AHotReloadReadsTheLevelAgainInsteadOfAddingToIt)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"));
    Click(0, 0);
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    // The new file has one point and two objects where the level had one object. Adding instead of
    // replacing would give 1 + 2 = 3 objects, so the counts below tell the two apart.
    world.WriteData("xml/levels/5/path.xml", R"(<points><point id="0" x="50" y="50"/></points>
<objects><object type="resource_food" x="50" y="50" point="0"/><object type="resource_stone" x="50" y="50" point="0"/></objects>)");
    editor->OnReload();
    Settle();
    ASSERT_EQ(editor->GetPoints().size(), 1u);
    EXPECT_EQ(editor->GetPoints()[0]->position, TVZ::Vector(50, 50));
    ASSERT_EQ(editor->GetObjects().size(), 2u);
    EXPECT_EQ(ObjectAt(0).GetResourceId(), "resource_food");
    // The selected object belonged to the former level; a selection kept over the reload would
    // point at an object that is gone.
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    // The editor's object list and its child widgets are separate. A former object dropped from
    // the list but left among the children would be missed by the size check above, so the
    // children are counted too.
    size_t objectChildren = 0;
    for (const TVZ::tarvel::ui::CBaseWidget* child : editor->GetChildren())
        objectChildren += dynamic_cast<const CBasePathObject*>(child) != nullptr;
    EXPECT_EQ(objectChildren, 2u) << "the former objects are gone";
}

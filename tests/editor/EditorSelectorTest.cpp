// The level editor's palettes: a button named by a type adds an object of that type on the
// pointer and closes the palette at once; Escape closes it.
#include "EditorFixture.h"

#include "editor/EditorResourceSelectorWindow.h"
#include "level/PathObjectFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>

namespace
{
// A palette of the test's own: two type buttons, one of an unknown type, a button of another tag
// and a picture.
const char* const OWN_PALETTE = R"(<selector is_modal="true" width="400" height="300">
  <object type="container" name="types" tag="300" touch="true" width="400" height="300">
    <object type="button" name="resource_wood" tag="100" texture="images/editor/palette_button" y="-100"/>
    <object type="button" name="no_such_type" tag="100" texture="images/editor/palette_button" y="-50"/>
    <object type="button" name="resource_food" tag="7" texture="images/editor/palette_button" y="0"/>
    <object type="image" name="resource_gold" tag="100" texture="images/editor/palette_button/normal.png" y="50"/>
  </object>
</selector>)";
} // namespace

// The tests open level 5, press a toolbar button to show a palette, click the palette's children
// by name and read the editor's objects and the palette's state afterwards. Two of them first
// write OWN_PALETTE in place of the resources layout, so that the clicked parts are known. The
// Escape test works on the buildings palette, and the last test reads the layout files directly
// without opening an editor.
class EditorSelectorTest : public EditorFixture
{
protected:
    // The resources palette, not the buildings one. It goes through the editor pointer, so a level
    // has to be open first.
    CEditorResourceSelectorWindow& Palette() { return *editor->GetResourceSelector(); }
    // Clicks the palette's child of a name.
    void ClickPart(const char* name)
    {
        // The buttons lie inside the holder object and not directly under the selector, hence the
        // search through nested children. The result is dereferenced unchecked, so the name has to
        // be in the layout.
        const TVZ::Vector at = Centre(*Palette().GetChildByName(name, true));
        Click(at.x, at.y);
    }
};

TEST_F(EditorSelectorTest, ATypeButtonAddsItsTypeOnThePointerAndClosesThePaletteAtOnce)
{
    // Written before Open, so that the editor cannot have read another layout by the time the
    // palette is shown.
    world.WriteData(CEditorResourceSelectorWindow::RESOURCES_LAYOUT, OWN_PALETTE);
    Open(5, RowLevel());
    ClickButton(CSceneEditor::TAG_RESOURCES);
    ASSERT_TRUE(Palette().IsShown());
    // Full alpha together with no animation rules out a fade under way; the same pair is checked
    // for the closing below.
    EXPECT_EQ(Palette().GetColor().GetA(), 255u) << "no fade";
    EXPECT_EQ(Palette().GetAnimation(), nullptr);
    ClickPart("resource_wood");
    ASSERT_EQ(editor->GetObjects().size(), 1u);
    EXPECT_EQ(ObjectAt(0).GetResourceId(), "resource_wood");
    EXPECT_EQ(editor->GetDraggedObject(), editor->GetObjects()[0].get());
    // The closed palette still has its children in place, so the button's centre gives the point
    // that was clicked.
    EXPECT_EQ(ObjectAt(0).GetPosition(), Centre(*Palette().GetChildByName("resource_wood", true)));
    EXPECT_FALSE(Palette().IsShown());
    EXPECT_EQ(Palette().GetColor().GetA(), 0u);
    EXPECT_EQ(Palette().GetAnimation(), nullptr);
    EXPECT_TRUE(Palette().IsDisabled());
}

TEST_F(EditorSelectorTest, AnUnknownTypeOrAnotherTagAddsNothing)
{
    world.WriteData(CEditorResourceSelectorWindow::RESOURCES_LAYOUT, OWN_PALETTE);
    Open(5, RowLevel());
    ClickButton(CSceneEditor::TAG_RESOURCES);
    ConsoleCapture console;
    ClickPart("no_such_type");
    EXPECT_TRUE(console.Contains("ERROR: Type is not register: no_such_type"));
    EXPECT_TRUE(editor->GetObjects().empty());
    // The tag decides the closing, not the success: this button has tag 100, so the palette closes
    // although no object could be made.
    EXPECT_FALSE(Palette().IsShown());
    ClickButton(CSceneEditor::TAG_RESOURCES);
    // The food part is a button with tag 7 and the gold part an image with tag 100. Each meets one
    // of the two conditions, so neither being a button nor having the tag is enough alone. The
    // palette stays open, which lets the second click follow without reopening.
    for (const char* name : {"resource_food", "resource_gold"})
    {
        ClickPart(name);
        EXPECT_TRUE(editor->GetObjects().empty()) << name;
        EXPECT_TRUE(Palette().IsShown()) << name;
    }
}

TEST_F(EditorSelectorTest, EscapeClosesThePaletteAndOtherKeysDoNothing)
{
    Open(5, RowLevel());
    ClickButton(CSceneEditor::TAG_BUILDINGS);
    CEditorResourceSelectorWindow& palette = *editor->GetBuildingsSelector();
    ASSERT_TRUE(palette.IsShown());
    for (int key : {Letter('W'), static_cast<int>(TVZ::VK_RETURN), static_cast<int>(TVZ::VK_F6)})
    {
        Press(key);
        EXPECT_TRUE(palette.IsShown()) << key;
        // A key-up event with default data is answered with RC_CONTINUE: the palette does not
        // claim keys it has no use for.
        EXPECT_EQ(palette.CallListener(TVZ::tarvel::ui::BW_KEY_UP, TVZ::tarvel::ui::CBaseWidget_EventData{}),
                  TVZ::tarvel::ui::RC_CONTINUE);
    }
    // Dropped here so that the comparison below sees just the sounds of the closing; a second
    // close sound would make the lists differ.
    world.sounds.clear();
    Press(TVZ::VK_ESCAPE);
    EXPECT_FALSE(palette.IsShown());
    EXPECT_EQ(palette.GetColor().GetA(), 0u);
    EXPECT_TRUE(editor->GetObjects().empty());
    EXPECT_EQ(world.sounds, (std::vector<std::string>{palette.GetCloseSound()})) << "closed once";
    EXPECT_EQ(editor->GetMode(), CSceneEditor::MODE_OBJECTS);
}

TEST_F(EditorSelectorTest, TheShippedPalettesNameEveryTypeOnce)
{
    // Counts the buttons by name over both layouts together, so a type offered in both palettes
    // reaches 2 and fails.
    std::map<std::string, int> named;
    for (const char* layout : {CEditorResourceSelectorWindow::RESOURCES_LAYOUT, CEditorResourceSelectorWindow::BUILDINGS_LAYOUT})
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((std::filesystem::path(TVZ_TEST_DATA_DIR) / layout).c_str())) << layout;
        // The search covers the direct children of the root. Without a holder the loop below would
        // count nothing, so the test stops here.
        const pugi::xml_node holder = document.document_element().find_child_by_attribute("object", "tag", "300");
        ASSERT_TRUE(holder) << layout;
        for (const pugi::xml_node& button : holder.children("object"))
        {
            EXPECT_EQ(std::string(button.attribute("tag").value()), "100") << button.attribute("name").value();
            ++named[button.attribute("name").value()];
        }
    }
    // Reading through the index operator yields 0 for a type without a button and also inserts it.
    for (const std::string& type : CPathObjectFactory::GetInstance().GetTypeNames())
        EXPECT_EQ(named[type], 1) << type;
    // By now the map holds each registered type, so a larger size means that some button names
    // something that is no type.
    EXPECT_EQ(named.size(), CPathObjectFactory::GetInstance().GetTypeNames().size());
}

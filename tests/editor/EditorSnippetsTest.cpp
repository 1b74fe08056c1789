// The level editor's F5: the scripts of the selected point, the selected object or the level go
// to the outside text editor (here a stand-in program) and come back once it has ended.
#include "../core/DataFixtures.h"
#include "EditorFixture.h"

#include "core/StringUtils.h"
#include "editor/OutsideEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// F5 writes the scripts of whatever is selected to snippet files, runs the configured text editor
// on them and reads them back; here a shell script takes that editor's place. The constructor
// points the data folder and the text_editor setting at a temporary folder and installs a default
// script that appends a line. StandIn replaces the script and has to be called before F5. A run
// leaves its arguments in a file that Opened reads, so a test sees both which files went out and
// what came back.
class EditorSnippetsTest : public EditorFixture
{
protected:
    EditorSnippetsTest()
    {
        // The snippets go beside a data folder of the test's own.
        world.App().m_SystemInfo.m_DataFolder = TVZ::Utf8ToWide(temp / "Resources/");
        // The setting is a command with an argument of its own: the shell gets the script's path,
        // and the snippet files follow as the script's arguments.
        world.Config().SetString("text_editor", "/bin/sh " + temp / "editor.sh");
        // The bare double dash ends printf's options, which is needed because the appended text
        // itself begins with dashes.
        StandIn("for f in \"$@\"; do printf -- '-- edited\\n' >> \"$f\"; done");
    }

    // The stand-in editor: it notes its arguments, then runs the shell lines given.
    void StandIn(const std::string& lines)
    {
        // The arguments are noted first, one to a line, so the list exists even when the given
        // lines end with a failure. A later run overwrites it.
        temp.Write("editor.sh", "printf '%s\\n' \"$@\" > '" + temp / "arguments" + "'\n" + lines + "\n");
    }
    // The files the stand-in was given, by their names in the snippet folder ("" when it did not run).
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> names;
        std::ifstream file(temp / "arguments");
        for (std::string line; std::getline(file, line);)
        {
            const fs::path path(line);
            EXPECT_EQ(path.parent_path(), fs::path(temp / "Tools/notepad/tmp")) << line;
            names.push_back(path.filename().string());
        }
        return names;
    }

    // A member, so it is built before the constructor's body, which already writes into it.
    const fixtures::TempFolder temp;
};

TEST_F(EditorSnippetsTest, ThePointsScriptsComeBackEdited)
{
    EXPECT_EQ(COutsideEditor::GetSnippetFolder(), temp / "Tools/notepad/tmp/");
    Open(5, R"(<points><point id="0" x="0" y="0" stepS="a = 1" initS=""/></points>)");
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    // In point mode F5 needs a selected point and does not fall back on the level's scripts, as it
    // does in object mode with nothing selected.
    Press(TVZ::VK_F5);
    EXPECT_TRUE(Opened().empty()) << "no point selected: nothing to edit";
    Click(0, 0);
    Press(TVZ::VK_F5);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"step.lua", "init.lua"}));
    EXPECT_EQ(editor->GetPoints()[0]->stepS, "a = 1-- edited\n");
    EXPECT_EQ(editor->GetPoints()[0]->initS, "-- edited\n") << "the empty script went as an empty file";
}

TEST_F(EditorSnippetsTest, TheSelectedObjectsSixScriptsComeBackInTheirOrder)
{
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1" init="i" click="c" before_take="b" hit="h" after_take="a" store="s"/>)"));
    Click(0, 0);
    // Without a selected object F5 would send the level's scripts instead, so the test stops here.
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    // Each file is numbered by the order it is read back in.
    StandIn("n=0; for f in init click before_take hit after_take store; do n=$((n+1)); printf \" $n\" >> \"$(dirname \"$1\")/$f.lua\"; done");
    Press(TVZ::VK_F5);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"store.lua", "after_take.lua", "hit.lua", "before_take.lua", "click.lua",
                                                  "init.lua"}));
    const CBasePathObject& object = ObjectAt(0);
    EXPECT_EQ(object.GetInitScript(), "i 1");
    EXPECT_EQ(object.GetClickScript(), "c 2");
    EXPECT_EQ(object.GetBeforeTakeScript(), "b 3");
    EXPECT_EQ(object.GetHitScript(), "h 4");
    EXPECT_EQ(object.GetAfterTakeScript(), "a 5");
    EXPECT_EQ(object.GetStoreScript(), "s 6");
}

TEST_F(EditorSnippetsTest, TheLevelsScriptsComeBackExactlyAndAreSaved)
{
    // The script holds a newline, a quote, < and &, which an XML attribute has to carry as
    // entities, so both reading and saving are tested with them.
    Open(5, RowLevel("", R"~(before_init="x = 1&#10;y = '&lt;&amp;&quot;'" after_init="" finish="win()")~"));
    // The second argument is before_init.lua, so the other two files come back untouched, one of
    // them empty.
    StandIn("printf -- '\\n-- two\\n' >> \"$2\"");
    Press(TVZ::VK_F5);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"finish.lua", "before_init.lua", "after_init.lua"}));
    EXPECT_EQ(editor->GetBeforeInit(), "x = 1\ny = '<&\"'\n-- two\n");
    EXPECT_EQ(editor->GetAfterInit(), "");
    EXPECT_EQ(editor->GetFinish(), "win()");
    // After saving, the scene is dropped and the world purged before the level is opened again, so
    // the script compared last comes from the written file and not from memory.
    ASSERT_TRUE(editor->SaveLevel());
    scenes().SetScene(nullptr);
    GameWorld::Purge();
    OpenWritten(5);
    EXPECT_EQ(editor->GetBeforeInit(), "x = 1\ny = '<&\"'\n-- two\n");
}

TEST_F(EditorSnippetsTest, AFileThatCannotBeReadBackKeepsItsScript)
{
    Open(5, RowLevel("", R"(before_init="b" after_init="a" finish="f")"));
    // The three files are marked first and then the second, before_init.lua, is removed. The
    // program still ends with success, so this is a read failure and not a failed editor.
    StandIn("for f in \"$@\"; do printf '!' >> \"$f\"; done; rm \"$2\"");
    ConsoleCapture console;
    Press(TVZ::VK_F5);
    EXPECT_EQ(editor->GetFinish(), "f!");
    EXPECT_EQ(editor->GetBeforeInit(), "b");
    EXPECT_EQ(editor->GetAfterInit(), "a!");
    // One missing file gives one error and does not stop the others: after_init comes later in the
    // list and is still read.
    EXPECT_EQ(console.ErrorCount(), 1);
}

TEST_F(EditorSnippetsTest, AnEditorThatFailsOrIsMissingChangesNoScript)
{
    Open(5, RowLevel("", R"(before_init="b" after_init="a" finish="f")"));
    struct SCase
    {
        const char* what;
        std::string command;
    };
    const SCase cases[] = {
        {"ends with a failure", "/bin/sh " + temp / "editor.sh"},
        {"is not installed", "tvz-no-such-editor --wait"},
        {"is not configured", ""},
    };
    // The files are changed before the exit with 3, so an unchanged script shows that the edits
    // were discarded, not that there were none.
    StandIn("for f in \"$@\"; do printf '!' >> \"$f\"; done; exit 3");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        world.Config().SetString("text_editor", c.command);
        // With both variables unset, the missing setting cannot be made up for by an editor of the
        // machine that runs the tests.
        const fixtures::ScopedEnv visual("VISUAL", nullptr);
        const fixtures::ScopedEnv editorVariable("EDITOR", nullptr);
        ConsoleCapture console;
        Press(TVZ::VK_F5);
        EXPECT_GE(console.ErrorCount(), 1);
        EXPECT_EQ(editor->GetBeforeInit(), "b");
        EXPECT_EQ(editor->GetAfterInit(), "a");
        EXPECT_EQ(editor->GetFinish(), "f");
        EXPECT_EQ(scenes().GetCurrentScene(), editor) << "the editor goes on";
    }
}

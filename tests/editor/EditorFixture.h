#pragma once

// The level editor as the game scene's F3 opens it: the scene "editor" of the scenes manager on
// the shipped layouts, texts, pictures and object tables, with level folders of the test's own
// (empty at first), no current game scene, and the pointer, buttons and keys sent through the
// root of the widget tree as the program sends them.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "core/InputState.h"
#include "editor/SceneEditor.h"
#include "level/BalanceConfig.h"
#include "level/GameScene.h"
#include "level/ObjectsConfig.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "platform/KeyMap.h"
#include "ui/ButtonWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <string>

class EditorFixture : public ::testing::Test
{
protected:
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 2;

    EditorFixture()
    {
        world.LoadTexts();
        world.UseOwnLevels();
        CObjectsConfig::GetInstance().Load();
        CBalanceConfig::GetInstance().Load();
        scenes().Init();
        // The editor plays no level: path objects find no game scene.
        g_GameScene = nullptr;
    }
    ~EditorFixture() override
    {
        scenes().SetScene(nullptr);
        GameWorld::Purge();
        g_GameScene = &world.Scene();
    }

    static TVZ::tarvel::managers::CScenesManager& scenes() { return TVZ::tarvel::managers::CScenesManager::GetInstance(); }

    // The editor on a level of the test's own (its path file as given), as F3 opens it.
    CSceneEditor& Open(int level, const std::string& path, bool gv = false)
    {
        const std::string folder = std::string(gv ? "xml/levels_gv/" : "xml/levels/") + std::to_string(level) + "/";
        world.WriteData(folder + "path.xml", path);
        return OpenWritten(level, gv);
    }
    // The editor on a level whose files are there already.
    CSceneEditor& OpenWritten(int level, bool gv = false)
    {
        editor = dynamic_cast<CSceneEditor*>(scenes().CreateScene("editor"));
        EXPECT_NE(editor, nullptr);
        scenes().SetScene(editor);
        editor->LoadLevel(level, gv);
        Settle();
        return *editor;
    }
    // The child lists brought up to date, as after a frame.
    void Settle()
    {
        scenes().PostFrame();
        GameWorld::Purge();
    }

    void Hold(int key, bool down = true) { world.SetKey(key, down); }
    TVZ::tarvel::ui::CBaseWidget& Root() { return *scenes().GetRoot(); }
    void Move(float x, float y)
    {
        const TVZ::Vector at(x, y);
        world.App().m_InputState.m_MousePosition = at;
        Root().OnMouseMove(at);
        Settle();
    }
    void Down(float x, float y, int button = LEFT)
    {
        Move(x, y);
        Root().OnMouseDown(TVZ::Vector(x, y), button);
        Settle();
    }
    void Up(float x, float y, int button = LEFT)
    {
        world.App().m_InputState.m_MousePosition = TVZ::Vector(x, y);
        Root().OnMouseUp(TVZ::Vector(x, y), button);
        Settle();
    }
    // A press and a release at one place, after the pointer moved there.
    void Click(float x, float y, int button = LEFT)
    {
        Down(x, y, button);
        Up(x, y, button);
    }
    // A key pressed and released (the editor acts on the release).
    void Press(int key)
    {
        Root().OnKeyDown(key);
        Root().OnKeyUp(key);
        Settle();
    }
    // The middle of a widget's rectangle on the screen.
    static TVZ::Vector Centre(const TVZ::tarvel::ui::CBaseWidget& widget)
    {
        TVZ::Vector sum;
        for (const TVZ::Vector& corner : widget.GetCorners())
            sum = sum + corner;
        return sum.Scale(0.25f);
    }
    // A click in the middle of a toolbar button.
    void ClickButton(int tag)
    {
        const TVZ::Vector at = Centre(*editor->GetToolbarButton(tag));
        Click(at.x, at.y);
    }
    static int Letter(char letter) { return TVZ::VK_A + (letter - 'A'); }

    // The point's index in the editor's list (-1 when it is not there).
    int IndexOf(const SEditorPoint* point) const
    {
        const CSceneEditor::Points& points = editor->GetPoints();
        for (size_t i = 0; i < points.size(); ++i)
        {
            if (points[i].get() == point)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The roads of a point as the indices of their ends, in link order.
    std::vector<int> LinksOf(size_t index) const
    {
        std::vector<int> ends;
        for (const SEditorLink& link : editor->GetPoints().at(index)->links)
            ends.push_back(IndexOf(link.target));
        return ends;
    }
    CBasePathObject& ObjectAt(size_t index) const { return *editor->GetObjects().at(index)->object.Get(); }

    GameWorld world{true};
    CSceneEditor* editor = nullptr;
};

// A small level: points 0 (-200, 0), 1 (0, 0) and 2 (200, 0) in a row, with roads 0-1 and 1-2
// both ways, and the objects given.
inline std::string RowLevel(const std::string& objects = "", const std::string& settings = "")
{
    return R"(<points>
  <point id="0" x="-200" y="0" type="0" initS="" stepS=""><neighbours><neighbour id="1" ignore="false"/></neighbours></point>
  <point id="1" x="0" y="0" type="0" initS="" stepS=""><neighbours><neighbour id="0" ignore="false"/><neighbour id="2" ignore="false"/></neighbours></point>
  <point id="2" x="200" y="0" type="0" initS="" stepS=""><neighbours><neighbour id="1" ignore="false"/></neighbours></point>
</points>
<objects>)" + objects + R"(</objects>
<settings )" + settings + "/>";
}

// The program's start: the script state and the scenes manager come up in the start handler,
// and the configured start scene is what the window shows.
#include "Handlers.h"
#include "TemporaryHome.h"

#include "core/Color.h"
#include "core/GameApplication.h"
#include "managers/ScenesManager.h"
#include "particles/EmmiterWidget.h"
#include "platform/RenderDevice.h"
#include "render/Render.h"
#include "script/LuaManager.h"
#include "ui/BaseWidget.h"
#include "ui/CursorWidget.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{
// A scene that paints a 200 x 200 square around the screen's centre.
class CSquareScene : public TVZ::tarvel::ui::CBaseWidget
{
public:
    TVZ::tarvel::ui::ReturnCodes Draw() override
    {
        if (TVZ::CRender* render = TVZ::tarvel::ui::GetWidgetRender())
            render->DrawLine(TVZ::Vector(-100, 0, 0), TVZ::Vector(100, 0, 0), 100.0f, TVZ::Color(0xFF, 0x20, 0xC0, 0x40));
        return TVZ::tarvel::ui::RC_CONTINUE;
    }
};

struct SPixel
{
    int r, g, b;
};
} // namespace

TEST(StartScene, ProgramShowsTheConfiguredStartScene)
{
    // The save folder goes to a folder of the test's own.
    const TemporaryHome home("tvz_start");
    ASSERT_FALSE(home.Path().empty());

    g_Application = new TVZ::CGameApplication();
    TVZ::CGameApplication& app = *g_Application;
    app.m_FullscreenSize = TVZ::Vector(1366.0f, 768.0f);
    app.m_DesignSize = TVZ::Vector(1024.0f, 768.0f);
    app.m_WindowSize = TVZ::Vector(1366.0f, 768.0f);
    app.Init();
    app.m_Config.SetString("start_scene", "square"); // the test's configuration
    TVZ::tarvel::managers::CScenesManager::GetInstance().RegisterScene(
        "square", [] { return TVZ::tarvel::Create<CSquareScene>(); });

    int width = 0, height = 0, drawn = 0, turns = 0;
    std::vector<uint8_t> pixels;
    app.m_StartHandler = HandleStart;
    app.m_MouseMoveHandler = HandleMouseMove;
    app.m_MouseUpHandler = HandleMouseUp;
    app.m_MouseDownHandler = HandleMouseDown;
    app.SetMouseWheelHandler(HandleMouseWheel);
    app.SetKeyUpHandler(HandleKeyUp);
    app.SetKeyDownHandler(HandleKeyDown);
    app.SetRenderChangeHandler(HandleRenderChange);
    app.SetFocusChangeHandler(HandleFocusChange);
    app.SetUpdateHandler([&] {
        HandleUpdate();
        if (++turns > 200000) // a bound, should nothing ever be drawn
            app.m_QuitRequested = true;
    });
    // The third drawn frame is read back before it is presented; then the loop ends.
    app.SetDrawHandler([&] {
        HandleDraw();
        if (++drawn < 3)
            return;
        app.m_Render.Flush(true);
        app.m_Render.GetDevice()->GetOutputSize(width, height);
        pixels.resize(static_cast<size_t>(width) * height * 3);
        if (!app.m_Render.ReadPixels(0, 0, width, height, pixels.data()))
            pixels.clear();
        app.m_QuitRequested = true;
    });
    app.SetPostDrawHandler(HandlePostDraw);
    app.m_PlayersManager.Init(2);
    app.Run();

    ASSERT_NE(g_ScenesManager, nullptr);
    EXPECT_TRUE(TVZ::CLuaManager::GetInstance().IsStarted());
    TVZ::tarvel::ui::CBaseWidget* scene = g_ScenesManager->GetCurrentScene();
    ASSERT_NE(dynamic_cast<CSquareScene*>(scene), nullptr);
    EXPECT_EQ(scene->GetParent(), g_ScenesManager->GetRoot());
    scene->SetTag(4242);
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "seen = g_Scene:GetTag()");
    lua_State* L = TVZ::CLuaManager::GetInstance().GetState();
    lua_getglobal(L, "seen");
    EXPECT_EQ(lua_tonumber(L, -1), 4242.0);
    lua_pop(L, 1);

    // The own cursor got its picture, at three quarters of its size.
    TVZ::tarvel::ui::CCursorWidget* cursor = g_ScenesManager->GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetImage()->GetTextureName(), "images/cursor.png");
    EXPECT_EQ(cursor->GetSize(), TVZ::Vector(32, 32, 0));
    EXPECT_EQ(cursor->GetScale(), TVZ::Vector(0.75f, 0.75f, 0.75f));

    // The particle area's layout type came with the start.
    TVZ::tarvel::ui::CBaseWidget* emitter = TVZ::tarvel::ui::CWidgetFactory::GetInstance().CreateWidget("particle");
    EXPECT_NE(dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(emitter), nullptr);
    if (emitter)
        emitter->Destroy();

    ASSERT_FALSE(pixels.empty()) << "nothing was drawn";
    // The view is centred in the output at the fit's scale: the square's pixels are green, the
    // rest the clear colour.
    const int cx = width / 2, cy = height / 2;
    const float scale = app.m_SystemInfo.GetViewScale().y;
    const int inside = static_cast<int>(90.0f * scale), outside = static_cast<int>(110.0f * scale);
    struct Case
    {
        int x, y;
        SPixel expected;
    } cases[] = {
        {cx, cy, {0x20, 0xC0, 0x40}},         {cx - inside, cy - inside, {0x20, 0xC0, 0x40}},
        {cx + inside, cy + inside, {0x20, 0xC0, 0x40}}, {cx - outside, cy, {0, 0, 0}},
        {cx, cy + outside, {0, 0, 0}},        {2, 2, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const uint8_t* p = &pixels[(static_cast<size_t>(c.y) * width + c.x) * 3];
        EXPECT_NEAR(p[0], c.expected.r, 2) << "at " << c.x << ", " << c.y;
        EXPECT_NEAR(p[1], c.expected.g, 2) << "at " << c.x << ", " << c.y;
        EXPECT_NEAR(p[2], c.expected.b, 2) << "at " << c.x << ", " << c.y;
    }
}

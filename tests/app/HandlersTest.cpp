// The program's handlers: what each hands to the scenes manager and its root, and that they all
// wait for the start handler.
#include "Handlers.h"

#include "RecordingRenderDevice.h"
#include "TestApplication.h"

#include "managers/ScenesManager.h"
#include "platform/KeyMap.h"
#include "ui/BaseWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TVZ;
using namespace TVZ::tarvel;
using managers::CScenesManager;

namespace
{
// A child of the root that writes down every call that reaches it.
class CLoggingWidget : public ui::CBaseWidget
{
public:
    explicit CLoggingWidget(std::vector<std::string>* log) : m_Log(log) {}

    ui::ReturnCodes Update(float dt) override
    {
        m_Log->push_back("update " + std::to_string(dt));
        return CBaseWidget::Update(dt);
    }
    ui::ReturnCodes Draw() override
    {
        m_Log->push_back("draw");
        return ui::RC_CONTINUE;
    }
    ui::ReturnCodes OnMouseMove(const Vector& p) override { return Note("move", p, 0); }
    ui::ReturnCodes OnMouseDown(const Vector& p, int button) override { return Note("down", p, button); }
    ui::ReturnCodes OnMouseUp(const Vector& p, int button) override { return Note("up", p, button); }
    ui::ReturnCodes OnMouseWheel(int notches) override { return Note("wheel", Vector(), notches); }
    ui::ReturnCodes OnKeyDown(int key) override { return Note("key down", Vector(), key); }
    ui::ReturnCodes OnKeyUp(int key) override { return Note("key up", Vector(), key); }
    void OnRenderChange(int type) override
    {
        // The size the root has by then.
        const Vector size = GetParent() ? GetParent()->GetSize() : Vector();
        m_Log->push_back("render " + std::to_string(type) + " " + std::to_string(static_cast<int>(size.x)));
    }
    void OnFocusChange(int type) override { m_Log->push_back("focus " + std::to_string(type)); }

private:
    ui::ReturnCodes Note(const std::string& what, const Vector& p, int value)
    {
        m_Log->push_back(what + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
                         " " + std::to_string(value));
        return ui::RC_CONTINUE;
    }
    std::vector<std::string>* m_Log;
};

// The scenes manager's root with a logging child, on a test application; the handlers see the
// manager only once the test says that the start handler ran.
class HandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Kept = g_ScenesManager;
        g_ScenesManager = nullptr;
        app.App().m_Render.Init(std::make_unique<RecordingRenderDevice>(1366, 768));
        CScenesManager::GetInstance().Init();
        root = CScenesManager::GetInstance().GetRoot();
        child = Create<CLoggingWidget>(&log);
        child->SetCatchTouch(true);
        child->SetCatchKeys(true);
        root->AddChild(child);
        app.App().m_InputState.m_MousePosition = Vector(12, -34, 0);
        app.App().m_FrameTime = 0.03125;
    }
    void TearDown() override
    {
        child->Destroy();
        root->UpdateChildList();
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
        root->SetSize(ui::GetWidgetScreenSize());
        app.App().m_Config.SetBool("cheats", false);
        g_ScenesManager = m_Kept;
    }

    // Every handler but the start handler, once.
    void CallEveryHandler()
    {
        HandleUpdate();
        HandleDraw();
        HandlePostDraw();
        HandleKeyDown('A');
        HandleKeyUp('A');
        HandleMouseMove();
        HandleMouseDown(0);
        HandleMouseUp(2);
        HandleMouseWheel(-1);
        HandleRenderChange(RENDER_CHANGE_AFTER_RESET);
        HandleFocusChange(FOCUS_CHANGE_LOST);
    }

    TestApplication app;
    ui::CBaseWidget* root = nullptr;
    CLoggingWidget* child = nullptr;
    std::vector<std::string> log;

private:
    managers::CScenesManager* m_Kept = nullptr;
};
} // namespace

// Events that come while the subsystems start (the window exists already) are dropped.
TEST_F(HandlersTest, BeforeTheStartHandlerEveryHandlerDoesNothing)
{
    root->SetSize(Vector(1, 1));
    ui::CBaseWidget* marked = Create<ui::CBaseWidget>();
    marked->Destroy();
    const std::weak_ptr<const void> markedLife = marked->GetLifeToken();
    CallEveryHandler();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(root->GetSize(), Vector(1, 1));
    EXPECT_FALSE(markedLife.expired()) << "the post-draw handler deleted the marked widgets";

    // Once the start handler published the manager, the same calls arrive.
    g_ScenesManager = &CScenesManager::GetInstance();
    CallEveryHandler();
    const std::vector<std::string> expected = {
        "update 0.031250", "draw",     "key down 0,0 65", "key up 0,0 65", "move 12,-34 0", "down 12,-34 0",
        "up 12,-34 2",     "wheel 0,0 -1", "render 1 1366", "focus 1",
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(markedLife.expired()) << "the post-draw handler runs the registry's deletion";
}

// A device reset of type 1 resizes the root to the view first; type 0 leaves it.
TEST_F(HandlersTest, TheRootTakesTheViewSizeBeforeRenderChangeOne)
{
    g_ScenesManager = &CScenesManager::GetInstance();
    app.App().m_SystemInfo.FitViewport(Vector(1280, 720), app.App().m_CurrentSize); // a view 1365.33 wide
    root->SetSize(Vector(100, 100));
    HandleRenderChange(RENDER_CHANGE_BEFORE_RESET);
    EXPECT_EQ(root->GetSize(), Vector(100, 100));
    HandleRenderChange(RENDER_CHANGE_AFTER_RESET);
    EXPECT_NEAR(root->GetSize().x, 1280.0f / 0.9375f, 1e-2f);
    EXPECT_FLOAT_EQ(root->GetSize().y, 768.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"render 0 100", "render 1 1365"}));
}

// A size the window manager imposes goes through the whole render change: the root is laid out
// for the new view as after a switch to full screen.
TEST_F(HandlersTest, ASizeFromTheWindowManagerResizesTheRoot)
{
    g_ScenesManager = &CScenesManager::GetInstance();
    app.App().SetRenderChangeHandler(HandleRenderChange);
    const struct
    {
        int width, height;
        float viewWidth, viewHeight;
    } cases[] = {
        {800, 700, 1024, 768},           // narrower than 4:3: the design at the width's scale
        {1920, 1080, 1365.333f, 768},    // wide: more of the world on each side
        {1366, 768, 1366, 768},
    };
    for (const auto& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = c.width;
        e.window.data2 = c.height;
        app.Os().HandleEvent(e);
        EXPECT_NEAR(root->GetSize().x, c.viewWidth, 1e-2f) << c.width << " x " << c.height;
        EXPECT_NEAR(root->GetSize().y, c.viewHeight, 1e-2f) << c.width << " x " << c.height;
    }
}

// Key-ups go through the scenes manager, which serves the debug keys after the root; key-downs
// go to the root alone.
TEST_F(HandlersTest, KeyUpsReachTheDebugKeysAndKeyDownsDoNot)
{
    g_ScenesManager = &CScenesManager::GetInstance();
    ui::CTextWidget* overlay = CScenesManager::GetInstance().GetOverlay();
    ASSERT_NE(overlay, nullptr);
    const bool shown = overlay->IsVisible();
    app.App().m_Config.SetBool("cheats", true);
    HandleKeyDown(CScenesManager::KEY_OVERLAY);
    EXPECT_EQ(overlay->IsVisible(), shown);
    HandleKeyUp(CScenesManager::KEY_OVERLAY);
    EXPECT_EQ(overlay->IsVisible(), !shown);
    HandleKeyUp(CScenesManager::KEY_OVERLAY);
    EXPECT_EQ(overlay->IsVisible(), shown);
    // Shift+V switches the design width: only the manager's key-up knows it.
    const float width = app.App().m_DesignSize.x;
    app.App().m_InputState.m_Keys[VK_SHIFT] = true;
    HandleKeyDown('V');
    EXPECT_EQ(app.App().m_DesignSize.x, width);
    HandleKeyUp('V');
    EXPECT_NE(app.App().m_DesignSize.x, width);
    HandleKeyUp('V');
    app.App().m_InputState.m_Keys[VK_SHIFT] = false;
    EXPECT_EQ(app.App().m_DesignSize.x, width);
    EXPECT_EQ(std::count(log.begin(), log.end(), "key up 0,0 192"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "key down 0,0 192"), 1);
}

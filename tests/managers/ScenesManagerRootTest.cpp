#include "managers/ScenesManager.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;

namespace
{
// Counts its updates and notes its deletion; adds a child to its parent at its first update.
struct CCounter : CBaseWidget
{
    int updates = 0;
    bool* deleted = nullptr;
    CBaseWidget* spawn = nullptr;
    ~CCounter() override { *deleted = true; }
    ReturnCodes Update(float dt) override
    {
        ++updates;
        if (spawn)
            GetParent()->AddChild(spawn);
        spawn = nullptr;
        return CBaseWidget::Update(dt);
    }
};

void Frame(managers::CScenesManager& manager)
{
    manager.Update(0.016f);
    manager.Draw();
    manager.PostFrame();
    CWidgetRegistry::GetInstance().DeleteMarked();
}
} // namespace

TEST(ScenesManagerRoot, FramesWalkTheRootAndSettleItAfterTheDraw)
{
    managers::CScenesManager& manager = managers::CScenesManager::GetInstance();
    manager.Init();
    CBaseWidget* root = manager.GetRoot();
    ASSERT_NE(root, nullptr);
    manager.Init();
    EXPECT_EQ(manager.GetRoot(), root);
    EXPECT_TRUE(root->IsRootWidget());
    EXPECT_TRUE(root->GetCatchTouch());
    EXPECT_TRUE(root->GetCatchKeys());
    EXPECT_EQ(root->GetSize(), GetWidgetScreenSize());

    bool spawnerDeleted = false;
    bool lateDeleted = false;
    auto* spawner = Create<CCounter>();
    auto* late = Create<CCounter>();
    spawner->deleted = &spawnerDeleted;
    spawner->spawn = late;
    late->deleted = &lateDeleted;
    root->AddChild(spawner);

    // Added while the root walks: joins after the draw, updated from the next frame on.
    Frame(manager);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(late->GetParent(), root);
    Frame(manager);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(spawner->updates, 2);

    // Destroyed: no longer updated, deleted after the frame.
    late->Destroy();
    Frame(manager);
    EXPECT_TRUE(lateDeleted);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(manager.OnKeyUp(27), RC_CONTINUE);

    root->RemoveAllChildren();
    CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_TRUE(spawnerDeleted);
}

/*
 * Loads the sparkle effect layouts from the built data folder and steps their widgets without
 * drawing them. SetUp puts a private resource cache in place of the default one, seeds the random
 * generator and registers the particle widget types, which has to happen before a layout naming
 * them is read. Load then fills a root widget from the file, and the tests drive emitters and
 * queued actions through the root's Update. TearDown destroys that root first and restores the
 * previous cache last.
 */
#include "ConsoleCapture.h"
#include "core/FileSystem.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/MoveByAction.h"
#include "particles/EmmiterWidget.h"
#include "particles/WidgetTypes.h"
#include "render/BlendMode.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

using namespace TVZ::tarvel;
using TVZ::Vector;

namespace
{
// The demo effects, read from the built Resources folder.
class EffectLayoutsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Files.SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        m_Cache.SetFileSystem(&m_Files);
        m_Previous = TVZ::CResourceManager::GetDefault();
        TVZ::CResourceManager::SetDefault(&m_Cache);
        TVZ::SRand(99);
        particles::RegisterWidgetTypes(); // as the program's start does
    }
    void TearDown() override
    {
        // The layout's widgets go before the cache they hold resources of.
        ui::CBaseWidget* root = m_Root.release();
        // The root is null when a test ended without loading a layout.
        if (root)
        {
            root->Destroy();
            // Destroy only marks the widgets. They are deleted here, while the cache is still the
            // default one.
            ui::CWidgetRegistry::GetInstance().DeleteMarked();
        }
        TVZ::CResourceManager::SetDefault(m_Previous);
    }

    ui::CBaseWidget& Load(const std::string& path)
    {
        // Meant for one call per test: the releaser deletes nothing, and TearDown destroys only
        // the root held last.
        m_Root.reset(Create<ui::CBaseWidget>());
        m_Root->LoadFromFile(path);
        return *m_Root;
    }

private:
    // Members are destroyed in reverse order, so the cache goes before the file system it points
    // to.
    TVZ::CFileSystem m_Files;
    TVZ::CResourceManager m_Cache;
    TVZ::CResourceManager* m_Previous = nullptr;
    struct SReleaser
    {
        void operator()(ui::CBaseWidget*) const {} // deleted by the registry
    };
    std::unique_ptr<ui::CBaseWidget, SReleaser> m_Root;
};
} // namespace

TEST_F(EffectLayoutsTest, AdditiveSparkleRunsFromTheFirstFrame)
{
    ConsoleCapture console;
    ui::CBaseWidget& root = Load("xml/screens/effects/sparkle.xml");
    EXPECT_FALSE(console.HasErrors()) << testing::PrintToString(console.Lines());

    auto* sparkle = dynamic_cast<particles::CEmmiterWidget*>(root.GetChildByName("sparkle", false));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->GetBlendMode(), BLEND_ADD);
    EXPECT_EQ(sparkle->GetZoneType(), particles::ZoneType_RectangleBorder);
    EXPECT_FALSE(sparkle->IsStopped());
    // One second simulated ahead at 40 particles a second.
    EXPECT_GT(sparkle->GetLiveCount(), 20);

    auto* burst = dynamic_cast<particles::CEmmiterWidget*>(root.GetChildByName("burst", false));
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->IsStopped());
    EXPECT_EQ(burst->GetLiveCount(), 0);
    // A stopped emitter still shoots on demand, all its particles at once, and does not refill
    // afterwards.
    burst->Shoot(burst->GetCount());
    EXPECT_EQ(burst->GetLiveCount(), 36);
    // 20 steps of 0.125 s make 2.5 s, enough for all 36 particles to die.
    for (int i = 0; i < 20; ++i)
        root.Update(0.125f);
    EXPECT_EQ(burst->GetLiveCount(), 0);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(EffectLayoutsTest, RisingSparkleMovesAndFades)
{
    ConsoleCapture console;
    ui::CBaseWidget& root = Load("xml/screens/effects/rising_sparkle.xml");
    EXPECT_FALSE(console.HasErrors()) << testing::PrintToString(console.Lines());
    ui::CBaseWidget* rising = root.GetChildByName("rising", false);
    ASSERT_NE(rising, nullptr);
    ASSERT_NE(dynamic_cast<particles::CEmmiterWidget*>(rising->GetChildByName("glitter", false)), nullptr);
    EXPECT_EQ(rising->GetPosition().y, 40.0f);

    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CMoveByAction(1.0f, rising, Vector(0.0f, -60.0f), helpers::EasingType_QuadOut, 0.0f));
    queue->AddAction(new helpers::CAlphaToAction(1.0f, rising, 0.0f, helpers::EasingType_Linear, -1.0f));
    rising->AddChild(queue);

    root.Update(0.5f);
    // Quadratic ease-out at half time has covered 1 - 0.5 x 0.5 = 0.75 of the way, and 0.75 x 60 =
    // 45 units.
    EXPECT_FLOAT_EQ(rising->GetPosition().y, 40.0f - 45.0f);
    // The linear fade is at half as well, so both actions run side by side and not one after the
    // other. 255 x 0.5 = 127.5 is cut to 127.
    EXPECT_EQ(rising->GetColor().GetA(), 127u);
    root.Update(0.5f);
    EXPECT_FLOAT_EQ(rising->GetPosition().y, -20.0f);
    EXPECT_EQ(rising->GetColor().GetA(), 0u);
    root.Update(0.5f);
    root.Update(0.5f);
    EXPECT_TRUE(queue->IsDisabled());
}

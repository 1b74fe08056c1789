#include "RecordingRenderDevice.h"
#include "TestApplication.h"

#include "core/TextureResource.h"
#include "core/Transform.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TVZ;

namespace
{
class ApplicationDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<RecordingRenderDevice>(1366, 768);
        m_Device = device.get();
        App().m_Render.Init(std::move(device));
        m_Quad.Allocate(4, 6);
        STransform transform;
        m_Quad.BuildSprite(0, 0, 1, 1, transform, Vector(4, 4), 0xFFFFFFFF, nullptr, false, Vector(0, 0));
        for (STextureInfo* t : {&m_A, &m_B})
        {
            t->width = t->height = 1;
            t->pixels.assign(4, 255);
        }
    }

    CGameApplication& App() { return m_Test.App(); }

    // A draw handler of four batches: A, B, A, B.
    void DrawFourBatches()
    {
        App().SetDrawHandler([this] {
            for (STextureInfo* t : {&m_A, &m_B, &m_A, &m_B})
                App().m_Render.AddMesh(t, m_Quad);
        });
    }

    TestApplication m_Test;
    RecordingRenderDevice* m_Device = nullptr;
    CSpriteMesh m_Quad;
    STextureInfo m_A, m_B;
};
} // namespace

// Each drawn frame: clear, the view's clip, the draw handler inside it, the clip removed,
// present. The view of a 1366 x 768 window is the whole window: no clip is set at all.
TEST_F(ApplicationDraw, FrameClipsTheSceneToTheView)
{
    App().m_TextureManager->CreateDefaultTexture();
    DrawFourBatches();
    m_Test.Turn(20);
    ASSERT_EQ(m_Device->draws.size(), 4u);
    EXPECT_EQ(m_Device->clears, 1);
    EXPECT_EQ(m_Device->presents, 1);
    EXPECT_EQ(m_Device->clipChanges, 0);
    for (const RecordedDraw& draw : m_Device->draws)
        EXPECT_TRUE(draw.clip.IsOff());
    EXPECT_EQ(App().m_Render.GetDrawCalls(), 4);

    // Letter-boxed in 640 x 600: the scene shows in rows 60 to 539 only, and nothing after it.
    App().m_SystemInfo.FitViewport(Vector(640, 600), App().m_CurrentSize);
    App().m_Render.CreateDevice();
    m_Device->Reset();
    m_Test.Turn(20);
    ASSERT_EQ(m_Device->draws.size(), 4u);
    for (const RecordedDraw& draw : m_Device->draws)
    {
        EXPECT_TRUE(draw.clip.scissor);
        EXPECT_EQ(draw.clip.maskCount, 0);
        EXPECT_EQ(draw.clip.left, 0);
        EXPECT_EQ(draw.clip.right, 640);
        EXPECT_EQ(draw.clip.top, 60);
        EXPECT_EQ(draw.clip.bottom, 540);
    }
    EXPECT_EQ(m_Device->clipChanges, 2); // the view's clip, and none at its end
}

TEST_F(ApplicationDraw, DebugDrawLimitActsOnlyWithCheats)
{
    DrawFourBatches();
    struct Case
    {
        bool cheats;
        int limit;
        size_t drawn;
    } cases[] = {{true, 2, 2}, {true, 0, 0}, {true, -1, 4}, {false, 2, 4}, {true, 3, 3}, {true, 4, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "cheats " << c.cheats << " limit " << c.limit);
        App().m_Config.SetBool("cheats", c.cheats);
        App().m_Render.CreateDevice(); // the debug flag is read after each device creation
        App().SetDebugDrawLimit(c.limit);
        m_Device->Reset();
        m_Test.Turn(20);
        EXPECT_EQ(m_Device->draws.size(), c.drawn);
        EXPECT_EQ(App().m_Render.GetDrawCalls(), 4);
    }
}

TEST_F(ApplicationDraw, DebugKeysChangeTheLimit)
{
    App().m_Config.SetBool("cheats", true);
    App().m_Render.CreateDevice();
    DrawFourBatches();
    App().OnKeyUp(0x75); // F6 at -1 keeps -1
    EXPECT_EQ(App().GetDebugDrawLimit(), -1);
    App().OnKeyUp(0x76); // F7: 0, nothing is drawn
    m_Test.Turn(20);
    EXPECT_TRUE(m_Device->draws.empty());
    App().OnKeyUp(0x76);
    App().OnKeyUp(0x76); // 2: the first two batches of the scene
    m_Device->Reset();
    m_Test.Turn(20);
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_EQ(m_Device->draws[0].texture, &m_A);
    EXPECT_EQ(m_Device->draws[1].texture, &m_B);
    App().OnKeyUp(0x74); // F5: everything again
    m_Device->Reset();
    m_Test.Turn(20);
    EXPECT_EQ(m_Device->draws.size(), 4u);
}

TEST_F(ApplicationDraw, DeviceResetNotifiesBeforeAndAfter)
{
    DrawFourBatches();
    std::vector<RenderChangeType> changes;
    App().SetRenderChangeHandler([&](RenderChangeType type) {
        changes.push_back(type);
        // After the reset the new fit is already in place.
        if (type == RENDER_CHANGE_AFTER_RESET)
        {
            EXPECT_EQ(App().m_Render.GetRenderMode(), -1);
        }
    });
    m_Test.Turn(20);
    App().m_SystemInfo.FitViewport(Vector(640, 600), App().m_CurrentSize);
    const int applied = m_Device->projections;
    App().m_Render.CreateDevice();
    EXPECT_EQ(changes, (std::vector<RenderChangeType>{RENDER_CHANGE_BEFORE_RESET, RENDER_CHANGE_AFTER_RESET}));
    m_Test.Turn(20);
    EXPECT_EQ(m_Device->projections, applied + 1); // the next batch applies the sprite states again
    // The projection of a 640 x 600 output at scale 0.625: x' = 2 * 0.625 / 640 * x + 1 / 640.
    ASSERT_EQ(m_Device->matrix.size(), 16u);
    EXPECT_FLOAT_EQ(m_Device->matrix[0], 2.0f * 0.625f / 640.0f);
    EXPECT_FLOAT_EQ(m_Device->matrix[5], -2.0f * 0.625f / 600.0f);
    EXPECT_FLOAT_EQ(m_Device->matrix[12], 1.0f / 640.0f);
}

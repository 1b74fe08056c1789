#include "ParticleFixture.h"
#include "platform/RenderDevice.h"
#include "render/BlendMode.h"
#include "render/Render.h"
#include "render/Vertex.h"

#include <memory>
#include <vector>

namespace
{
// A device that keeps what the renderer hands it.
class CRecordingDevice : public TVZ::IRenderDevice
{
public:
    struct SDraw
    {
        int blend;
        std::vector<TVZ::SVertex> vertices;
        int indexCount;
    };

    explicit CRecordingDevice(std::vector<SDraw>& draws) : m_Draws(draws) {}
    bool Create() override { return true; }
    bool IsCreated() const override { return true; }
    void GetOutputSize(int& width, int& height) const override
    {
        width = 1024;
        height = 768;
    }
    void SetProjection(int, int, const float*) override {}
    void Clear(uint32_t) override {}
    void ClearStencil() override {}
    void SetBlendMode(int mode) override { m_Blend = mode; }
    void SetStencilMode(TVZ::EStencilMode) override {}
    void SetTextureWrap(bool) override {}
    void Draw(TVZ::STextureInfo*, const TVZ::SVertex* vertices, int vertexCount, const uint16_t*,
              int indexCount) override
    {
        m_Draws.push_back({m_Blend, std::vector<TVZ::SVertex>(vertices, vertices + vertexCount), indexCount});
    }
    void Present() override {}
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }

private:
    std::vector<SDraw>& m_Draws;
    int m_Blend = -1;
};
} // namespace

TEST_F(ParticleTest, DrawsLivingParticlesWithTheEmittersBlendMode)
{
    std::vector<CRecordingDevice::SDraw> draws;
    TVZ::CRender render;
    render.Init(std::make_unique<CRecordingDevice>(draws));
    TVZ::tarvel::particles::CEmmiterWidget::SetRender(&render);

    Write("add.xml", TVZ::ReplaceString(ParticleFile("count=\"4\"", "", "time=\"1\" max_time=\"1\"", "0"),
                                        "additive=\"false\"", "additive=\"true\"", false));
    ApplyLayout("path=\"add.xml\" x=\"100\" y=\"50\"");
    // Nothing alive: nothing drawn.
    emitter.Draw();
    render.Flush(true);
    EXPECT_TRUE(draws.empty());

    emitter.Shoot(3);
    emitter.Update(0.25f); // t = 0.25: size 6, alpha 255
    render.BeginFrame();
    emitter.Draw();
    render.Flush(true);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].blend, BLEND_ADD);
    ASSERT_EQ(draws[0].vertices.size(), 12u);
    EXPECT_EQ(draws[0].indexCount, 18);
    for (const TVZ::SVertex& v : draws[0].vertices)
    {
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        // Six units wide around the emitter's place (speed 0: the particles stay at the origin).
        EXPECT_NEAR(v.x, 100.0f, 3.6f);
        EXPECT_NEAR(v.y, 50.0f, 3.6f);
    }
    EXPECT_NEAR(draws[0].vertices[1].x - draws[0].vertices[0].x, 6.0f, 1e-4f);

    // Dead particles are not drawn.
    draws.clear();
    emitter.Update(1.0f);
    render.BeginFrame();
    emitter.Draw();
    render.Flush(true);
    EXPECT_TRUE(draws.empty());
    TVZ::tarvel::particles::CEmmiterWidget::SetRender(nullptr);
}

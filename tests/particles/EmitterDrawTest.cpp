/*
 * Checks what an emitter hands to the renderer, using a device that records draws instead of
 * showing them. Particles are shot, aged with Update and drawn, and Flush passes the batch to the
 * device, where its blend mode, colours and corners are read.
 */
#include "ParticleFixture.h"
#include "RecordingRenderDevice.h"
#include "render/BlendMode.h"
#include "render/Render.h"
#include "ui/WidgetServices.h"
#include "render/Vertex.h"

#include <memory>

TEST_F(ParticleTest, DrawsLivingParticlesWithTheEmittersBlendMode)
{
    auto device = std::make_unique<RecordingRenderDevice>();
    // The render takes over the device, so this plain pointer is kept for reading the records and
    // is valid as long as the render lives.
    RecordingRenderDevice* record = device.get();
    TVZ::CRender render;
    render.Init(std::move(device));
    TVZ::tarvel::ui::CWidgetServices::SetRender(&render);

    Write("add.xml", TVZ::ReplaceString(ParticleFile("count=\"4\"", "", "time=\"1\" max_time=\"1\"", "0"),
                                        "additive=\"false\"", "additive=\"true\"", false));
    ApplyLayout("path=\"add.xml\" x=\"100\" y=\"50\"");
    // Nothing alive: nothing drawn.
    emitter.Draw();
    render.Flush(true);
    EXPECT_TRUE(record->draws.empty());

    emitter.Shoot(3);
    emitter.Update(0.25f); // t = 0.25: size 6, alpha 255
    render.BeginFrame();
    emitter.Draw();
    render.Flush(true);
    ASSERT_EQ(record->draws.size(), 1u);
    const RecordedDraw& draw = record->draws[0];
    EXPECT_EQ(draw.blendMode, BLEND_ADD);
    EXPECT_EQ(draw.texture, nullptr);
    ASSERT_EQ(draw.Quads(), 3);
    for (const TVZ::SVertex& v : draw.vertices)
    {
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        // Six units wide around the emitter's place (speed 0: the particles stay at the origin).
        EXPECT_NEAR(v.x, 100.0f, 3.6f);
        EXPECT_NEAR(v.y, 50.0f, 3.6f);
    }
    EXPECT_NEAR(draw.vertices[1].x - draw.vertices[0].x, 6.0f, 1e-4f);

    // Dead particles are not drawn.
    record->Reset();
    // The age is now 1.25 s, beyond the lifetime of 1 s.
    emitter.Update(1.0f);
    render.BeginFrame();
    emitter.Draw();
    render.Flush(true);
    EXPECT_TRUE(record->draws.empty());
    // The render is local to this test, so the shared pointer to it must be cleared before it
    // goes.
    TVZ::tarvel::ui::CWidgetServices::SetRender(nullptr);
}

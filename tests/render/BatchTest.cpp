/*
 * Checks how CRender gathers meshes into batches and what reaches the device. Most tests call
 * BeginFrame, add meshes and call EndFrame, then inspect what RecordingRenderDevice noted down.
 * Neighbouring meshes with the same texture and states share one draw; a change of texture, blend
 * mode, wrap or clip, or a full batch, starts another. The recorded draws and counters run on
 * across frames until Reset(), so tests with several frames either reset the device or compare
 * with an earlier value. The later tests cover running without a device, batch memory and the main
 * mutex.
 */
#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"

#include "core/Color.h"
#include "core/Config.h"
#include "core/MainMutex.h"
#include "core/Transform.h"
#include "render/QuadMesh.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

using namespace TVZ;

namespace
{
class Batches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<RecordingRenderDevice>();
        // The renderer takes ownership of the device in Init(), so the raw pointer for reading the
        // records has to be taken before the move.
        m_Device = device.get();
        m_Render.Init(std::move(device));
        m_Quad.Allocate(4, 6);
        STransform transform;
        m_Quad.BuildSprite(0, 0, 1, 1, transform, Vector(4, 4), 0xFFFFFFFF, nullptr, false, Vector(0, 0));
        for (STextureInfo* t : {&m_A, &m_B})
        {
            // One pixel of four bytes makes these count as real textures; a record left at its
            // defaults is drawn without a texture and would merge with untextured meshes.
            t->width = t->height = 1;
            t->size = Vector(1, 1);
            t->pixels.assign(4, 255);
        }
    }

    void Quads(STextureInfo* texture, int count)
    {
        for (int i = 0; i < count; ++i)
            m_Render.AddMesh(texture, m_Quad);
    }

    RecordingRenderDevice* m_Device = nullptr;
    CRender m_Render;
    CSpriteMesh m_Quad;
    STextureInfo m_A, m_B;
};
} // namespace

TEST_F(Batches, OneTextureOneDrawInterleavedThree)
{
    m_Render.BeginFrame();
    Quads(&m_A, 2);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    EXPECT_EQ(m_Device->draws[0].Quads(), 2);
    EXPECT_EQ(m_Device->draws[0].texture, &m_A);
    EXPECT_EQ(m_Render.GetDrawCalls(), 1);
    EXPECT_EQ(m_Device->presents, 1);

    m_Device->Reset();
    m_Render.BeginFrame();
    // The two A quads are not joined around B: meshes are drawn in the order they were added,
    // since a later one may cover an earlier one.
    Quads(&m_A, 1);
    Quads(&m_B, 1);
    Quads(&m_A, 1);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 3u);
    EXPECT_EQ(m_Device->draws[0].texture, &m_A);
    EXPECT_EQ(m_Device->draws[1].texture, &m_B);
    EXPECT_EQ(m_Device->draws[2].texture, &m_A);
    EXPECT_EQ(m_Render.GetDrawCalls(), 3);
}

// The device draws a frame while the program goes on: it is shown once drawn, at the latest
// before the next frame is drawn into the same buffer.
TEST_F(Batches, AFrameIsShownOnceDrawnAndBeforeTheNextBegins)
{
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    // Makes the device report that it is still busy. EndFrame hands the frame over without
    // waiting, which is why presents goes up while shown does not.
    m_Device->drawn = false;
    m_Render.EndFrame();
    EXPECT_EQ(m_Device->presents, 1);
    EXPECT_EQ(m_Device->shown, 0);
    EXPECT_TRUE(m_Render.HasPendingFrame());
    EXPECT_FALSE(m_Render.CompleteFrame(false)); // not drawn yet: not waited for
    EXPECT_EQ(m_Device->shown, 0);
    m_Device->drawn = true;
    EXPECT_TRUE(m_Render.CompleteFrame(false));
    EXPECT_EQ(m_Device->shown, 1);
    EXPECT_TRUE(m_Render.CompleteFrame(false)); // nothing waits: nothing more is shown
    EXPECT_EQ(m_Device->shown, 1);

    // The next frame waits for the one before and shows it before clearing.
    m_Render.EndFrame();
    m_Device->drawn = false;
    const int clears = m_Device->clears;
    // The device is still busy, so BeginFrame has to wait here. shownAfterClears equals the old
    // clear count, which proves that the waiting frame was shown before its buffer was cleared for
    // the new one.
    m_Render.BeginFrame();
    EXPECT_EQ(m_Device->shown, 2);
    EXPECT_EQ(m_Device->shownAfterClears, clears);
    EXPECT_EQ(m_Device->clears, clears + 1);
    EXPECT_FALSE(m_Render.HasPendingFrame());
}

TEST_F(Batches, IndicesAreRebasedInOrder)
{
    m_Render.BeginFrame();
    Quads(&m_A, 3);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    // A quad's own indices are 0, 1, 2, 3, 2, 1; quad n gets 4 * n added. The third starts at 8
    // and gives 8, 9, 10, 11, 10, 9.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(m_Device->draws[0].indices, expected);
    EXPECT_EQ(m_Device->draws[0].vertices.size(), 12u);
    EXPECT_EQ(m_Device->draws[0].vertices[5].x, m_Quad.GetVertices()[1].x);
}

TEST_F(Batches, UntexturedAndEmptyRecordsShareTheNoTextureBatch)
{
    STextureInfo empty;
    m_Render.BeginFrame();
    Quads(nullptr, 1);
    Quads(&empty, 1);
    Quads(&m_A, 1);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_EQ(m_Device->draws[0].texture, nullptr);
    EXPECT_EQ(m_Device->draws[0].Quads(), 2);
    EXPECT_EQ(m_Device->draws[1].texture, &m_A);
}

// The index limit is reached first by quads: 9,999 fill a batch, the next starts a new one.
TEST_F(Batches, IndexLimitSplitsBeforeSixtyThousand)
{
    // 9,999 quads use 59,994 indices; one more would reach 60,000, and a batch has to stay below
    // that. So 20,000 quads split into 9,999 + 9,999 + 2.
    struct Case
    {
        int quads;
        std::vector<int> batches;
    } cases[] = {{9999, {9999}}, {10000, {9999, 1}}, {20000, {9999, 9999, 2}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quads);
        m_Device->Reset();
        m_Render.BeginFrame();
        Quads(&m_A, c.quads);
        m_Render.EndFrame();
        ASSERT_EQ(m_Device->draws.size(), c.batches.size());
        for (size_t i = 0; i < c.batches.size(); ++i)
        {
            EXPECT_EQ(m_Device->draws[i].Quads(), c.batches[i]);
            EXPECT_LT(m_Device->draws[i].vertices.size(), 60000u);
            EXPECT_LT(m_Device->draws[i].indices.size(), 60000u);
        }
    }
}

TEST_F(Batches, VertexLimitSplitsMeshesWithManyVertices)
{
    // Six vertices and three indices each: the vertex limit comes first, after 9,999 meshes.
    CSpriteMesh wide;
    wide.Allocate(6, 3);
    wide.GetIndices()[1] = 4;
    wide.GetIndices()[2] = 5;
    m_Render.BeginFrame();
    for (int i = 0; i < 10001; ++i)
        m_Render.AddMesh(&m_A, wide);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    // 9,999 * 6 = 59,994 vertices, while the indices are at 29,997. The two meshes left over give
    // 12 vertices, and the second one's indices 0, 4, 5 become 6, 10, 11.
    EXPECT_EQ(m_Device->draws[0].vertices.size(), 59994u);
    EXPECT_EQ(m_Device->draws[1].vertices.size(), 12u);
    EXPECT_EQ(m_Device->draws[1].indices, (std::vector<uint16_t>{0, 4, 5, 6, 10, 11}));
}

TEST_F(Batches, MeshesBeyondTheLimitAreRefused)
{
    CSpriteMesh huge;
    // 60,000 vertices do not fit even into an empty batch, so splitting cannot help and the mesh
    // is dropped. It is added twice to show that the message is not repeated within the frame.
    huge.Allocate(60000, 6);
    CSpriteMesh broken; // indices beyond its vertices
    broken.Allocate(3, 3);
    broken.GetIndices()[0] = 7;
    broken.GetIndices()[1] = 65535;
    CSpriteMesh empty;
    ConsoleCapture console;
    m_Render.BeginFrame();
    m_Render.AddMesh(&m_A, huge);
    m_Render.AddMesh(&m_A, huge);
    m_Render.AddMesh(&m_A, empty);
    m_Render.AddMesh(&m_A, broken);
    m_Render.EndFrame();
    EXPECT_EQ(console.Lines().size(), 1u); // one line per frame
    EXPECT_TRUE(console.HasErrors());
    ASSERT_EQ(m_Device->draws.size(), 1u);
    // The single draw comes from the broken mesh. The test does not say what its indices 7 and
    // 65535 become, but they must point at vertices of the batch, or the device would read beyond
    // them.
    for (uint16_t index : m_Device->draws[0].indices)
        EXPECT_LT(index, m_Device->draws[0].vertices.size());
}

TEST_F(Batches, BlendModeChangesFlushOnlyWhenTheyChange)
{
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    m_Render.SetBlendMode(BLEND_NORMAL);
    Quads(&m_A, 1);
    m_Render.SetBlendMode(BLEND_ADD);
    Quads(&m_A, 1);
    // BLEND_SCREEN is replaced before a mesh is added, so it leaves no empty draw. Setting
    // BLEND_NORMAL again at the start does not split the first two quads either.
    m_Render.SetBlendMode(BLEND_SCREEN);
    m_Render.SetBlendMode(BLEND_MOD);
    Quads(&m_A, 1);
    m_Render.SetBlendMode(BLEND_NORMAL);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 3u);
    EXPECT_EQ(m_Device->draws[0].Quads(), 2);
    EXPECT_EQ(m_Device->draws[0].blendMode, BLEND_NORMAL);
    EXPECT_EQ(m_Device->draws[1].blendMode, BLEND_ADD);
    EXPECT_EQ(m_Device->draws[2].blendMode, BLEND_MOD);
    EXPECT_EQ(m_Render.GetBlendMode(), BLEND_NORMAL);
}

TEST_F(Batches, LinesAreQuadsAcrossTheirDirection)
{
    // The thickness is applied to both sides of the line, so 2 gives an extent from -2 to 2. The
    // last two rows run backwards and must cover the same kind of area.
    struct Case
    {
        Vector from, to;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {{0, 0}, {10, 0}, 0, 10, -2, 2},
        {{0, 0}, {0, 10}, -2, 2, 0, 10},
        {{10, 5}, {0, 5}, 0, 10, 3, 7},
        {{0, 10}, {0, 0}, -2, 2, 0, 10},
    };
    for (const Case& c : cases)
    {
        m_Device->Reset();
        m_Render.BeginFrame();
        // Set to show that DrawLine uses normal blending whatever mode was active before.
        m_Render.SetBlendMode(BLEND_ADD);
        m_Render.DrawLine(c.from, c.to, 2.0f, Color(255, 10, 20, 30));
        m_Render.EndFrame();
        ASSERT_EQ(m_Device->draws.size(), 1u);
        const RecordedDraw& line = m_Device->draws[0];
        EXPECT_EQ(line.texture, nullptr);
        EXPECT_EQ(line.blendMode, BLEND_NORMAL);
        ASSERT_EQ(line.vertices.size(), 4u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const SVertex& v : line.vertices)
        {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            EXPECT_EQ(v.color, 0xFF0A141Eu);
        }
        EXPECT_FLOAT_EQ(minX, c.minX);
        EXPECT_FLOAT_EQ(maxX, c.maxX);
        EXPECT_FLOAT_EQ(minY, c.minY);
        EXPECT_FLOAT_EQ(maxY, c.maxY);
    }
}

TEST_F(Batches, DiagonalLineIsTwiceTheThicknessWide)
{
    m_Render.BeginFrame();
    m_Render.DrawLine(Vector(0, 0), Vector(30, 40), 3.0f, Color());
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    const std::vector<SVertex>& v = m_Device->draws[0].vertices;
    // The first two vertices span the line's width: 2 * 3 = 6. The dot product with the direction
    // (30, 40) is 0 when that edge stands at a right angle to the line.
    EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 6.0f, 1e-4);
    EXPECT_NEAR((v[1].x - v[0].x) * 30 + (v[1].y - v[0].y) * 40, 0.0f, 1e-3); // across the line
}

// The mask is not drawn: it becomes the clip of the batches after Apply, and End removes it.
TEST_F(Batches, ClipMaskStatesPerBatch)
{
    CQuadMesh view;
    STransform origin;
    m_Render.BeginFrame();
    m_Render.BeginClipMask();
    view.Draw(m_Render, &m_A, origin, 512, 384);
    m_Render.ApplyClipMask();
    Quads(&m_A, 2);
    m_Render.EndClipMask();
    Quads(&m_A, 1);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_EQ(m_Render.GetDrawCalls(), 2);
    EXPECT_EQ(m_Device->draws[0].Quads(), 2);
    // The view quad: untransformed, around the origin, at the size given; on a 1024 x 768
    // output its edges lie on the centres of the pixels 256 and 768 across, 192 and 576 down.
    const SClipState& inside = m_Device->draws[0].clip;
    EXPECT_TRUE(inside.scissor);
    // An upright rectangle can be expressed by the scissor alone, so no mask is counted. The
    // mask's own quad does not appear in the draw calls either.
    EXPECT_EQ(inside.maskCount, 0);
    EXPECT_EQ(inside.left, 256);
    EXPECT_EQ(inside.right, 768);
    EXPECT_EQ(inside.top, 192);
    EXPECT_EQ(inside.bottom, 576);
    EXPECT_TRUE(m_Device->draws[1].clip.IsOff());
}

// A mask over the whole output (the window's aspect is the design's) sets no clip at all.
TEST_F(Batches, MaskOverTheWholeOutputIsNoClip)
{
    CQuadMesh view;
    // The first width fits the output exactly, the second reaches beyond it on both sides; neither
    // can hide a pixel.
    for (float width : {1024.0f, 1100.0f})
    {
        m_Device->Reset();
        m_Render.BeginFrame();
        m_Render.BeginClipMask();
        view.Draw(m_Render, &m_A, STransform(), width, 768);
        m_Render.ApplyClipMask();
        Quads(&m_A, 1);
        m_Render.EndClipMask();
        m_Render.EndFrame();
        ASSERT_EQ(m_Device->draws.size(), 1u);
        EXPECT_TRUE(m_Device->draws[0].clip.IsOff()) << width;
        EXPECT_EQ(m_Device->clipChanges, 0) << width;
    }
}

TEST_F(Batches, StatesAreAppliedAgainAfterADeviceReset)
{
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    m_Render.EndFrame();
    const int applied = m_Device->projections;
    EXPECT_EQ(m_Render.GetRenderMode(), 0);
    m_Render.CreateDevice();
    // -1 means that no mode is in force. Without this the renderer would take the states of the
    // old device as still set and leave the projection out of the next batch.
    EXPECT_EQ(m_Render.GetRenderMode(), -1);
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    m_Render.EndFrame();
    EXPECT_EQ(m_Device->projections, applied + 1);
    EXPECT_EQ(m_Render.GetRenderMode(), 0);
}

TEST_F(Batches, FrameCountsStartAgainEachFrame)
{
    m_Render.BeginFrame();
    Quads(&m_A, 3);
    m_Render.EndFrame();
    EXPECT_EQ(m_Render.GetFrameTriangles(), 6);
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    m_Render.EndFrame();
    // Two triangles per quad: 2 for this frame, not 6 + 2 = 8. The device's clear count, in
    // contrast, runs on over both frames.
    EXPECT_EQ(m_Render.GetFrameTriangles(), 2);
    EXPECT_EQ(m_Render.GetDrawCalls(), 1);
    EXPECT_EQ(m_Device->clears, 2);
    EXPECT_EQ(m_Device->clearColor, 0xFF000000u);
}

TEST_F(Batches, TextureWrapFlushesAndIsRecorded)
{
    m_Render.BeginFrame();
    Quads(&m_A, 1);
    m_Render.SetTextureWrap(true);
    // Setting the same value again must not close a batch; the changes to true and back to false
    // do.
    m_Render.SetTextureWrap(true);
    Quads(&m_A, 1);
    m_Render.SetTextureWrap(false);
    m_Render.EndFrame();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_FALSE(m_Device->draws[0].wrap);
    EXPECT_TRUE(m_Device->draws[1].wrap);
}

TEST(RenderWithoutDevice, DrawsNothingAndSaysSo)
{
    ConsoleCapture console;
    CRender render;
    render.Init(nullptr);
    EXPECT_TRUE(console.Contains("ERROR: Cannot create any type of device!"));
    CSpriteMesh quad;
    quad.Allocate(4, 6);
    render.BeginFrame();
    // Batching goes on without a device: 20,000 quads make 9,999 + 9,999 + 2, and the line, also
    // untextured, joins the third batch. Hence 3 draw calls although nothing is drawn.
    for (int i = 0; i < 20000; ++i)
        render.AddMesh(nullptr, quad);
    render.DrawLine(Vector(0, 0), Vector(5, 5), 1, Color());
    render.BeginClipMask();
    render.EndClipMask();
    render.EndFrame();
    EXPECT_EQ(render.GetDrawCalls(), 3);
    uint8_t pixel[3];
    EXPECT_FALSE(render.ReadPixels(0, 0, 1, 1, pixel));
}

// Batches are written straight into the device's memory: each piece handed out is drawn or
// given back exactly once, also for skipped batches, empty ones and at the end of a frame; a
// device that gives none gets the same batches from the renderer's own memory.
TEST(BatchMemory, EveryPieceIsDrawnOrGivenBack)
{
    for (bool give : {true, false})
    {
        SCOPED_TRACE(give ? "device memory" : "renderer memory");
        CConfig config;
        config.SetBool("cheats", true);
        int limit = -1;
        auto device = std::make_unique<RecordingRenderDevice>();
        RecordingRenderDevice* record = device.get();
        record->giveMemory = give;
        CRender render;
        render.SetConfig(&config);
        // The limit is captured by reference, so changing the variable between frames is enough.
        // It needs the cheats setting from above to have an effect.
        render.SetDebugDrawLimitSource([&] { return limit; });
        render.Init(std::move(device));
        STextureInfo a, b;
        for (STextureInfo* t : {&a, &b})
        {
            t->width = t->height = 1;
            t->pixels.assign(4, 255);
        }
        CSpriteMesh quad;
        quad.Allocate(4, 6);
        quad.BuildSprite(0, 0, 1, 1, STransform(), Vector(4, 4), 0xFF102030, nullptr, false, Vector(0, 0));

        for (int frame = 0; frame < 3; ++frame)
        {
            limit = frame == 1 ? 1 : -1; // the second frame skips all but its first batch
            render.BeginFrame();
            render.AddMesh(&a, quad);
            render.AddMesh(&b, quad);
            // The texture change has already drawn the first batch, so this draws the second. The
            // next call has no meshes, and memory obtained for it would have to be given back. The
            // 10,001 quads then add batches of 9,999 and 2.
            render.Flush(true); // a read-back in the middle of the frame
            render.Flush(true); // nothing to draw
            for (int i = 0; i < 10001; ++i) // a full batch and one more quad
                render.AddMesh(&a, quad);
            render.EndFrame();
            EXPECT_FALSE(record->memoryOut);
        }
        EXPECT_EQ(record->misuses, 0);
        // Skipped and empty batches end up in released, the others in drawnFromMemory; a
        // difference means a piece was lost or returned twice.
        EXPECT_EQ(record->acquired, record->drawnFromMemory + record->released);
        EXPECT_EQ(record->drawnFromMemory > 0, give);
        // Frames 0 and 2 draw all four batches, frame 1 only its first.
        ASSERT_EQ(record->draws.size(), 9u);
        // 4 + 1 + 4 = 9 draws, so the last frame holds 5 to 8 and its full batch is number 7.
        // Vertex 4 and index 6 belong to the second quad, which shows that writing went on
        // correctly after the split.
        const RecordedDraw& last = record->draws.back();
        ASSERT_EQ(last.Quads(), 2);
        EXPECT_EQ(last.vertices[4].color, 0xFF102030u);
        EXPECT_EQ(last.indices[6], 4);
        EXPECT_EQ(record->draws[7].Quads(), 9999);
    }
}

// No other thread takes the main mutex from a batch's first mesh until the batch is drawn.
TEST_F(Batches, MainMutexIsHeldWhileMeshesAreAppended)
{
    // The attempt has to come from another thread, since the test's own thread may already hold
    // the mutex. A successful lock is released at once so that the probe does not block the
    // renderer.
    auto otherThreadGetsIt = [] {
        bool got = false;
        std::thread other([&] {
            got = g_MainMutex.try_lock();
            if (got)
                g_MainMutex.unlock();
        });
        other.join();
        return got;
    };
    m_Render.BeginFrame();
    EXPECT_TRUE(otherThreadGetsIt());
    Quads(&m_A, 2);
    EXPECT_FALSE(otherThreadGetsIt());
    Quads(&m_B, 1); // a texture change draws the first batch inside the append
    EXPECT_FALSE(otherThreadGetsIt());
    m_Render.Flush(true);
    EXPECT_TRUE(otherThreadGetsIt());
    Quads(&m_A, 1);
    EXPECT_FALSE(otherThreadGetsIt());
    m_Render.EndFrame();
    EXPECT_TRUE(otherThreadGetsIt());
    // The first two A quads, the B quad and the last A quad: the explicit Flush keeps the later A
    // batch separate.
    EXPECT_EQ(m_Device->draws.size(), 3u);
}

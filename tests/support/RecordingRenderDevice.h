#pragma once

#include "platform/RenderDevice.h"
#include "render/Vertex.h"

#include <cstdint>
#include <vector>

namespace TVZ
{
struct STextureInfo;
}

// One draw call as the renderer issued it: the batch's texture (null for untextured), the states
// in force and copies of its vertices and indices.
struct RecordedDraw
{
    TVZ::STextureInfo* texture = nullptr;
    int blendMode = 3;
    TVZ::SClipState clip;
    bool wrap = false;
    bool opaqueWhite = false;
    bool opaqueColors = false;
    bool pixelExact = false;
    int pixels = 0;
    std::vector<TVZ::SVertex> vertices;
    std::vector<uint16_t> indices;

    int Quads() const { return static_cast<int>(indices.size() / 6); }
};

// A render device that draws nothing and records everything, for tests without a GL context:
//   auto device = std::make_unique<RecordingRenderDevice>();
//   RecordingRenderDevice* record = device.get();
//   render.Init(std::move(device));      // then draw, and read record->draws
class RecordingRenderDevice : public TVZ::IRenderDevice
{
public:
    explicit RecordingRenderDevice(int width = 1024, int height = 768) : m_Width(width), m_Height(height) {}

    std::vector<RecordedDraw> draws;
    int clears = 0;
    int clipChanges = 0; // calls that changed the clip
    int presents = 0; // frames handed over
    int projections = 0; // sprite states applied
    uint32_t clearColor = 0;
    std::vector<float> matrix;

    // Forgets what was recorded.
    void Reset();

    bool Create() override { return true; }
    bool IsCreated() const override { return true; }
    void GetOutputSize(int& width, int& height) const override;
    void SetProjection(int width, int height, const float* m) override;
    void Clear(uint32_t color) override;
    void SetBlendMode(int mode) override;
    void SetClip(const TVZ::SClipState& clip) override;
    void SetTextureWrap(bool wrap) override { m_Wrap = wrap; }
    bool AcquireBatch(int vertexCount, int indexCount, TVZ::SVertex*& vertices, uint16_t*& indices) override;
    void ReleaseBatch() override;
    void Draw(const TVZ::SDrawBatch& batch) override;

    // Batch memory handed out: each piece is drawn or given back once, and only while it is out.
    bool giveMemory = true;
    int acquired = 0;
    int released = 0;
    int drawnFromMemory = 0;
    bool memoryOut = false;
    int misuses = 0; // drawn or given back when not out, acquired while out, or drawn from elsewhere while out
    void Present() override { ++presents; }
    bool IsDrawn() override { return drawn; }
    void Finish() override { drawn = true; }
    void ShowFrame() override
    {
        ++shown;
        shownAfterClears = clears;
    }
    bool drawn = true;        // what IsDrawn answers until the next Finish
    int shown = 0;            // frames swapped in
    int shownAfterClears = 0; // clears before the last one was
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }

private:
    int m_Width;
    int m_Height;
    int m_Blend = 3;
    TVZ::SClipState m_Clip;
    std::vector<TVZ::SVertex> m_VertexMemory;
    std::vector<uint16_t> m_IndexMemory;
    bool m_Wrap = false;
};

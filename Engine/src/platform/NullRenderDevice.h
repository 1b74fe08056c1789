#pragma once

#include "platform/RenderDevice.h"

namespace TVZ
{
// A render device without a window: it takes every call and draws nothing (no batch memory is
// handed out, so the renderer writes no vertices). For tools that run the game unseen and for
// timing the engine's own work.
class CNullRenderDevice : public IRenderDevice
{
public:
    bool Create() override { return true; }
    bool IsCreated() const override { return true; }
    void GetOutputSize(int& width, int& height) const override
    {
        width = 1366;
        height = 768;
    }
    void SetProjection(int, int, const float*) override {}
    void Clear(uint32_t) override {}
    void SetBlendMode(int) override {}
    void SetClip(const SClipState&) override {}
    void SetTextureWrap(bool) override {}
    bool AcquireBatch(int, int, SVertex*&, uint16_t*&) override { return false; }
    void ReleaseBatch() override {}
    void Draw(const SDrawBatch&) override {}
    void Present() override {}
    bool IsDrawn() override { return true; }
    void Finish() override {}
    void ShowFrame() override {}
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }
};
} // namespace TVZ

#pragma once

#include "core/TextureResource.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace TVZ
{
struct STextureInfo;

// mask[x - x1][y - y1]: whether the texture's pixel (x, y) is not fully transparent.
using THitMask = std::vector<std::vector<bool>>;

// Turns the bytes of image files into texture records, and keeps the placeholder shown for
// missing images. Decoding runs on any thread; the device textures are made on the main thread
// when a record is first drawn.
class ITextureManager
{
public:
    virtual bool LoadTexture(CTextureResource& resource) = 0;
    virtual void CreateDefaultTexture() = 0;
    virtual void ReleaseTexture(STextureInfo* texture) = 0;
    virtual THitMask CreateHitMask(const STextureInfo* texture, float x1, float y1, float x2, float y2) = 0;
    virtual void PreloadTexture(const std::string& path) = 0;

protected:
    ~ITextureManager() = default;
};

// Also the texture resources' loader (CTextureResource::SetLoader).
class CTextureManager : public ITextureManager, public ITextureLoader
{
public:
    CTextureManager();

    // Decodes the resource's bytes into its texture record, width and height, and frees the bytes;
    // false (with "Failed to load texture from memory!") when the image cannot be read.
    bool LoadTexture(CTextureResource& resource) override;
    // The 32 x 32 placeholder: columns 12 to 20 red, the rest yellow above and blue below.
    void CreateDefaultTexture() override;
    // Gives back the record's device texture and pixels; the record draws untextured afterwards.
    void ReleaseTexture(STextureInfo* texture) override;
    THitMask CreateHitMask(const STextureInfo* texture, float x1, float y1, float x2, float y2) override;
    void PreloadTexture(const std::string& path) override;

    // Deletes a record that LoadTexture made.
    void DestroyTexture(STextureInfo* texture) override;
    // The placeholder's record, made at the first need.
    STextureInfo* GetPlaceholder() override;

    // A new record from image bytes; the path's extension picks the PNG reader first.
    // Null (with the message) when the image cannot be read.
    static STextureInfo* DecodeTexture(const std::string& path, const uint8_t* data, size_t size);

    // The placeholder's record (null before CreateDefaultTexture).
    STextureInfo* GetDefaultTexture() const { return m_DefaultTexture; }

private:
    STextureInfo* m_DefaultTexture = nullptr;
    std::recursive_mutex m_DefaultMutex; // the placeholder may be asked for from the loading thread
    std::mutex m_Mutex;                  // never locked
};

// The hit mask of a record's rectangle; the image widget's form of CreateHitMask.
THitMask CreateTextureHitMask(const STextureInfo* texture, float x1, float y1, float x2, float y2);

// Gives back the record's device texture and pixels and clears it.
void ReleaseTextureRecord(STextureInfo* texture);
} // namespace TVZ

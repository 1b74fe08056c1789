#pragma once

#include "core/Resource.h"

namespace TVZ
{
struct STextureInfo;
class CTextureResource;

// The texture manager's side of texture resources; the render layer installs one with
// CTextureResource::SetLoader. Without one, texture resources keep the file's bytes.
class ITextureLoader
{
public:
    virtual ~ITextureLoader() = default;
    // Decodes the resource's bytes: sets its texture record and size and frees the bytes; false
    // (with the loader's own message) when the image cannot be decoded.
    virtual bool LoadTexture(CTextureResource& resource) = 0;
    // Frees a record that LoadTexture made (never the placeholder's).
    virtual void DestroyTexture(STextureInfo* record) = 0;
    // The shared 32 × 32 placeholder record shown for missing images.
    virtual STextureInfo* GetPlaceholder() = 0;
};

// An image file ("png", "jpg", "bmp", "dds") and its texture record.
class CTextureResource : public IResource
{
public:
    static constexpr int kPlaceholderSize = 32;

    CTextureResource() = default;
    ~CTextureResource() override;

    // Reads the bytes and hands them to the loader; a missing file takes the placeholder's
    // record and size 32 × 32 and gives false.
    bool Load(IFileSystem* files, const std::string& path) override;

    // The process-wide placeholder resource (not cached, never deleted).
    static CTextureResource* GetDefault();

    static void SetLoader(ITextureLoader* loader);
    static ITextureLoader* GetLoader();

    STextureInfo* GetTexture() const { return m_Texture; }
    // Attaches a record made by the loader (the resource owns it from now on).
    void SetTexture(STextureInfo* record) { m_Texture = record; }
    bool IsPlaceholder() const { return m_UsesPlaceholder; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

private:
    void TakePlaceholder();

    STextureInfo* m_Texture = nullptr;
    bool m_UsesPlaceholder = false;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace TVZ

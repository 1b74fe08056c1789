/*
 * Decodes image bytes into heap-allocated texture records, hands them to texture resources and
 * derives hit masks from their alpha bytes. LoadTexture passes the record on and frees the source
 * bytes only after DecodeTexture succeeded. One placeholder record is built on demand and is
 * exempt from DestroyTexture. Releasing a record empties it but leaves the object allocated, while
 * destroying deletes it.
 */
#include "render/TextureManager.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "platform/RenderDevice.h"
#include "render/ImageDecoder.h"
#include "render/PngImage.h"
#include "render/TextureInfo.h"

#include <cmath>
#include <limits>

namespace TVZ
{
namespace
{
// Largest hit mask built, in entries; bigger rectangles come from broken data.
constexpr double MAX_MASK_ENTRIES = 64.0 * 1024 * 1024;

// Takes the pixel buffer over without copying it; the caller owns the returned record.
STextureInfo* MakeRecord(SDecodedImage&& image)
{
    STextureInfo* texture = new STextureInfo();
    texture->width = image.width;
    texture->height = image.height;
    texture->size = Vector(static_cast<float>(image.width), static_cast<float>(image.height));
    texture->pixels = std::move(image.pixels);
    texture->Touch();
    return texture;
}

int TruncateToInt(float value)
{
    // Written as a negated test so that NaN, which fails both comparisons, gives 0 too; converting
    // it or a value out of range to int is undefined. Otherwise the fraction is dropped: 3.9 gives
    // 3.
    if (!(value > -1e9f && value < 1e9f))
        return 0;
    return static_cast<int>(value);
}
} // namespace

CTextureManager::CTextureManager() = default;

bool CTextureManager::LoadTexture(CTextureResource& resource)
{
    STextureInfo* texture = DecodeTexture(resource.GetPath(), resource.GetData(), resource.GetSize());
    if (texture == nullptr)
        return false;
    resource.SetSize(texture->width, texture->height);
    resource.SetTexture(texture);
    resource.FreeData();
    return true;
}

void CTextureManager::DestroyTexture(STextureInfo* texture)
{
    // The placeholder is shared by everyone who asked for it, and deleting it would leave
    // m_DefaultTexture dangling.
    if (texture != nullptr && texture != m_DefaultTexture)
        delete texture;
}

STextureInfo* CTextureManager::GetPlaceholder()
{
    CreateDefaultTexture();
    return m_DefaultTexture;
}

STextureInfo* CTextureManager::DecodeTexture(const std::string& path, const uint8_t* data, size_t size)
{
    SDecodedImage image;
    bool decoded = false;
    if (GetExtension(path) == "png")
    {
        SPngImage png = DecodePng(data, size);
        // A failed read or colour type 2 (PNG truecolour without an alpha channel) leaves decoded
        // false, so the general decoder below gets the same bytes, as it does for other
        // extensions.
        if (!png.failed && png.colorType != 2)
        {
            image.width = static_cast<int>(png.width);
            image.height = static_cast<int>(png.height);
            image.pixels = std::move(png.pixels);
            decoded = true;
        }
    }
    if (!decoded)
        decoded = CImageDecoder::Decode(data, size, image);
    if (!decoded)
    {
        PrintNote("Failed to load texture from memory!");
        return nullptr;
    }
    return MakeRecord(std::move(image));
}

void CTextureManager::CreateDefaultTexture()
{
    // Held across both the check and the assignment, so two threads asking at once cannot each
    // build a record.
    std::lock_guard<std::recursive_mutex> lock(m_DefaultMutex);
    if (m_DefaultTexture != nullptr)
        return;
    SDecodedImage image;
    image.width = 32;
    image.height = 32;
    image.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            uint8_t* p = image.pixels.data() + (y * 32 + x) * 4;
            uint32_t argb = y < 16 ? 0xFFFFFF00u : 0xFF0000FFu;
            if (x >= 12 && x <= 20)
                argb = 0xFFFF0000u;
            // Lowest byte first gives the blue, green, red, alpha order of the records: yellow,
            // 0xFFFFFF00, is stored as 00 FF FF FF.
            p[0] = argb & 0xFF;
            p[1] = (argb >> 8) & 0xFF;
            p[2] = (argb >> 16) & 0xFF;
            p[3] = argb >> 24;
        }
    m_DefaultTexture = MakeRecord(std::move(image));
}

void CTextureManager::ReleaseTexture(STextureInfo* texture)
{
    if (texture == nullptr)
        return;
    ReleaseDeviceTexture(*texture);
    // clear alone would keep the capacity, so shrink_to_fit asks for the memory back. With the
    // dimensions at 0 HasTexture turns false, while the nominal size stays as it was.
    texture->pixels.clear();
    texture->pixels.shrink_to_fit();
    texture->width = 0;
    texture->height = 0;
}

THitMask CTextureManager::CreateHitMask(const STextureInfo* texture, float x1, float y1, float x2, float y2)
{
    return CreateTextureHitMask(texture, x1, y1, x2, y2);
}

void CTextureManager::PreloadTexture(const std::string&)
{
}

THitMask CreateTextureHitMask(const STextureInfo* texture, float x1, float y1, float x2, float y2)
{
    const int left = TruncateToInt(x1);
    const int top = TruncateToInt(y1);
    const int right = TruncateToInt(x2);
    const int bottom = TruncateToInt(y2);
    // The mask counts both end coordinates, but the loops below stop before right and bottom: x1 =
    // 0 and x2 = 32 give 33 columns, of which the last stays false.
    const long long columns = static_cast<long long>(right) - left + 1;
    const long long rows = static_cast<long long>(bottom) - top + 1;
    if (columns <= 0 || rows <= 0 || static_cast<double>(columns) * rows > MAX_MASK_ENTRIES)
    {
        PrintError("Hit mask of %lld x %lld entries refused", columns, rows);
        return THitMask();
    }
    THitMask mask(static_cast<size_t>(columns), std::vector<bool>(static_cast<size_t>(rows), false));
    // Without pixels the mask still has the requested dimensions, all false, unlike the empty mask
    // of a refused rectangle.
    if (texture == nullptr || !texture->HasTexture())
        return mask;
    for (int y = top; y < bottom; ++y)
    {
        if (y < 0 || y >= texture->height)
            continue;
        for (int x = left; x < right; ++x)
        {
            if (x < 0 || x >= texture->width)
                continue;
            // Alpha is the fourth byte of a pixel: (2, 1) in an image 4 wide is at (1 * 4 + 2) * 4
            // + 3 = 27. The cast to size_t comes first so that the product is not computed in int.
            const uint8_t alpha = texture->pixels[(static_cast<size_t>(y) * texture->width + x) * 4 + 3];
            mask[x - left][y - top] = alpha != 0;
        }
    }
    return mask;
}

// Needs no manager and empties the record by the same steps as CTextureManager::ReleaseTexture.
void ReleaseTextureRecord(STextureInfo* texture)
{
    if (texture == nullptr)
        return;
    ReleaseDeviceTexture(*texture);
    texture->pixels.clear();
    texture->pixels.shrink_to_fit();
    texture->width = 0;
    texture->height = 0;
}
} // namespace TVZ

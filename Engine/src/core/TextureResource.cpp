/*
 * Connects image resources to whichever texture loader is installed. Load reads the bytes through
 * IResource and passes the resource to the loader, or takes the placeholder when reading fails.
 * The loader is a process-wide atomic pointer, not owned here and read afresh by each operation.
 */
#include "core/TextureResource.h"

#include <atomic>
#include <mutex>

namespace TVZ
{
namespace
{
std::atomic<ITextureLoader*> g_Loader{nullptr};
}

CTextureResource::~CTextureResource()
{
    ITextureLoader* loader = g_Loader.load();
    // The placeholder record is shared, so it must not be destroyed here; the pointer is compared
    // too because SetTexture leaves the flag alone.
    if (m_Texture && !m_UsesPlaceholder && loader && m_Texture != loader->GetPlaceholder())
        loader->DestroyTexture(m_Texture);
}

bool CTextureResource::Load(IFileSystem* files, const std::string& path)
{
    if (!IResource::Load(files, path))
    {
        TakePlaceholder();
        return false;
    }
    if (ITextureLoader* loader = g_Loader.load())
        return loader->LoadTexture(*this);
    // Without a loader, success only means that the bytes were read.
    return true;
}

void CTextureResource::TakePlaceholder()
{
    ITextureLoader* loader = g_Loader.load();
    m_Texture = loader ? loader->GetPlaceholder() : nullptr;
    m_UsesPlaceholder = true;
    m_Width = kPlaceholderSize;
    m_Height = kPlaceholderSize;
}

CTextureResource* CTextureResource::GetDefault()
{
    static std::mutex mutex;
    static CTextureResource* placeholder = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (!placeholder)
        placeholder = new CTextureResource();
    // The record belongs to the loader installed now: loaders come and go (tests), and a record
    // kept from an earlier one would outlive it.
    placeholder->TakePlaceholder();
    return placeholder;
}

void CTextureResource::SetLoader(ITextureLoader* loader)
{
    g_Loader.store(loader);
}

ITextureLoader* CTextureResource::GetLoader()
{
    return g_Loader.load();
}
} // namespace TVZ

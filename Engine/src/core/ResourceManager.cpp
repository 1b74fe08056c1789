/*
 * Hands out resources shared by path: the first request builds the class that fits the extension
 * and loads it, later ones raise a count. The typed getters go through GetResource, so they take a
 * count too and need a matching ReleaseResource. Releasing only lowers the count; the memory goes
 * in UnloadUnused or the destructor. One recursive mutex guards the map and the counts, while the
 * default cache pointer is a separate atomic.
 */
#include "core/ResourceManager.h"

#include "core/Console.h"
#include "core/NumberText.h"
#include "core/OGGResource.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace TVZ
{
namespace
{
std::atomic<CResourceManager*> g_DefaultCache{nullptr};

std::unique_ptr<IResource> CreateResource(EResourceFileType type)
{
    switch (type)
    {
    case RESOURCE_TEXTURE: return std::make_unique<CTextureResource>();
    case RESOURCE_OGG: return std::make_unique<COGGResource>();
    case RESOURCE_XML: return std::make_unique<CXMLResource>();
    default: return nullptr;
    }
}
} // namespace

CResourceManager::~CResourceManager()
{
    // A failed exchange overwrites its first argument, hence this local copy. The default is
    // cleared only if it still names this cache, so another cache set since then stays.
    CResourceManager* self = this;
    g_DefaultCache.compare_exchange_strong(self, nullptr);
    for (auto& entry : m_Resources)
        delete entry.second;
    for (IResource* resource : m_Forgotten)
        delete resource;
}

size_t CResourceManager::ForgetAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const size_t count = m_Resources.size();
    // Ownership moves to m_Forgotten, where UnloadUnused doesn't look, so pointers that users hold
    // stay valid. ReleaseResource still works on them because it never consults the map.
    for (auto& entry : m_Resources)
        m_Forgotten.push_back(entry.second);
    m_Resources.clear();
    return count;
}

void CResourceManager::SetFileSystem(IFileSystem* files)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Files = files;
}

void CResourceManager::SetDefault(CResourceManager* cache)
{
    g_DefaultCache.store(cache);
}

CResourceManager* CResourceManager::GetDefault()
{
    return g_DefaultCache.load();
}

EResourceFileType CResourceManager::GetResourceFileType(const std::string& path)
{
    // The search covers the whole path, so "a.b/file" yields "b/file" and counts as unknown.
    auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return RESOURCE_UNKNOWN;
    std::string extension = path.substr(dot + 1);
    if (extension == "png" || extension == "jpg" || extension == "bmp" || extension == "dds")
        return RESOURCE_TEXTURE;
    if (extension == "ogg")
        return RESOURCE_OGG;
    if (extension == "xml")
        return RESOURCE_XML;
    return RESOURCE_UNKNOWN;
}

IResource* CResourceManager::GetResource(const std::string& path)
{
    // The lock is held through Load, so two threads that ask for the same new path load it once.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (auto it = m_Resources.find(path); it != m_Resources.end())
    {
        ++it->second->m_RefCount;
        return it->second;
    }
    std::unique_ptr<IResource> resource = CreateResource(GetResourceFileType(path));
    if (!resource)
    {
        PrintError("Resouce type don't registered - %s", path.c_str());
        return nullptr;
    }
    // A failure is reported here only; while the resource stays cached, later requests hit the map
    // above and don't read the file again.
    if (!resource->Load(m_Files, path))
        PrintError("No such file - %s", path.c_str());
    // From here the map's raw pointer owns the object, and the count of 1 belongs to this caller.
    IResource* raw = resource.release();
    m_Resources[path] = raw;
    raw->m_RefCount = 1;
    return raw;
}

CXMLResource* CResourceManager::GetXMLResource(const std::string& path)
{
    IResource* resource = GetResource(path);
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    // The caller gets null and can't release it, so the count just taken is given back; otherwise
    // UnloadUnused could never free the resource.
    if (resource && !xml)
        ReleaseResource(resource);
    return xml;
}

CTextureResource* CResourceManager::GetTextureResource(const std::string& path)
{
    IResource* resource = GetResource(path);
    auto* texture = dynamic_cast<CTextureResource*>(resource);
    if (resource && !texture)
        ReleaseResource(resource);
    return texture;
}

COGGResource* CResourceManager::GetOGGResource(const std::string& path)
{
    IResource* resource = GetResource(path);
    auto* sound = dynamic_cast<COGGResource*>(resource);
    if (resource && !sound)
        ReleaseResource(resource);
    return sound;
}

void CResourceManager::ReleaseResource(IResource* resource)
{
    if (!resource)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (--resource->m_RefCount < 0)
    {
        resource->m_RefCount = 0;
        PrintNote("%s - something try to unsubscribe unused resource!", resource->GetName().c_str());
    }
}

void CResourceManager::UnloadUnused()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Erasing from a std::map invalidates only the erased iterator, so the others gathered here
    // stay usable in the second loop.
    std::vector<std::map<std::string, IResource*>::iterator> unused;
    for (auto it = m_Resources.begin(); it != m_Resources.end(); ++it)
        if (it->second->m_RefCount == 0)
            unused.push_back(it);
    for (auto it : unused)
    {
        delete it->second;
        m_Resources.erase(it);
    }
}

std::vector<CResourceManager::SStatistics> CResourceManager::GetStatistics() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<SStatistics> records;
    records.reserve(m_Resources.size());
    for (const auto& [path, resource] : m_Resources)
    {
        SStatistics record;
        record.path = resource->GetPath();
        record.refs = resource->GetRefCount();
        auto* texture = dynamic_cast<const CTextureResource*>(resource);
        if (texture && GetResourceFileType(record.path) == RESOURCE_TEXTURE)
        {
            // Counts 4 bytes per pixel from the dimensions, not the file's bytes: 1024 by 512
            // gives 2048 kb. The cast comes first so that the product is computed in 64 bits.
            long long bytes = static_cast<long long>(texture->GetWidth()) * texture->GetHeight() * 4;
            record.kilobytes = static_cast<int>(bytes / 1024);
        }
        else
            record.kilobytes = static_cast<int>(static_cast<float>(resource->GetSize()) * (1.0f / 1024.0f));
        records.push_back(record);
    }
    // The map yields paths in sorted order, and the stable sort keeps that order among equal
    // sizes.
    std::stable_sort(records.begin(), records.end(),
                     [](const SStatistics& a, const SStatistics& b) { return a.kilobytes < b.kilobytes; });
    return records;
}

void CResourceManager::DumpStatistics() const
{
    std::vector<SStatistics> records = GetStatistics();
    long long total = 0;
    for (const SStatistics& record : records)
    {
        PrintNote("Resource: %s.", record.path.c_str());
        PrintNote("Size: %dkb. Refs: %d", record.kilobytes, record.refs);
        // Adds sizes already cut to whole kilobytes, so a resource below 1 kb adds nothing to the
        // total.
        total += record.kilobytes;
    }
    PrintNote("-------------------------------------------");
    PrintNote("Total size: %smb", FormatGeneral(static_cast<double>(static_cast<float>(total) * (1.0f / 1024.0f))).c_str());
}

// The pointer is borrowed: without a count of its own, the caller can lose it to the next
// UnloadUnused.
IResource* CResourceManager::FindResource(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Resources.find(path);
    return it == m_Resources.end() ? nullptr : it->second;
}

size_t CResourceManager::GetResourceCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Resources.size();
}
} // namespace TVZ

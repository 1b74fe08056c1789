#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TVZ
{
class IFileSystem;
class IResource;
class CTextureResource;
class COGGResource;
class CXMLResource;

enum EResourceFileType
{
    RESOURCE_TEXTURE = 0,
    RESOURCE_OGG = 1,
    RESOURCE_XML = 3,
    RESOURCE_UNKNOWN = 4
};

// The counted cache of resources by path. Every successful GetResource is paired with one
// ReleaseResource; resources at count 0 stay until UnloadUnused. Safe to use from several
// threads (a lock of its own).
class CResourceManager
{
public:
    struct SStatistics
    {
        std::string path;
        int kilobytes = 0;
        int refs = 0;
    };

    CResourceManager() = default;
    explicit CResourceManager(IFileSystem* files) : m_Files(files) {}
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // The file system that resources read through.
    void SetFileSystem(IFileSystem* files);
    IFileSystem* GetFileSystem() const { return m_Files; }

    // The application's cache, for readers that are given no cache (CConfig::LoadFromResource).
    static void SetDefault(CResourceManager* cache);
    static CResourceManager* GetDefault();

    // The type from the text after the last "." (exact, lower case).
    static EResourceFileType GetResourceFileType(const std::string& path);

    // The shared resource of the path with its count raised by 1; none for an unregistered type.
    // A file that failed to load stays cached in its failed state.
    IResource* GetResource(const std::string& path);
    // The same, cast to the type of the path's extension (none when the type differs).
    CXMLResource* GetXMLResource(const std::string& path);
    CTextureResource* GetTextureResource(const std::string& path);
    COGGResource* GetOGGResource(const std::string& path);

    // Lowers the count by 1; below 0 it stays 0 with the note "... something try to unsubscribe ...".
    void ReleaseResource(IResource* resource);
    // Deletes every resource whose count is 0.
    void UnloadUnused();
    // Empties the list without freeing anything: users keep their resources, a later request of a
    // path loads it anew. The dropped resources are freed with the cache. Returns how many there were.
    size_t ForgetAll();
    // Prints every resource with its size and count, smallest first, then the total.
    void DumpStatistics() const;
    // The records DumpStatistics prints, in its order.
    std::vector<SStatistics> GetStatistics() const;

    // The cached resource of the path without touching its count (null when not cached).
    IResource* FindResource(const std::string& path) const;
    size_t GetResourceCount() const;

private:
    IFileSystem* m_Files = nullptr;
    std::map<std::string, IResource*> m_Resources;
    std::vector<IResource*> m_Forgotten; // dropped by ForgetAll, still in use
    mutable std::recursive_mutex m_Mutex;
};
} // namespace TVZ

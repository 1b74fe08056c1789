#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace TVZ
{
class IFileSystem;
class CResourceManager;

// The base of every cached resource: the file's bytes, the path and a reference count.
class IResource
{
public:
    IResource() = default;
    virtual ~IResource() = default;
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    // Reads the whole file through the file system (edition map, pack, disk); false when missing
    // or when there is no file system.
    virtual bool Load(IFileSystem* files, const std::string& path);

    std::string GetPath() const { return m_Path; }
    const std::string& GetName() const { return m_Name; }
    int GetRefCount() const { return m_RefCount; }

    // The file's bytes as read (null once freed or when the file was missing).
    const unsigned char* GetData() const { return m_Data.get(); }
    unsigned char* GetData() { return m_Data.get(); }
    uint32_t GetSize() const { return m_Size; }
    // Drops the bytes (a decoder does so once it holds the decoded form).
    void FreeData();
    // Replaces the bytes.
    void SetData(std::unique_ptr<unsigned char[]> data, uint32_t size);

protected:
    void SetPath(const std::string& path);

private:
    friend class CResourceManager;

    int m_RefCount = 0;
    std::unique_ptr<unsigned char[]> m_Data;
    uint32_t m_Size = 0;
    std::string m_Name;
    std::string m_Path;
};
} // namespace TVZ

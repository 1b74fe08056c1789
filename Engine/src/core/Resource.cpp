/*
 * Fills and empties the byte buffer of a cached resource, keeping the size at 0 whenever there is
 * no buffer.
 */
#include "core/Resource.h"

#include "core/FileSystem.h"

namespace TVZ
{
bool IResource::Load(IFileSystem* files, const std::string& path)
{
    // Set before the early returns, so a resource that failed to load still has its name.
    SetPath(path);
    if (!files)
        return false;
    SFileData file = files->ReadFile(path, "rb");
    if (file.failed)
        return false;
    SetData(std::move(file.data), static_cast<uint32_t>(file.size));
    return true;
}

void IResource::FreeData()
{
    m_Data.reset();
    m_Size = 0;
}

void IResource::SetData(std::unique_ptr<unsigned char[]> data, uint32_t size)
{
    m_Data = std::move(data);
    m_Size = m_Data ? size : 0;
}

void IResource::SetPath(const std::string& path)
{
    m_Name = path;
    m_Path = path;
}
} // namespace TVZ

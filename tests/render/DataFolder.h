/*
 * Gives a test a file system and a resource cache that read from one data folder. With no folder
 * named, the constructor creates a temporary one, Write fills it and the destructor deletes it
 * with all its content. A folder named by the caller is used in place and outlives the object.
 */
#pragma once

#include "core/FileSystem.h"
#include "core/Resource.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A file system and resource cache over a data folder: the built Resources, or a fresh
// temporary folder that files can be written into.
class DataFolder
{
public:
    explicit DataFolder(const std::string& folder = "") : m_Temporary(folder.empty())
    {
        // The process id keeps parallel test processes apart and the counter keeps the objects of
        // one process apart.
        static std::atomic<int> counter{0};
        m_Path = folder.empty() ? (std::filesystem::temp_directory_path() /
                                   ("tvz_render_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
                                      .string()
                                : folder;
        if (m_Temporary)
            std::filesystem::create_directories(m_Path);
        m_Files.SetDataFolder(TVZ::Utf8ToWide(m_Path));
        m_Cache.SetFileSystem(&m_Files);
    }

    ~DataFolder()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code error;
        if (m_Temporary)
            std::filesystem::remove_all(m_Path, error);
    }

    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = std::filesystem::path(m_Path) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    TVZ::CFileSystem& Files() { return m_Files; }
    TVZ::CResourceManager& Cache() { return m_Cache; }
    const std::string& Path() const { return m_Path; }

private:
    bool m_Temporary;
    std::string m_Path;
    // Declared before m_Cache, which receives its address, so it is destroyed after the cache.
    TVZ::CFileSystem m_Files;
    TVZ::CResourceManager m_Cache;
};

/*
 * Lets a test write layout files and have them found by relative path through the default resource
 * cache. The previous default is saved on construction and put back on destruction, so instances
 * that overlap must be destroyed in the reverse order of their creation.
 */
#pragma once

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// A data folder of its own in a temporary directory, read through a resource cache that is the
// default one while the fixture lives.
class LayoutFiles
{
public:
    LayoutFiles()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/tvz_layouts_XXXXXX";
        const char* dir = mkdtemp(pattern);
        EXPECT_NE(dir, nullptr);
        m_Dir = dir ? dir : "/tmp";
        m_Files.SetDataFolder(TVZ::Utf8ToWide(m_Dir + "/"));
        m_Cache = std::make_unique<TVZ::CResourceManager>(&m_Files);
        m_Previous = TVZ::CResourceManager::GetDefault();
        TVZ::CResourceManager::SetDefault(m_Cache.get());
    }
    ~LayoutFiles()
    {
        // Done before the cache is freed, so that the default does not point at a dead object.
        TVZ::CResourceManager::SetDefault(m_Previous);
        m_Cache.reset();
        // With an error code, file system errors are not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    LayoutFiles(const LayoutFiles&) = delete;
    LayoutFiles& operator=(const LayoutFiles&) = delete;

    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = std::filesystem::path(m_Dir) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    TVZ::CResourceManager& Cache() { return *m_Cache; }

private:
    std::string m_Dir;
    TVZ::CFileSystem m_Files;
    std::unique_ptr<TVZ::CResourceManager> m_Cache;
    TVZ::CResourceManager* m_Previous = nullptr;
};

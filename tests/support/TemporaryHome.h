#pragma once

// The save folder of a program run in a test: while it lives, XDG_DATA_HOME names a new folder
// under the temporary folder, which goes with it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TemporaryHome
{
public:
    explicit TemporaryHome(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()))
        {
            m_Path = pattern;
            setenv("XDG_DATA_HOME", pattern.c_str(), 1);
        }
    }
    ~TemporaryHome()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

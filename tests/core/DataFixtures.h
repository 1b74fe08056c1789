#pragma once

// Small fixtures for the data-layer tests: a temporary folder and hand-built packs.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fixtures
{
// A fresh folder under the temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_test_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string operator/(const std::string& relative) const { return (m_Path / relative).string(); }

    // Writes a file (and its folders) under the temporary folder.
    void Write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path path = m_Path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(m_Path / relative); }

private:
    std::filesystem::path m_Path;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The bytes of a pack, field by field, so that tests can damage any of them.
struct PackBuilder
{
    struct Entry
    {
        std::string field; // the name field's text (a name plus its extra character)
        std::string data;
        bool terminated = true;
        int64_t offsetShift = 0; // added to the true offset
        int64_t sizeShift = 0;   // added to the true size
    };

    std::string magic = std::string("TVZPACK\0", 8);
    int32_t version = 1;
    int64_t tableLengthShift = 0; // added to 264 × entries
    std::string index = "<pack/>";
    int64_t indexLengthShift = 0;
    std::vector<Entry> entries;

    // An entry whose name is stored with the usual extra character.
    PackBuilder& Add(const std::string& name, const std::string& data)
    {
        entries.push_back({name + "~", data});
        return *this;
    }

    std::string Build() const
    {
        std::string out = magic;
        PutU32(out, static_cast<uint32_t>(version));
        const int64_t table = 264 * static_cast<int64_t>(entries.size());
        PutU32(out, static_cast<uint32_t>(table + tableLengthShift));
        uint64_t offset = 16 + table + 4 + index.size();
        for (const Entry& e : entries)
        {
            std::string field(256, '\0');
            field.replace(0, std::min<size_t>(e.field.size(), 256), e.field.substr(0, 256));
            if (!e.terminated)
                for (char& c : field)
                    if (c == '\0')
                        c = 'x';
            out += field;
            PutU32(out, static_cast<uint32_t>(static_cast<int64_t>(e.data.size()) + e.sizeShift));
            PutU32(out, static_cast<uint32_t>(static_cast<int64_t>(offset) + e.offsetShift));
            offset += e.data.size();
        }
        PutU32(out, static_cast<uint32_t>(static_cast<int64_t>(index.size()) + indexLengthShift));
        out += index;
        for (const Entry& e : entries)
            out += e.data;
        return out;
    }
};

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_Had = true;
            m_Old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_Name;
    std::string m_Old;
    bool m_Had = false;
};

// Changes the current folder for the life of the object.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder()
    {
        std::error_code error;
        std::filesystem::current_path(m_Old, error);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_Old;
};
} // namespace fixtures

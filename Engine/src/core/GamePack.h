#pragma once

#include "core/FileData.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TVZ
{
class CResourcesMap;

// The read-only resource pack "game.pack": a header, a table of named entries, an XML index of
// folders and the entries' bytes. Every read is bounds-checked against the file's length.
class CGamePack
{
public:
    struct SEntry
    {
        uint32_t size = 0;
        uint32_t offset = 0;
    };

    static constexpr int kNameFieldSize = 256;
    static constexpr int kEntrySize = 264;
    static constexpr int kHeaderSize = 16;
    static constexpr int kVersion = 1;

    CGamePack();
    ~CGamePack();
    CGamePack(const CGamePack&) = delete;
    CGamePack& operator=(const CGamePack&) = delete;

    // Opens the mapped "game.pack" in the folder that holds the data folder, else in the
    // current folder; a missing pack is silent. True when a good pack was read.
    bool Open(const std::wstring& dataFolder, const CResourcesMap* map);
    // Opens the pack at this file path (UTF-8). True when a good pack was read.
    bool OpenFile(const std::string& filePath);
    // Drops the entries and the folders and closes the file.
    void Close();

    // A good header was read and the file is open.
    bool IsOpen() const { return m_File != nullptr; }
    // The entry's bytes; failed when the pack does not hold the name or the entry lies outside the file.
    SFileData ReadEntry(const std::string& name) const;
    bool HasEntry(const std::string& name) const;
    // A copy of the folder's file list; empty when the folder is not in the index.
    std::vector<std::string> ListDirectory(const std::string& folder) const;
    // The index lists at least one file under exactly this folder name.
    bool HasDirectory(const std::string& folder) const;

    const std::map<std::string, SEntry>& GetEntries() const { return m_Entries; }
    const std::map<std::string, std::vector<std::string>>& GetDirectories() const { return m_Directories; }
    // The path of the open pack file (UTF-8), empty when none is open.
    const std::string& GetFilePath() const { return m_FilePath; }

private:
    bool ReadHeader(std::FILE* file, uint64_t fileLength);
    void ReadIndex(const char* text, size_t length);

    std::FILE* m_File = nullptr;
    uint64_t m_FileLength = 0;
    std::string m_FilePath;
    std::map<std::string, SEntry> m_Entries;
    std::map<std::string, std::vector<std::string>> m_Directories;
    // Reads are a seek and a read on the one stream.
    mutable std::mutex m_StreamMutex;
};
} // namespace TVZ

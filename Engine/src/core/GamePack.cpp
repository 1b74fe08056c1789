/*
 * Reads a pack file once into two maps, entries by name and file lists by folder, and later
 * fetches an entry's bytes from the still open stream. Open chooses a path, OpenFile checks the
 * file and has ReadHeader fill the maps, and only then is the stream stored, which is what marks
 * the pack as open. Lookups compare names exactly, with forward slashes in entry names. The mutex
 * covers the stream but not the maps, so opening and closing must not overlap with lookups on
 * other threads.
 */
#include "core/GamePack.h"

#include "core/Console.h"
#include "core/ResourcesMap.h"
#include "core/StringUtils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace TVZ
{
namespace
{
constexpr char kMagic[] = "TVZPACK";

bool ReadBytes(std::FILE* file, void* buffer, size_t count)
{
    return std::fread(buffer, 1, count, file) == count;
}

// Builds the number byte by byte, so the host's byte order does not matter: 08 01 00 00 gives 8 +
// 256 = 264. The casts keep a high last byte from being shifted into the sign of an int.
uint32_t LittleEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadU32(std::FILE* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadBytes(file, bytes, 4))
        return false;
    value = LittleEndian32(bytes);
    return true;
}

std::string ForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}
} // namespace

CGamePack::CGamePack() = default;

CGamePack::~CGamePack()
{
    Close();
}

bool CGamePack::Open(const std::wstring& dataFolder, const CResourcesMap* map)
{
    const std::string name = map ? map->GetRealPath("game.pack") : std::string("game.pack");
    // The folder must end with a separator, since "../" is appended directly: "data/" gives
    // "data/../game.pack".
    const std::string besideData = WideToUtf8(dataFolder) + "../" + name;
    // The probe separates a missing file from a bad one: if the file exists, its result is final
    // and the current folder is not tried.
    if (std::FILE* probe = std::fopen(besideData.c_str(), "rb"))
    {
        std::fclose(probe);
        return OpenFile(besideData);
    }
    return OpenFile("game.pack");
}

bool CGamePack::OpenFile(const std::string& filePath)
{
    // An earlier pack is dropped even when the new one turns out to be unusable.
    Close();
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file)
        return false;
    struct stat info;
    // On some systems fopen also succeeds on a directory; only a regular file has a length the
    // later bounds checks can use.
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        std::fclose(file);
        return false;
    }
    if (!ReadHeader(file, static_cast<uint64_t>(info.st_size)))
    {
        std::fclose(file);
        // The table may have been read in part before the failure, and those entries must not
        // remain.
        m_Entries.clear();
        m_Directories.clear();
        return false;
    }
    std::lock_guard<std::mutex> lock(m_StreamMutex);
    m_File = file;
    m_FileLength = static_cast<uint64_t>(info.st_size);
    m_FilePath = filePath;
    return true;
}

// Returns false for a bad magic, version or table. A broken index still gives true, because
// entries can be read by name without the folder lists.
bool CGamePack::ReadHeader(std::FILE* file, uint64_t fileLength)
{
    char magic[8] = {};
    bool haveMagic = ReadBytes(file, magic, sizeof(magic));
    // The magic's text ends at its first zero byte, and never goes past its 8 bytes.
    std::string text(magic, strnlen(magic, sizeof(magic)));
    if (!haveMagic || text.find(kMagic) == std::string::npos)
    {
        PrintNote("This is dont TVZ Game Pack!");
        return false;
    }
    uint32_t version = 0;
    if (!ReadU32(file, version) || static_cast<int32_t>(version) != kVersion)
    {
        PrintNote("Pack version isn't 1!");
        return false;
    }
    uint32_t tableField = 0;
    if (!ReadU32(file, tableField))
    {
        PrintError("Pack table is truncated!");
        return false;
    }
    // Taken as signed, so zero or a negative size means no entries. A size of 528 gives two
    // entries of 264 bytes and moves the position from 16, after magic, version and this field, to
    // 544.
    int64_t remaining = static_cast<int32_t>(tableField);
    uint64_t position = kHeaderSize;
    int index = 0;
    while (remaining > 0)
    {
        unsigned char entry[kEntrySize];
        if (position + kEntrySize > fileLength || !ReadBytes(file, entry, sizeof(entry)))
        {
            PrintError("Pack table is truncated!");
            return false;
        }
        position += kEntrySize;
        remaining -= kEntrySize;
        const char* field = reinterpret_cast<const char*>(entry);
        size_t length = strnlen(field, kNameFieldSize);
        // The position has already moved on, so skipping this entry leaves the next one aligned.
        if (length == kNameFieldSize)
        {
            PrintError("Pack entry %d has a name without an end!", index++);
            continue;
        }
        ++index;
        // Every name is stored with one extra character after it.
        std::string name(field, length > 0 ? length - 1 : 0);
        SEntry value;
        // The size follows the 256-byte name field and the offset sits 4 bytes later, at 260. When
        // a name occurs twice, the later entry replaces the earlier.
        value.size = LittleEndian32(entry + kNameFieldSize);
        value.offset = LittleEndian32(entry + kNameFieldSize + 4);
        m_Entries[ForwardSlashes(name)] = value;
    }

    uint32_t indexLength = 0;
    // The length is checked against the file before the buffer is allocated, so a wrong value
    // cannot demand a huge string. The sum is 64-bit and cannot wrap.
    if (!ReadU32(file, indexLength) || position + 4 + indexLength > fileLength)
    {
        PrintError("Pack index is truncated!");
        return true;
    }
    std::string indexText(indexLength, '\0');
    if (indexLength > 0 && !ReadBytes(file, indexText.data(), indexLength))
    {
        PrintError("Pack index is truncated!");
        return true;
    }
    ReadIndex(indexText.data(), indexText.size());
    return true;
}

void CGamePack::ReadIndex(const char* text, size_t length)
{
    pugi::xml_document document;
    // A document that does not parse keeps what was read before the fault.
    document.load_buffer(text, length);
    for (pugi::xml_node folder : document.document_element().children("directory"))
    {
        // A folder listed twice collects its files in one list. The folder's name keeps the
        // index's spelling; only file names get their slashes converted.
        std::vector<std::string>& files = m_Directories[folder.attribute("name").value()];
        for (pugi::xml_node file : folder.children("file"))
            files.push_back(ForwardSlashes(file.attribute("name").value()));
    }
}

void CGamePack::Close()
{
    std::lock_guard<std::mutex> lock(m_StreamMutex);
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
    m_FileLength = 0;
    m_FilePath.clear();
    m_Entries.clear();
    m_Directories.clear();
}

bool CGamePack::HasEntry(const std::string& name) const
{
    return m_File && m_Entries.count(name) != 0;
}

SFileData CGamePack::ReadEntry(const std::string& name) const
{
    SFileData result;
    if (!m_File)
        return result;
    auto it = m_Entries.find(name);
    if (it == m_Entries.end())
        return result;
    const SEntry& entry = it->second;
    // Added in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and pass.
    // The second test keeps the size within the int of the result.
    if (static_cast<uint64_t>(entry.offset) + entry.size > m_FileLength || entry.size > 0x7FFFFFFFu)
    {
        PrintError("Pack entry lies outside the pack - %s", name.c_str());
        return result;
    }
    auto data = std::make_unique<unsigned char[]>(entry.size);
    {
        // Seek and read form one step under the lock; another thread's seek between them would
        // deliver the wrong bytes.
        std::lock_guard<std::mutex> lock(m_StreamMutex);
        if (std::fseek(m_File, static_cast<long>(entry.offset), SEEK_SET) != 0 ||
            (entry.size > 0 && !ReadBytes(m_File, data.get(), entry.size)))
        {
            PrintError("Pack entry cannot be read - %s", name.c_str());
            return result;
        }
    }
    result.data = std::move(data);
    result.size = static_cast<int>(entry.size);
    result.failed = false;
    return result;
}

std::vector<std::string> CGamePack::ListDirectory(const std::string& folder) const
{
    if (!m_File)
        return {};
    auto it = m_Directories.find(folder);
    return it == m_Directories.end() ? std::vector<std::string>() : it->second;
}

bool CGamePack::HasDirectory(const std::string& folder) const
{
    if (!m_File)
        return false;
    auto it = m_Directories.find(folder);
    // A folder the index names without files is in the map with an empty list, and counts as
    // absent here.
    return it != m_Directories.end() && !it->second.empty();
}
} // namespace TVZ

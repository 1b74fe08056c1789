#pragma once

#include "core/FileData.h"
#include "core/GamePack.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace TVZ
{
class CResourcesMap;

// All file access of the program. Logical paths are UTF-8 with "/" separators, relative to the
// data folder; wide paths are absolute. Reads and file tests go through the edition map, then
// the pack, then the disk; folder tests, listings and writes are not redirected.
class IFileSystem
{
public:
    virtual ~IFileSystem() = default;

    // Opens the resource pack.
    virtual void Init() = 0;
    // Creates one folder level; false when it exists or cannot be made.
    virtual bool CreateDirectoryWide(const std::wstring& path) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0;
    virtual std::wstring GetCurrentDirectory() = 0;
    virtual bool SetCurrentDirectory(const std::wstring& path) = 0;
    // The absolute path exists and is a folder.
    virtual bool IsDirectoryWide(const std::wstring& path) = 0;
    // The pack lists files under exactly that folder name, or data folder + path is a folder.
    virtual bool DirectoryExists(const std::string& path) = 0;
    // The user's application-data folder ($XDG_DATA_HOME, else ~/.local/share), no trailing "/".
    virtual std::wstring GetAppDataDirectory() = 0;
    // The executable's full file name.
    virtual std::wstring GetExecutablePath() = 0;
    // The pack's listing of the folder, else the disk's entries sorted by name ("." and ".." left out).
    virtual std::vector<std::string> ListDirectory(const std::string& path) = 0;
    // The whole file: the mapped path from the pack, else from the disk.
    virtual SFileData ReadFile(const std::string& path, const std::string& mode = "rb") = 0;
    // Opens a file as given; null when it does not open. Only a regular file opens, and the open
    // never waits (anything else at the path is reported and left alone).
    virtual std::FILE* OpenFileWide(const std::wstring& path, const std::wstring& mode) = 0;
    // Opens the mapped path relative to the current folder.
    virtual std::FILE* OpenFile(const std::string& path, const std::string& mode) = 0;
    // Replaces the file through a temporary file renamed into place; false (and an "ERROR: "
    // line) when it cannot be written.
    virtual bool WriteFileWide(const std::wstring& path, const void* bytes, size_t count) = 0;
    // The same at data folder + path.
    virtual bool WriteFile(const std::string& path, const void* bytes, size_t count) = 0;
    virtual bool DeleteFileWide(const std::wstring& path) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // The mapped path is in the pack or opens on the disk.
    virtual bool FileExists(const std::string& path) = 0;
    // Copies data folder + mapped source (never from the pack) to the destination.
    virtual bool CopyFile(const std::string& source, const std::string& destination) = 0;
    // The same to a wide destination path (a folder of the user's, such as the documents).
    bool CopyFile(const std::string& source, const std::wstring& destination);
};

class CFileSystem : public IFileSystem
{
public:
    CFileSystem();
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The data folder, an absolute path ending with "/" (the application's system info holds it).
    void SetDataFolder(const std::wstring& folder);
    const std::wstring& GetDataFolder() const { return m_DataFolder; }
    // The edition map that reads go through; none means every path is read as asked.
    void SetResourcesMap(const CResourcesMap* map) { m_Map = map; }
    const CResourcesMap* GetResourcesMap() const { return m_Map; }
    CGamePack& GetPack() { return m_Pack; }
    const CGamePack& GetPack() const { return m_Pack; }

    void Init() override;
    bool CreateDirectoryWide(const std::wstring& path) override;
    bool CreateDirectory(const std::string& path) override;
    std::wstring GetCurrentDirectory() override;
    bool SetCurrentDirectory(const std::wstring& path) override;
    bool IsDirectoryWide(const std::wstring& path) override;
    bool DirectoryExists(const std::string& path) override;
    std::wstring GetAppDataDirectory() override;
    std::wstring GetExecutablePath() override;
    std::vector<std::string> ListDirectory(const std::string& path) override;
    SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override;
    std::FILE* OpenFileWide(const std::wstring& path, const std::wstring& mode) override;
    std::FILE* OpenFile(const std::string& path, const std::string& mode) override;
    bool WriteFileWide(const std::wstring& path, const void* bytes, size_t count) override;
    bool WriteFile(const std::string& path, const void* bytes, size_t count) override;
    bool DeleteFileWide(const std::wstring& path) override;
    bool DeleteFile(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool CopyFile(const std::string& source, const std::string& destination) override;
    using IFileSystem::CopyFile;

    // The edition map's target of a logical path (the path itself without a map).
    std::string MapPath(const std::string& path) const;
    // Data folder + logical path, as a UTF-8 disk path ("\" read as a separator).
    std::string GetDiskPath(const std::string& path) const;

private:
    std::wstring m_DataFolder;
    const CResourcesMap* m_Map = nullptr;
    CGamePack m_Pack;
};

// The save folder: app data + [publisher/] + company/ + product/, each level created; ends with "/".
std::wstring GetSaveDirectory(const std::string& company, const std::string& product, const std::string& publisher);

// Keeps a regular file under a new name beside it: path + suffix, or path + suffix + "-2", "-3", ...
// when that name is taken by another file (a hard link, else a copy; the file itself stays). The
// name it is kept under, or empty (with an "ERROR: " line) when it cannot be kept.
std::wstring KeepBeside(const std::wstring& path, const std::wstring& suffix);

// Removes the temporary files that writes through WriteFileWide left in the folder when they were
// stopped ("<name>.<pid>.<hex>.tmp"), for the names the predicate accepts, unless the process that
// made one still runs. The number removed.
int RemoveStaleTemporaries(const std::wstring& folder, const std::function<bool(const std::string& name)>& ownName);

// The user's documents folder (the XDG documents folder, else ~/Documents).
std::wstring GetDocumentsDirectory();

// Sets the picture as the desktop wallpaper through gsettings, started without a shell;
// false when gsettings is missing or fails, or the file does not exist.
bool SetDesktopWallpaper(const std::wstring& path);
} // namespace TVZ

/*
 * Turns logical and wide paths into disk paths and does the file work on them with POSIX calls and
 * std::filesystem. A read or file test maps its path when a map is set, asks the pack and then
 * falls back to the file under m_DataFolder, so the folder and the map have to be set before Init
 * hands both to the pack. ReadFile, FileExists and OpenFileWide open through OpenRegularFile; the
 * writes and CopyFile end in WriteAtomically, whose temporary names RemoveStaleTemporaries parses
 * later. The free functions at the end deal with the user's own folders and the desktop.
 */
#include "core/FileSystem.h"

#include "core/Console.h"
#include "core/ResourcesMap.h"
#include "core/StringUtils.h"
#include "platform/PosixSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TVZ
{
namespace
{
std::string Narrow(const std::wstring& path)
{
    return WideToUtf8(path);
}

// Data paths written for the original's system use "\" as a separator too.
std::string Slashes(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
    // examined gives false.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The open(2) flags of an fopen mode ("rb", "w", "a+", ...).
int OpenFlags(const std::string& mode)
{
    // The "+" is searched in the whole mode, so "r+b" and "rb+" both give O_RDWR. An "x" has an
    // effect only together with "w" or "a".
    const bool update = mode.find('+') != std::string::npos;
    const int exclusive = mode.find('x') != std::string::npos ? O_EXCL : 0;
    switch (mode.empty() ? 'r' : mode[0])
    {
    case 'w':
        // The file has to be emptied here, because fdopen does not truncate for a "w" mode.
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | exclusive;
    case 'a':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | exclusive;
    default:
        return update ? O_RDWR : O_RDONLY;
    }
}

void ReportNotRegular(const std::string& path, const struct stat& info)
{
    // A missing file or a folder is the caller's to report.
    if (!S_ISDIR(info.st_mode))
        PrintError("%s is not a regular file: it is not opened and is left alone", path.c_str());
}

// Opens a regular file as fopen would. Anything else at the path (a FIFO, a socket, a device, a
// folder) does not open, and the open never waits: a FIFO nobody writes to would block it for ever.
std::FILE* OpenRegularFile(const std::string& path, const std::string& mode)
{
    struct stat info;
    // A path that stat cannot find goes on to open, since a "w" or "a" mode may create it.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        ReportNotRegular(path, info);
        return nullptr;
    }
    // O_NONBLOCK makes the open of a FIFO return at once, should one have taken the path after the
    // stat. The process umask still narrows 0666.
    const int fd = ::open(path.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    // Checked again on what was opened: the entry may have changed since.
    const bool examined = ::fstat(fd, &info) == 0;
    if (!examined || !S_ISREG(info.st_mode))
    {
        if (examined)
            ReportNotRegular(path, info);
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode was wanted for the open alone; the stream gets an ordinary blocking
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes it; on failure it is still this
    // function's to close.
    std::FILE* file = ::fdopen(fd, mode.empty() ? "r" : mode.c_str());
    if (!file)
        ::close(fd);
    return file;
}

std::FILE* OpenForReading(const std::string& path)
{
    return OpenRegularFile(path, "rb");
}

SFileData ReadWholeFile(const std::string& path)
{
    SFileData result;
    std::FILE* file = OpenForReading(path);
    if (!file)
        return result;
    struct stat info;
    // SFileData holds its size in an int, so a file above INT_MAX bytes is refused and the result
    // stays marked as failed.
    if (::fstat(fileno(file), &info) != 0 || info.st_size < 0 || info.st_size > INT_MAX)
    {
        std::fclose(file);
        return result;
    }
    size_t size = static_cast<size_t>(info.st_size);
    // An empty file is a success: data is then a non-null, zero-length array and size is 0, which
    // tells it from a failed read.
    auto data = std::make_unique<unsigned char[]>(size);
    size_t got = size > 0 ? std::fread(data.get(), 1, size, file) : 0;
    std::fclose(file);
    result.data = std::move(data);
    // The count fread returned is kept, not the one from fstat, so size covers only bytes that
    // were filled even if the file shrank in between.
    result.size = static_cast<int>(got);
    result.failed = false;
    return result;
}

// Creates a new file of a name nobody else has, beside the target: the name is made here and
// opened only if it does not exist yet, so a file or link placed in the folder is never written.
int CreateTemporaryBeside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> s_Counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const unsigned long long noise =
            static_cast<unsigned long long>(now) * 0x9E3779B97F4A7C15ull + s_Counter.fetch_add(1);
        char suffix[64];
        // With pid 4321, "save.dat" becomes something like "save.dat.4321.1a2b3c.tmp". The pid
        // lets RemoveStaleTemporaries see whether the writer still runs, so a change of this
        // format has to be made there too.
        std::snprintf(suffix, sizeof(suffix), ".%d.%llx.tmp", static_cast<int>(::getpid()), noise >> 16);
        temporary = path + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try. Any other error, such as a missing
        // folder, ends the loop with errno left for the caller's message.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const void* bytes, size_t count)
{
    const char* next = static_cast<const char*>(bytes);
    // write may take less than it was given: if 4096 of 10000 bytes go out, next moves on by 4096
    // and 5904 remain. A call interrupted by a signal is repeated, and a count of 0 succeeds
    // without touching bytes.
    while (count > 0)
    {
        const ssize_t written = ::write(fd, next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Writes through a new temporary file beside the target and renames it into place.
bool WriteAtomically(const std::string& path, const void* bytes, size_t count)
{
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    bool ok = fd >= 0;
    if (ok)
    {
        ok = WriteAll(fd, bytes, count);
        // The system call stands before "&& ok" here and in the next step so that it runs even
        // after a failure; the other way round, a failed write would leave the descriptor open.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    // The rename replaces the target in one step, so a reader finds either the old file or the new
    // one. It works only within one file system, hence the temporary in the same folder, and it
    // follows the fsync so that the name does not move to data still unwritten.
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        // Saved first, because unlink may change errno before the message is printed.
        const int error = errno;
        // Without a descriptor no file was made here, and the last name tried may belong to
        // somebody else.
        if (fd >= 0)
            ::unlink(temporary.c_str());
        PrintError("Cannot write file - %s (%s)", path.c_str(), std::strerror(error));
    }
    return ok;
}

std::string AppDataFolder()
{
    // A relative value is ignored, as the XDG rules ask.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    std::string home = platform::GetHomeFolder();
    return (home.empty() ? std::string(".") : home) + "/.local/share";
}

std::string TrimTrailingSlashes(std::string path)
{
    // The size test keeps the root: "/a//" becomes "/a", but "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// XDG_DOCUMENTS_DIR of the user-dirs file, with $HOME expanded; empty when not set there.
std::string DocumentsFromUserDirs(const std::string& home)
{
    std::string config;
    if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir && dir[0] == '/')
        config = dir;
    else
        config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line))
    {
        // With home "/home/u", the line XDG_DOCUMENTS_DIR="$HOME/Papers/" loses its 18-character
        // prefix and the quotes, then becomes "/home/u/Papers". A line starting with "#" fails the
        // comparison.
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 18, "XDG_DOCUMENTS_DIR=") != 0)
            continue;
        std::string value = line.substr(start + 18);
        if (value.size() >= 2 && value.front() == '"')
        {
            size_t close = value.find('"', 1);
            value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A value that is not absolute is passed over, and a later line may still supply one.
        if (!value.empty() && value[0] == '/')
            return TrimTrailingSlashes(value);
    }
    return {};
}

std::string FileUri(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // The loop goes over bytes, not characters, and unsigned char keeps c >> 4 within 0..15 for
    // those above 127. A space gives "%20", and a two-byte UTF-8 letter gives two escapes.
    for (unsigned char c : path)
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
        {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}
} // namespace

CFileSystem::CFileSystem() = default;
CFileSystem::~CFileSystem() = default;

void CFileSystem::SetDataFolder(const std::wstring& folder)
{
    m_DataFolder = folder;
    // GetDiskPath joins by plain concatenation and relies on this slash. An empty folder stays
    // empty, which makes disk paths relative to the current folder.
    if (!m_DataFolder.empty() && m_DataFolder.back() != L'/')
        m_DataFolder += L'/';
}

void CFileSystem::Init()
{
    m_Pack.Open(m_DataFolder, m_Map);
}

std::string CFileSystem::MapPath(const std::string& path) const
{
    return m_Map ? m_Map->GetRealPath(path) : path;
}

std::string CFileSystem::GetDiskPath(const std::string& path) const
{
    // With the data folder "/opt/game/", "gfx\logo.png" gives "/opt/game/gfx/logo.png". The
    // edition map is not applied here; callers that want it call MapPath first.
    return Narrow(m_DataFolder) + Slashes(path);
}

bool CFileSystem::CreateDirectoryWide(const std::wstring& path)
{
    return ::mkdir(Narrow(path).c_str(), 0777) == 0;
}

bool CFileSystem::CreateDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

std::wstring CFileSystem::GetCurrentDirectory()
{
    std::error_code error;
    fs::path current = fs::current_path(error);
    return error ? std::wstring() : Utf8ToWide(current.string());
}

bool CFileSystem::SetCurrentDirectory(const std::wstring& path)
{
    return ::chdir(Narrow(path).c_str()) == 0;
}

bool CFileSystem::IsDirectoryWide(const std::wstring& path)
{
    return IsFolder(Narrow(path));
}

bool CFileSystem::DirectoryExists(const std::string& path)
{
    if (m_Pack.HasDirectory(path))
        return true;
    return IsFolder(GetDiskPath(path));
}

std::wstring CFileSystem::GetAppDataDirectory()
{
    return Utf8ToWide(TrimTrailingSlashes(AppDataFolder()));
}

std::wstring CFileSystem::GetExecutablePath()
{
    return Utf8ToWide(platform::GetExecutableFile());
}

std::vector<std::string> CFileSystem::ListDirectory(const std::string& path)
{
    // The pack's listing replaces the disk's; the two are not merged.
    if (m_Pack.HasDirectory(path))
        return m_Pack.ListDirectory(path);
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far. The iterator's order is unspecified, hence the sort.
    for (fs::directory_iterator it(GetDiskPath(path), error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

SFileData CFileSystem::ReadFile(const std::string& path, const std::string& mode)
{
    // Reads never write: every mode opens the file read-only in binary form.
    (void)mode;
    const std::string mapped = MapPath(path);
    if (m_Pack.HasEntry(mapped))
    {
        // An entry that is listed but fails to read is not the end: the disk file of the same
        // mapped path is tried next.
        SFileData entry = m_Pack.ReadEntry(mapped);
        if (!entry.failed)
            return entry;
    }
    return ReadWholeFile(GetDiskPath(mapped));
}

std::FILE* CFileSystem::OpenFileWide(const std::wstring& path, const std::wstring& mode)
{
    return OpenRegularFile(Narrow(path), Narrow(mode));
}

std::FILE* CFileSystem::OpenFile(const std::string& path, const std::string& mode)
{
    return std::fopen(Slashes(MapPath(path)).c_str(), mode.c_str());
}

bool CFileSystem::WriteFileWide(const std::wstring& path, const void* bytes, size_t count)
{
    return WriteAtomically(Narrow(path), bytes, count);
}

bool CFileSystem::WriteFile(const std::string& path, const void* bytes, size_t count)
{
    return WriteAtomically(GetDiskPath(path), bytes, count);
}

bool CFileSystem::DeleteFileWide(const std::wstring& path)
{
    return ::unlink(Narrow(path).c_str()) == 0;
}

bool CFileSystem::DeleteFile(const std::string& path)
{
    // The path is used as given, without the data folder that WriteFile puts in front.
    return ::unlink(path.c_str()) == 0;
}

bool CFileSystem::FileExists(const std::string& path)
{
    const std::string mapped = MapPath(path);
    if (m_Pack.HasEntry(mapped))
        return true;
    // Tested by opening, so a file that exists but cannot be read counts as absent, just as
    // ReadFile would fail on it.
    std::FILE* file = OpenForReading(GetDiskPath(mapped));
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool CFileSystem::CopyFile(const std::string& source, const std::string& destination)
{
    // The whole source is held in memory before the destination is touched, so a failed read
    // leaves the destination as it was.
    SFileData data = ReadWholeFile(GetDiskPath(MapPath(source)));
    if (data.failed)
        return false;
    return WriteAtomically(destination, data.data.get(), static_cast<size_t>(data.size));
}

bool IFileSystem::CopyFile(const std::string& source, const std::wstring& destination)
{
    // Ends in the virtual string overload. CFileSystem needs its using declaration because its own
    // override would otherwise hide this one.
    return CopyFile(source, Narrow(destination));
}

std::wstring GetSaveDirectory(const std::string& company, const std::string& product, const std::string& publisher)
{
    std::string folder = TrimTrailingSlashes(AppDataFolder());
    // A new account may not have the application-data folder yet.
    std::error_code error;
    fs::create_directories(folder, error);
    // Without a publisher the level is left out. mkdir also fails for a folder that is already
    // there, the usual case after the first start, so its results are not looked at.
    if (!publisher.empty())
    {
        folder += "/" + publisher;
        ::mkdir(folder.c_str(), 0777);
    }
    folder += "/" + company;
    ::mkdir(folder.c_str(), 0777);
    folder += "/" + product;
    ::mkdir(folder.c_str(), 0777);
    return Utf8ToWide(folder + "/");
}

std::wstring KeepBeside(const std::wstring& path, const std::wstring& suffix)
{
    const std::string source = Narrow(path);
    struct stat original;
    if (::stat(source.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
    {
        PrintError("Cannot keep %s under a new name: it is not a regular file", source.c_str());
        return {};
    }
    constexpr int MAX_KEPT = 100;
    for (int n = 1; n <= MAX_KEPT; ++n)
    {
        // For "save.dat" and ".old" the names tried are "save.dat.old", "save.dat.old-2" and so on
        // up to "save.dat.old-100".
        const std::string kept = source + Narrow(suffix) + (n > 1 ? "-" + std::to_string(n) : "");
        struct stat existing;
        // lstat does not follow links, so even a dangling link counts as a taken name. Equal
        // device and inode numbers mean the name is already a hard link to the source.
        if (::lstat(kept.c_str(), &existing) == 0)
        {
            // Kept already by an earlier start that did not get to save.
            if (existing.st_dev == original.st_dev && existing.st_ino == original.st_ino)
                return Utf8ToWide(kept);
            continue;
        }
        // link never overwrites: a name that appeared since the lstat gives EEXIST, and the next
        // number is tried.
        if (::link(source.c_str(), kept.c_str()) == 0)
            return Utf8ToWide(kept);
        if (errno == EEXIST)
            continue;
        // A folder without hard links: a copy.
        std::error_code error;
        if (fs::copy_file(source, kept, fs::copy_options::none, error))
            return Utf8ToWide(kept);
        PrintError("Cannot keep %s as %s (%s)", source.c_str(), kept.c_str(), error.message().c_str());
        return {};
    }
    PrintError("Cannot keep %s under a new name: %d kept copies are there already", source.c_str(), MAX_KEPT);
    return {};
}

int RemoveStaleTemporaries(const std::wstring& folder, const std::function<bool(const std::string& name)>& ownName)
{
    const std::string path = Narrow(folder);
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
    {
        // "<name>.<pid>.<hex>.tmp", as CreateTemporaryBeside names them.
        const std::string file = it->path().filename().string();
        constexpr std::string_view TMP = ".tmp";
        if (file.size() <= TMP.size() || file.compare(file.size() - TMP.size(), TMP.size(), TMP) != 0)
            continue;
        const std::string stem = file.substr(0, file.size() - TMP.size());
        // Split from the right, because the name itself may hold dots: "a.b.77.ff.tmp" gives hex
        // "ff", pid "77" and name "a.b".
        const size_t hexDot = stem.rfind('.');
        const size_t pidDot = hexDot == std::string::npos || hexDot == 0 ? std::string::npos : stem.rfind('.', hexDot - 1);
        if (pidDot == std::string::npos || pidDot == 0)
            continue;
        const std::string pid = stem.substr(pidDot + 1, hexDot - pidDot - 1);
        const std::string hex = stem.substr(hexDot + 1);
        const auto digits = [](const std::string& text, const char* allowed, size_t most) {
            return !text.empty() && text.size() <= most && text.find_first_not_of(allowed) == std::string::npos;
        };
        // Ten digits at most keep std::stoll below from overflowing and throwing. The predicate
        // comes last, so it sees only names of the right form.
        if (!digits(pid, "0123456789", 10) || !digits(hex, "0123456789abcdef", 16) || !ownName(stem.substr(0, pidDot)))
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does,
        // under another user. A pid of 0 would address the own process group and one above INT_MAX
        // does not fit, so neither is probed and the file counts as stale. A pid reused by another
        // program keeps the file for now.
        const long long process = std::stoll(pid);
        // A write of this process, or of another that still runs, is not stale.
        if (process == ::getpid() || (process > 0 && process <= INT_MAX &&
                                      (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM)))
            continue;
        struct stat info;
        const std::string full = it->path().string();
        // lstat keeps a symbolic link of such a name from being removed, and only a successful
        // unlink is counted.
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    return removed;
}

std::wstring GetDocumentsDirectory()
{
    const std::string home = platform::GetHomeFolder();
    std::string documents = DocumentsFromUserDirs(home);
    if (documents.empty())
        documents = home + "/Documents";
    return Utf8ToWide(documents);
}

bool SetDesktopWallpaper(const std::wstring& path)
{
    std::error_code error;
    // A file URI needs an absolute path, so a relative one is resolved against the current folder.
    fs::path picture = fs::absolute(fs::path(Narrow(path)), error);
    if (error || !fs::is_regular_file(picture, error))
        return false;
    const std::string uri = FileUri(picture.lexically_normal().string());
    if (platform::RunProgram({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri}) != 0)
        return false;
    // Newer desktops keep a second picture for the dark style; older ones lack the key.
    platform::RunProgram({"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}, true);
    return true;
}
} // namespace TVZ

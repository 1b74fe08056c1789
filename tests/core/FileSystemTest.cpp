/*
 * Runs CFileSystem and the special-folder functions against real files in temporary folders. Most
 * tests start from a DataFolder, which ties a data folder, a redirect map and a file system
 * together. They put files on the disk, write a pack beside the data folder, and call Init, which
 * opens the pack; a pack written later is seen only after another Init. Redirects may change at
 * any time, because the file system is given the map's address. Environment variables and the
 * current folder belong to the whole process, so tests change them through scoped guards.
 */
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "FifoGuard.h"
#include "core/FileSystem.h"
#include "core/ResourcesMap.h"
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace TVZ;
using fixtures::PackBuilder;

namespace
{
// A data folder "Resources" in a temporary folder, with a pack beside it.
struct DataFolder
{
    // The order of these members matters: they are destroyed in reverse, so the file system goes
    // before the map it points to, and the folder is removed last.
    fixtures::TempFolder temp;
    CResourcesMap map;
    CFileSystem files;

    // Init is left to the tests, since the pack has to be on the disk before it runs.
    DataFolder()
    {
        files.SetDataFolder(Utf8ToWide(temp / "Resources/"));
        files.SetResourcesMap(&map);
    }
    void Disk(const std::string& path, const std::string& content) const { temp.Write("Resources/" + path, content); }
    // The pack goes beside Resources, not inside it, and replaces one written earlier.
    void Pack(const PackBuilder& pack) { temp.Write("game.pack", pack.Build()); }
    // A failure comes back as a marker text, so that a test can tell a file that could not be read
    // from one that is empty.
    std::string Read(const std::string& path)
    {
        SFileData data = files.ReadFile(path, "rb");
        if (data.failed)
            return "<failed>";
        return std::string(reinterpret_cast<const char*>(data.data.get()), static_cast<size_t>(data.size));
    }
};
} // namespace

TEST(FileSystem, ReadPath)
{
    DataFolder data;
    data.Disk("both.txt", "disk");
    data.Disk("disk_only.txt", "disk only");
    data.Disk("xml/back.txt", "under xml");
    data.Disk("target_on_disk.txt", "disk target");
    data.Disk("damaged.txt", "disk copy");
    data.Disk("empty.txt", "");
    data.temp.MakeFolder("Resources/folder");
    PackBuilder pack;
    pack.Add("both.txt", "pack").Add("pack_only.txt", "pack only").Add("target.txt", "pack target");
    pack.Add("empty_entry.txt", "");
    // Pushed by hand because Add makes only sound entries. The offset is true, but the stored size
    // is 2 + 1048576 = 1048578 bytes, far past the end of this small pack.
    pack.entries.push_back({"damaged.txt~", "xx", true, 0, 1 << 20});
    data.Pack(pack);
    data.map.SetRedirect("redirected.txt", "target.txt");
    data.map.SetRedirect("to_disk.txt", "target_on_disk.txt");
    data.map.SetRedirect("to_nothing.txt", "");
    data.files.Init();
    // Stops here if the pack did not open; otherwise the pack cases below would fail one by one
    // and hide the cause.
    ASSERT_TRUE(data.files.GetPack().IsOpen());

    struct Case { const char* path; const char* expected; };
    const Case cases[] = {
        {"both.txt", "pack"},                 // the pack wins over the disk
        {"disk_only.txt", "disk only"},
        {"pack_only.txt", "pack only"},
        {"redirected.txt", "pack target"},    // the redirect, then the pack
        {"to_disk.txt", "disk target"},       // the redirect, then the disk
        {"target.txt", "pack target"},
        {"xml/back.txt", "under xml"},
        {"xml\\back.txt", "under xml"},       // "\" separates folders on the disk too
        {"empty.txt", ""},
        {"empty_entry.txt", ""},
        {"damaged.txt", "disk copy"},         // an entry outside the pack falls back to the disk
        {"missing.txt", "<failed>"},
        {"to_nothing.txt", "<failed>"},
        {"folder", "<failed>"},               // a folder is not a file
        {"", "<failed>"},
    };
    // Made after Init, so it holds only what the reads print.
    ConsoleCapture capture;
    for (const Case& c : cases)
        EXPECT_EQ(data.Read(c.path), c.expected) << c.path;
    EXPECT_TRUE(capture.Contains("ERROR: Pack entry lies outside the pack - damaged.txt"));

    // The same lookup as for reading: the redirect first, then the pack or the disk, with either
    // slash. A folder does not count as a file.
    struct ExistsCase { const char* path; bool exists; };
    const ExistsCase exists[] = {
        {"both.txt", true}, {"pack_only.txt", true}, {"disk_only.txt", true}, {"redirected.txt", true},
        {"missing.txt", false}, {"folder", false}, {"xml\\back.txt", true}, {"to_nothing.txt", false},
    };
    for (const ExistsCase& c : exists)
        EXPECT_EQ(data.files.FileExists(c.path), c.exists) << c.path;
}

TEST(FileSystem, ReadingNeverWrites)
{
    DataFolder data;
    data.Disk("keep.txt", "content");
    data.files.Init();
    // With fopen, mode "w" would empty the file. ReadFile has to read whatever mode it is given,
    // so the content must survive the call.
    SFileData file = data.files.ReadFile("keep.txt", "w");
    EXPECT_FALSE(file.failed);
    EXPECT_EQ(fixtures::ReadText(data.temp / "Resources/keep.txt"), "content");
}

TEST(FileSystem, ListingsAndFolderTests)
{
    DataFolder data;
    for (const char* name : {"atlases/b.xml", "atlases/a.xml", "atlases/c.xml", "atlases/sub/x.xml", "loose/z.txt",
                             "loose/B.txt", "loose/a.txt", "xml/levels/1/scene.xml", "target/t.txt"})
        data.Disk(name, "x");
    data.temp.MakeFolder("Resources/empty");
    PackBuilder pack;
    pack.Add("atlases/b.xml", "x");
    // Listings come from this index, not from the entry table: the table holds only atlases/b.xml,
    // yet a.xml is listed too. The index order is kept, so b.xml stays before a.xml.
    pack.index = R"(<pack>
        <directory name="atlases"><file name="b.xml"/><file name="a.xml"/></directory>
        <directory name="xml\levels"><file name="1"/></directory>
        <directory name="nothing"/>
        <directory name="packed_only"><file name="f\g.txt"/></directory>
        <directory name="packed_only"><file name="h.txt"/></directory>
    </pack>)";
    data.Pack(pack);
    // Redirects apply to file names only. If listings followed them, "loose" would give t.txt from
    // "target".
    data.map.SetRedirect("loose", "target");
    data.files.Init();

    using Names = std::vector<std::string>;
    struct Case { const char* folder; Names names; bool exists; };
    // "Sorted" means by character code: B is 66, a is 97 and z is 122, so B.txt comes first. For
    // "xml/levels" the name 1 is a folder on the disk, so a disk listing includes subfolders. A
    // folder that the pack lists without files does not exist, while an empty one on the disk
    // does.
    const Case cases[] = {
        {"atlases", {"b.xml", "a.xml"}, true},                 // the pack's list ignores the disk
        {"loose", {"B.txt", "a.txt", "z.txt"}, true},          // the disk's, sorted; not redirected
        {"xml/levels", {"1"}, true},                           // the pack's "xml\levels" is another name
        {"xml\\levels", {"1"}, true},
        {"packed_only", {"f/g.txt", "h.txt"}, true},           // a folder listed twice joins its lists
        {"nothing", {}, false},
        {"empty", {}, true},
        {"missing", {}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(data.files.ListDirectory(c.folder), c.names) << c.folder;
        EXPECT_EQ(data.files.DirectoryExists(c.folder), c.exists) << c.folder;
    }
    // A path that exists but names a file is not a folder.
    EXPECT_FALSE(data.files.DirectoryExists("target/t.txt"));
}

TEST(FileSystem, MissingPackReadsTheDisk)
{
    DataFolder data;
    data.Disk("xml/config.xml", "<elements/>");
    // Made before Init, because the point is that a missing pack prints nothing at all, neither a
    // note nor an error.
    ConsoleCapture capture;
    data.files.Init();
    EXPECT_FALSE(data.files.GetPack().IsOpen());
    EXPECT_EQ(data.Read("xml/config.xml"), "<elements/>");
    EXPECT_EQ(data.files.ListDirectory("xml"), std::vector<std::string>{"config.xml"});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(FileSystem, PackBesideTheDataFolderComesFirst)
{
    DataFolder data;
    // Only the folder is made, with no pack beside it yet, so the first Init below has to look
    // elsewhere.
    data.temp.MakeFolder("Resources");
    fixtures::TempFolder current;
    current.Write("game.pack", PackBuilder().Add("which.txt", "current folder").Build());
    // Declared after the folder it enters, so the old current folder is restored before this one
    // is removed.
    fixtures::ScopedCurrentFolder inCurrent(current.Path());
    {
        // A separate file system with no redirect map set: Init and reading have to work without
        // one.
        CFileSystem files;
        files.SetDataFolder(Utf8ToWide(data.temp / "Resources/"));
        files.Init();
        SFileData file = files.ReadFile("which.txt");
        ASSERT_FALSE(file.failed);
        // "current folder" is 14 characters long; the length is given because the data is raw
        // bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(file.data.get()), 14), "current folder");
    }
    // Now both places hold a pack with the same entry, and the text read tells which one was
    // opened.
    data.Pack(PackBuilder().Add("which.txt", "beside"));
    data.files.Init();
    EXPECT_EQ(data.Read("which.txt"), "beside");
    // The pack's own name goes through the edition map.
    data.temp.Write("other.pack", PackBuilder().Add("which.txt", "mapped").Build());
    data.map.SetRedirect("game.pack", "other.pack");
    // A second Init on the same object has to drop the pack already open and look the name up
    // again.
    data.files.Init();
    EXPECT_EQ(data.Read("which.txt"), "mapped");
}

TEST(FileSystem, WritesReplaceThroughATemporaryFile)
{
    DataFolder data;
    data.Disk("saves/keep.txt", "old");
    const std::wstring path = Utf8ToWide(data.temp / "Resources/saves/keep.txt");
    // WriteFileWide takes a full path, while WriteFile below takes a name inside the data folder.
    EXPECT_TRUE(data.files.WriteFileWide(path, "new", 3));
    EXPECT_EQ(fixtures::ReadText(data.temp / "Resources/saves/keep.txt"), "new");
    EXPECT_TRUE(data.files.WriteFile("saves/other.txt", "abc", 3));
    EXPECT_EQ(fixtures::ReadText(data.temp / "Resources/saves/other.txt"), "abc");
    // Writing zero bytes is a success and still makes the file.
    EXPECT_TRUE(data.files.WriteFile("saves/zero.txt", "", 0));
    EXPECT_TRUE(std::filesystem::exists(data.temp / "Resources/saves/zero.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(data.temp / "Resources/saves"))
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path(); // no temporary file is left

    ConsoleCapture capture;
    // Missing parent folders are not made; the write fails and prints an error.
    EXPECT_FALSE(data.files.WriteFileWide(Utf8ToWide(data.temp / "no/such/folder.txt"), "x", 1));
    EXPECT_TRUE(capture.HasErrors());
    // A failed write leaves the old file whole.
    chmod((data.temp / "Resources/saves").c_str(), 0500);
    // Mode 0500 takes away the right to create files in the folder, so the temporary file cannot
    // be made. Root is not bound by permission bits, and the write would succeed, so the check is
    // skipped there.
    if (geteuid() != 0)
    {
        EXPECT_FALSE(data.files.WriteFileWide(path, "lost", 4));
        EXPECT_EQ(fixtures::ReadText(data.temp / "Resources/saves/keep.txt"), "new");
    }
    // Gives the write permission back; without it TempFolder could not delete the files inside,
    // and would leave them behind silently.
    chmod((data.temp / "Resources/saves").c_str(), 0700);
}

TEST(FileSystem, AWriteNeverFollowsALinkPlacedBesideTheTarget)
{
    DataFolder data;
    data.Disk("saves/players.dat", "old");
    data.temp.Write("victim.txt", "precious");
    const std::string saves = data.temp / "Resources/saves";
    // A link at the name an earlier version wrote through, and at the target's plain temporary names.
    for (const char* name : {"players.dat.tmp", "players.dat.tmp.tmp", "players.dat~"})
        ASSERT_EQ(symlink((data.temp / "victim.txt").c_str(), (saves + "/" + name).c_str()), 0) << name;

    // The mask is fixed so that the mode checked below does not depend on who runs the test: 0666
    // without the bits of 022 gives 0644.
    const mode_t mask = umask(022);
    // Written twice, so that the second write also has to replace a file made by the first.
    for (const std::string content : {"first", "second"})
        EXPECT_TRUE(data.files.WriteFileWide(Utf8ToWide(saves + "/players.dat"), content.data(), content.size()));
    umask(mask);
    EXPECT_EQ(fixtures::ReadText(data.temp / "victim.txt"), "precious");
    EXPECT_EQ(fixtures::ReadText(saves + "/players.dat"), "second");
    struct stat written{};
    // lstat looks at the name itself. stat would follow a link and report the regular file behind
    // it.
    ASSERT_EQ(lstat((saves + "/players.dat").c_str(), &written), 0);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_mode & 0777, 0644u); // as any new file of the user's, not a private one
    // Nothing is left beside it but what was there.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(saves))
        names.push_back(entry.path().filename().string());
    // A folder is iterated in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"players.dat", "players.dat.tmp", "players.dat.tmp.tmp", "players.dat~"}));
}

TEST(FileSystem, OnlyRegularFilesOpenAndNoOpenWaits)
{
    DataFolder data;
    data.Disk("saves/regular.dat", "bytes");
    const std::string saves = data.temp / "Resources/saves";
    // A plain open of a FIFO for reading or writing waits until the other end is opened, which
    // nobody does here but the guard.
    fixtures::MakeFifo(saves + "/fifo.dat");
    std::filesystem::create_directory(saves + "/folder.dat");
    // Binding a local socket to a path leaves a socket node there, which is the third kind of
    // non-regular file in the cases.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = saves + "/socket.dat";
    // sun_path is a small fixed array. The path must be strictly shorter, so that the zeroed
    // address keeps a terminating zero after the copy.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Started once the FIFO exists. It has the default patience of five seconds for all the opens
    // until Stop.
    fixtures::FifoGuard guard({saves + "/fifo.dat"});

    struct Case
    {
        const char* name;
        const char* mode;
        bool opens;
        // Whether the refusal prints an error. A FIFO or a socket is reported, while a missing
        // file or a folder just gives null.
        bool reported;
    };
    const Case cases[] = {
        {"regular.dat", "rb", true, false}, {"regular.dat", "ab", true, false}, {"new.dat", "wb", true, false},
        {"missing.dat", "rb", false, false}, {"fifo.dat", "rb", false, true},   {"fifo.dat", "wb", false, true},
        {"fifo.dat", "r+b", false, true},    {"socket.dat", "rb", false, true}, {"folder.dat", "rb", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        const std::string path = saves + "/" + c.name;
        // A new capture for each case, so that an error from one does not count for the next.
        ConsoleCapture console;
        std::FILE* file = data.files.OpenFileWide(Utf8ToWide(path), Utf8ToWide(c.mode));
        EXPECT_EQ(file != nullptr, c.opens);
        if (file)
            std::fclose(file);
        EXPECT_EQ(console.HasErrors(), c.reported);
        if (c.reported)
        {
            EXPECT_TRUE(console.Contains("ERROR: " + path + " is not a regular file: it is not opened and is left alone"));
        }
    }
    // Checks that the stream handed back is usable and stands at the start; the "ab" case above
    // opened this file but added nothing.
    std::FILE* regular = data.files.OpenFileWide(Utf8ToWide(saves + "/regular.dat"), L"rb");
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(std::fgetc(regular), 'b');
    std::fclose(regular);
    // The data folder's reads do not wait on a FIFO either.
    EXPECT_EQ(data.Read("saves/fifo.dat"), "<failed>");
    EXPECT_FALSE(data.files.FileExists("saves/fifo.dat"));
    // Stop returns true once the patience has run out, so slow steps added above this line would
    // use up the same five seconds.
    EXPECT_FALSE(guard.Stop()) << "an open waited on the FIFO";
    struct stat fifo{};
    // The FIFO must still be there as a FIFO: the "wb" case may not replace it with a regular
    // file.
    ASSERT_EQ(::lstat((saves + "/fifo.dat").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    ::close(listener);
}

TEST(FileSystem, FoldersFilesAndCopies)
{
    DataFolder data;
    data.Disk("src.txt", "disk bytes");
    data.Disk("mapped_src.txt", "mapped bytes");
    data.Pack(PackBuilder().Add("src.txt", "pack bytes"));
    data.map.SetRedirect("alias.txt", "mapped_src.txt");
    data.files.Init();

    const std::wstring folder = Utf8ToWide(data.temp / "made");
    // Creating a folder succeeds only when it is new, so the second call returns false though the
    // folder is there.
    EXPECT_TRUE(data.files.CreateDirectoryWide(folder));
    EXPECT_FALSE(data.files.CreateDirectoryWide(folder));
    EXPECT_TRUE(data.files.IsDirectoryWide(folder));
    EXPECT_FALSE(data.files.IsDirectoryWide(Utf8ToWide(data.temp / "Resources/src.txt")));
    // Only the last level is created; a and a/b do not exist, so this fails.
    EXPECT_FALSE(data.files.CreateDirectoryWide(Utf8ToWide(data.temp / "a/b/c")));

    // The pack is not consulted for a copy's source; the edition map is.
    EXPECT_TRUE(data.files.CopyFile("src.txt", data.temp / "copy.txt"));
    EXPECT_EQ(fixtures::ReadText(data.temp / "copy.txt"), "disk bytes");
    // The destination exists by now and is overwritten.
    EXPECT_TRUE(data.files.CopyFile("alias.txt", data.temp / "copy.txt"));
    EXPECT_EQ(fixtures::ReadText(data.temp / "copy.txt"), "mapped bytes");
    EXPECT_FALSE(data.files.CopyFile("missing.txt", data.temp / "copy2.txt"));

    EXPECT_TRUE(data.files.DeleteFileWide(Utf8ToWide(data.temp / "copy.txt")));
    EXPECT_FALSE(data.files.DeleteFileWide(Utf8ToWide(data.temp / "copy.txt")));
    // Deleting is for files only: a folder is refused, even an empty one.
    EXPECT_FALSE(data.files.DeleteFileWide(folder));

    {
        // Unlike reads, CreateDirectory and OpenFile go by the current folder and not by the data
        // folder, so the test moves into the temporary one.
        fixtures::ScopedCurrentFolder here(data.temp.Path());
        EXPECT_TRUE(data.files.CreateDirectory("relative"));
        EXPECT_TRUE(std::filesystem::is_directory(data.temp / "relative"));
        // The system reports the current folder with links resolved, and the temporary folder may
        // be reached through a link, hence canonical.
        EXPECT_EQ(data.files.GetCurrentDirectory(), Utf8ToWide(std::filesystem::canonical(data.temp.Path()).string()));
        // OpenFile maps the name and opens it relative to the current folder.
        data.temp.Write("real.log", "r");
        data.map.SetRedirect("asked.log", "real.log");
        std::FILE* file = data.files.OpenFile("asked.log", "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fgetc(file), 'r');
        std::fclose(file);
        // This moves the whole process; the guard above brings it back at the end of the block.
        EXPECT_TRUE(data.files.SetCurrentDirectory(Utf8ToWide(data.temp / "made")));
        EXPECT_FALSE(data.files.SetCurrentDirectory(Utf8ToWide(data.temp / "nowhere")));
    }
    std::wstring exe = data.files.GetExecutablePath();
    // Holds only while the test program's path contains "tests_core"; renaming the program means
    // changing this too.
    EXPECT_NE(WideToUtf8(exe).find("tests_core"), std::string::npos);
}

// A copy to a wide path, as the extras copy a wallpaper into the documents folder: through the
// interface, from the disk (never the pack) after the edition map, replacing what is there.
TEST(FileSystem, CopyToAWideDestination)
{
    DataFolder data;
    data.Disk("images/result/hill.png", "disk picture");
    data.Disk("images/edition/hill.png", "edition picture");
    data.Pack(PackBuilder().Add("images/result/hill.png", "pack picture"));
    data.files.Init();
    // Accented letters here and a Chinese character in the file name make the copy depend on a
    // correct conversion between wide text and UTF-8.
    const std::filesystem::path documents = data.temp.Path() / "Dokumente \u00e9t\u00e9";
    std::filesystem::create_directories(documents);
    // Called through the interface, so that the overload with a wide destination has to be
    // declared there and not just in CFileSystem.
    IFileSystem& files = data.files;
    const std::wstring destination = Utf8ToWide((documents / "Hill \u5c71.png").string());

    EXPECT_TRUE(files.CopyFile("images/result/hill.png", destination));
    EXPECT_EQ(fixtures::ReadText((documents / "Hill \u5c71.png").string()), "disk picture");
    // Set after Init and still followed by the next copy, since the map is consulted at each call.
    data.map.SetRedirect("images/result/hill.png", "images/edition/hill.png");
    EXPECT_TRUE(files.CopyFile("images/result/hill.png", destination));
    EXPECT_EQ(fixtures::ReadText((documents / "Hill \u5c71.png").string()), "edition picture");

    // A missing source or a destination folder that does not exist: false, nothing made.
    EXPECT_FALSE(files.CopyFile("images/result/none.png", Utf8ToWide((documents / "none.png").string())));
    EXPECT_FALSE(std::filesystem::exists(documents / "none.png"));
    EXPECT_FALSE(files.CopyFile("images/edition/hill.png", Utf8ToWide((documents / "no/such/hill.png").string())));
}

TEST(SpecialFolders, SaveDirectoryLevels)
{
    fixtures::TempFolder home;
    // The folder "data" does not exist yet, so GetSaveDirectory has to make every level, this one
    // included.
    fixtures::ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
    EXPECT_EQ(GetSaveDirectory("Company", "Product", ""), Utf8ToWide(home / "data/Company/Product/"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "data/Company/Product"));
    // A publisher becomes the outermost level; with an empty one that level is left out, as above,
    // and no doubled slash appears.
    EXPECT_EQ(GetSaveDirectory("Company", "Product", "Publisher"),
              Utf8ToWide(home / "data/Publisher/Company/Product/"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "data/Publisher/Company/Product"));
    // Asked again, the folders already exist.
    EXPECT_EQ(GetSaveDirectory("Company", "Product", ""), Utf8ToWide(home / "data/Company/Product/"));
    CFileSystem files;
    // The application data folder comes without a final slash, while the save folder ends in one.
    EXPECT_EQ(files.GetAppDataDirectory(), Utf8ToWide(home / "data"));
}

TEST(SpecialFolders, AppDataFallsBackToTheHomeFolder)
{
    fixtures::TempFolder home;
    fixtures::ScopedEnv homeVar("HOME", home.Path().c_str());
    // The XDG rules accept only absolute paths here, so a relative value counts as unset and HOME
    // is used.
    fixtures::ScopedEnv relative("XDG_DATA_HOME", "relative/is/ignored");
    CFileSystem files;
    EXPECT_EQ(files.GetAppDataDirectory(), Utf8ToWide(home / ".local/share"));
    // A new account has no ~/.local/share yet.
    EXPECT_EQ(GetSaveDirectory("C", "P", ""), Utf8ToWide(home / ".local/share/C/P/"));
    EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/C/P"));
}

TEST(SpecialFolders, DocumentsFolder)
{
    fixtures::TempFolder home;
    fixtures::ScopedEnv homeVar("HOME", home.Path().c_str());
    fixtures::ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg").c_str());
    // No user-dirs.dirs exists yet, so the answer is the default, Documents under HOME.
    EXPECT_EQ(GetDocumentsDirectory(), Utf8ToWide(home / "Documents"));
    // The reader has to pass over the comment and the desktop line, and to put HOME's value in
    // place of $HOME.
    home.Write("cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                     "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(GetDocumentsDirectory(), Utf8ToWide(home / "Dokumente"));
    home.Write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/papers/\"\n");
    // An absolute path is taken as it is, less its final slash. The three different answers also
    // show that the file is read again at each call.
    EXPECT_EQ(GetDocumentsDirectory(), L"/srv/papers");
}

TEST(SpecialFolders, WallpaperStartsGsettingsWithoutAShell)
{
    fixtures::TempFolder temp;
    // A stand-in gsettings that records its arguments, one per line.
    temp.Write("bin/gsettings", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + (temp / "args.txt") +
                                    "\"\nexit 0\n");
    chmod((temp / "bin/gsettings").c_str(), 0755);
    // The name holds a space, quotes and a command substitution. A shell would run the part in
    // brackets; passed as a plain argument, it stays text.
    const std::string picture = temp / "my pic $(touch pwned) 'q'.png";
    temp.Write("my pic $(touch pwned) 'q'.png", "png");
    {
        fixtures::ScopedEnv path("PATH", (temp / "bin").c_str());
        // If the command in the name did run, its file would appear here, where the next check
        // looks.
        fixtures::ScopedCurrentFolder here(temp.Path());
        EXPECT_TRUE(SetDesktopWallpaper(Utf8ToWide(picture)));
        EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
        // A missing picture is refused before gsettings is started; a call for it would show up in
        // args.txt below.
        EXPECT_FALSE(SetDesktopWallpaper(Utf8ToWide(temp / "missing.png")));
    }
    // Each byte outside the plain set becomes % and its hex code: space is 20, $ is 24, the
    // brackets are 28 and 29, and the quote is 27. Letters, dots and slashes stay.
    const std::string uri = "file://" + temp.Path().string() + "/my%20pic%20%24%28touch%20pwned%29%20%27q%27.png";
    // Two runs of four arguments each, one for the light and one for the dark picture, in this
    // order.
    const std::string expected = "set\norg.gnome.desktop.background\npicture-uri\n" + uri +
                                 "\nset\norg.gnome.desktop.background\npicture-uri-dark\n" + uri + "\n";
    EXPECT_EQ(fixtures::ReadText(temp / "args.txt"), expected);

    // Without gsettings, or when it fails, the wallpaper is not set.
    {
        // This folder was never made, so no program can be found through PATH.
        fixtures::ScopedEnv path("PATH", (temp / "empty").c_str());
        EXPECT_FALSE(SetDesktopWallpaper(Utf8ToWide(picture)));
    }
    // Here the program starts but ends with status 1, which has to count as a failure too.
    temp.Write("fail/gsettings", "#!/bin/sh\nexit 1\n");
    chmod((temp / "fail/gsettings").c_str(), 0755);
    {
        fixtures::ScopedEnv path("PATH", (temp / "fail").c_str());
        EXPECT_FALSE(SetDesktopWallpaper(Utf8ToWide(picture)));
    }
}

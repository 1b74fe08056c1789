/*
 * Checks CGamePack, and CFileSystem on top of it, with packs made by the packer program from real
 * folders and with packs put together from chosen fields by PackBuilder. Opening goes through the
 * header, the table of entries and the index of folders; an entry's range is checked when it is
 * read. A bad header or a cut table refuses the whole pack, while a fault in the index or in one
 * entry costs only that part. Reads look names up in the table, listings use the index. A
 * ConsoleCapture has to exist before the call whose messages it should see.
 */
#include "Concat.h"
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/FileSystem.h"
#include "core/GamePack.h"
#include "core/StringUtils.h"
#include "platform/PosixSystem.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TVZ;
using fixtures::PackBuilder;

namespace
{
// Gives a failed read a text of its own, so a comparison can tell it from an empty file, which
// gives "". The length comes from size, so zero bytes inside the data are kept.
std::string Bytes(const SFileData& data)
{
    if (data.failed)
        return "<failed>";
    return std::string(reinterpret_cast<const char*>(data.data.get()), static_cast<size_t>(data.size));
}

// The folder is declared before the pack and so is destroyed after it, which keeps the pack's file
// in place for as long as the pack lives.
struct PackFile
{
    fixtures::TempFolder temp;
    CGamePack pack;
    bool Open(const std::string& bytes)
    {
        temp.Write("game.pack", bytes);
        return pack.OpenFile(temp / "game.pack");
    }
};
} // namespace

TEST(GamePack, BuiltByTheToolAndReadBack)
{
    fixtures::TempFolder temp;
    // The explicit 10 keeps the two zero bytes at the end of the picture data; without a length
    // the string would stop at the first of them.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"xml/config.xml", "<elements/>"},
        {"xml/strings.xml", "<strings_file version=\"TVQ\"/>"},
        {"atlases/b.xml", "<atlas/>"},
        {"atlases/a.xml", "<atlas2/>"},
        {"atlases/textures/a.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"localization/en/language.xml", "<elements/>"},
        {"empty.txt", ""},
        {"top.txt", std::string(70000, 'z')},
    };
    for (const auto& [name, content] : files)
        temp.Write("Resources/" + name, content);
    // No file stands for this folder, so only the listing of "xml" can show it, and the pack and
    // the disk must agree there.
    temp.MakeFolder("Resources/xml/empty_folder");

    const std::string packer = std::string(TVZ_TEST_BIN_DIR) + "/packer";
    ASSERT_EQ(platform::RunProgram({packer, temp / "Resources", temp / "game.pack"}, true), 0);

    // The same answers from the pack as from the loose files.
    CFileSystem loose;
    loose.SetDataFolder(Utf8ToWide(temp / "Resources/"));
    CFileSystem packed;
    packed.SetDataFolder(Utf8ToWide(temp / "Resources/"));
    packed.Init();
    ASSERT_TRUE(packed.GetPack().IsOpen());
    // With the loose files moved away, packed can answer only from the pack. The loose file system
    // is pointed at the new place further down.
    std::filesystem::rename(temp / "Resources", temp / "Moved");
    for (const auto& [name, content] : files)
    {
        EXPECT_EQ(Bytes(packed.GetPack().ReadEntry(name)), content) << name;
        EXPECT_EQ(Bytes(packed.ReadFile(name)), content) << name;
    }
    // Only files count as entries; folders, the empty one included, add none.
    EXPECT_EQ(packed.GetPack().GetEntries().size(), files.size());
    loose.SetDataFolder(Utf8ToWide(temp / "Moved/"));
    for (const char* folder : {"atlases", "xml", "localization/en", "atlases/textures", ""})
    {
        EXPECT_EQ(packed.ListDirectory(folder), loose.ListDirectory(folder)) << folder;
        EXPECT_TRUE(packed.DirectoryExists(folder)) << folder;
    }
    // Names come back sorted and without their path, with subfolders among the files, although
    // b.xml was written before a.xml.
    EXPECT_EQ(packed.ListDirectory("atlases"), (std::vector<std::string>{"a.xml", "b.xml", "textures"}));
    EXPECT_FALSE(packed.DirectoryExists("missing"));
}

TEST(GamePack, ToolRefusesBadArguments)
{
    fixtures::TempFolder temp;
    const std::string packer = std::string(TVZ_TEST_BIN_DIR) + "/packer";
    EXPECT_NE(platform::RunProgram({packer, temp / "no_such_folder", temp / "out.pack"}, true), 0);
    EXPECT_NE(platform::RunProgram({packer}, true), 0);
    // The relative name has 200 + 1 + 100 = 301 characters, more than a whole table entry of 264
    // bytes can hold, though each part alone is short enough for a file name.
    temp.Write("in/" + std::string(200, 'n') + "/" + std::string(100, 'm'), "long name");
    EXPECT_NE(platform::RunProgram({packer, temp / "in", temp / "out.pack"}, true), 0);
    EXPECT_FALSE(std::filesystem::exists(temp / "out.pack"));
}

TEST(GamePack, EntryNames)
{
    struct Case { std::string field; std::string name; };
    const Case cases[] = {
        {"xml\\config.xml~", "xml/config.xml"}, // backslashes become "/", the extra character goes
        {"xml/config.xml!", "xml/config.xml"},
        {"a", ""},
        {"", ""},
        {std::string(255, 'n'), std::string(254, 'n')},
    };
    for (const Case& c : cases)
    {
        PackFile file;
        PackBuilder builder;
        // The field is pushed as it stands because Add takes the finished name. Reading drops the
        // field's last character, whatever it is: "a" turns into "" and 255 characters into 254.
        // An empty field stays empty.
        builder.entries.push_back({c.field, "data"});
        ASSERT_TRUE(file.Open(builder.Build()));
        // Stops the test before begin() is dereferenced on a pack without entries.
        ASSERT_EQ(file.pack.GetEntries().size(), 1u) << c.field;
        EXPECT_EQ(file.pack.GetEntries().begin()->first, c.name);
        EXPECT_EQ(Bytes(file.pack.ReadEntry(c.name)), "data");
    }
}

TEST(GamePack, LaterDuplicateWins)
{
    PackFile file;
    PackBuilder builder;
    // Both "a.txt" entries are stored in the table but share one name, so three entries leave two.
    // Lookup is case-sensitive, so "A.txt" further down finds nothing.
    builder.Add("a.txt", "first").Add("b.txt", "other").Add("a.txt", "second");
    ASSERT_TRUE(file.Open(builder.Build()));
    EXPECT_EQ(file.pack.GetEntries().size(), 2u);
    EXPECT_EQ(Bytes(file.pack.ReadEntry("a.txt")), "second");
    EXPECT_EQ(Bytes(file.pack.ReadEntry("b.txt")), "other");
    EXPECT_EQ(Bytes(file.pack.ReadEntry("A.txt")), "<failed>");
}

TEST(GamePack, BadHeadersAndTruncation)
{
    // The cuts below count 16 header bytes (8 of magic, 4 of version, 4 of table length) and 264
    // for each entry. So 16 + 264 + 100 ends inside the second entry, and 16 + 528 + 6 ends six
    // bytes past the table, in the index.
    const std::string good = PackBuilder().Add("a.txt", "aaaa").Add("b.txt", "bb").Build();
    auto withMagic = [](const std::string& magic) {
        PackBuilder b;
        b.Add("a.txt", "aaaa");
        b.magic = magic;
        return b.Build();
    };
    PackBuilder version2;
    version2.version = 2;
    version2.Add("a.txt", "aaaa");
    PackBuilder shortTable;
    shortTable.Add("a.txt", "aaaa");
    // Claims room for three more entries than were added, which reaches past the end of this small
    // file.
    shortTable.tableLengthShift = 264 * 3;
    struct Case { const char* what; std::string bytes; bool opens; std::string line; };
    // Literals with zero bytes need their explicit lengths, or they would end early. The last case
    // reports an error and still opens, because the table before the index is complete.
    const Case cases[] = {
        {"good", good, true, ""},
        {"magic TVZPAC", withMagic(std::string("TVZPAC\0\0", 8)), false, "This is dont TVZ Game Pack!"},
        {"magic other", withMagic(std::string("ZIPFILE\0", 8)), false, "This is dont TVZ Game Pack!"},
        {"empty file", "", false, "This is dont TVZ Game Pack!"},
        {"short magic", "TVZP", false, "This is dont TVZ Game Pack!"},
        {"version 2", version2.Build(), false, "Pack version isn't 1!"},
        {"no version", std::string("TVZPACK\0\1\0", 10), false, "Pack version isn't 1!"},
        {"no table length", std::string("TVZPACK\0\1\0\0\0\1\0", 14), false, "ERROR: Pack table is truncated!"},
        {"table past the end", shortTable.Build(), false, "ERROR: Pack table is truncated!"},
        {"cut in the table", good.substr(0, 16 + 264 + 100), false, "ERROR: Pack table is truncated!"},
        {"cut in the index", good.substr(0, 16 + 528 + 6), true, "ERROR: Pack index is truncated!"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture capture;
        PackFile file;
        EXPECT_EQ(file.Open(c.bytes), c.opens) << c.what;
        EXPECT_EQ(file.pack.IsOpen(), c.opens) << c.what;
        if (c.line.empty())
            EXPECT_TRUE(capture.Lines().empty()) << c.what;
        else
            EXPECT_EQ(capture.Lines(), std::vector<std::string>{c.line}) << c.what;
        if (!c.opens)
        {
            // A refused pack holds nothing: every read goes to the disk.
            EXPECT_TRUE(file.pack.GetEntries().empty()) << c.what;
            EXPECT_EQ(Bytes(file.pack.ReadEntry("a.txt")), "<failed>") << c.what;
            EXPECT_TRUE(file.pack.ListDirectory("").empty()) << c.what;
        }
    }
}

TEST(GamePack, EntriesOutsideTheFileFail)
{
    PackBuilder builder;
    builder.Add("good.txt", "good");
    builder.entries.push_back({"long.txt~", "xy", true, 0, 1000});            // size past the end
    builder.entries.push_back({"far.txt~", "xy", true, 1 << 30, 0});          // offset past the end
    // The size is just under 4 GiB, so an end worked out in 32 bits would wrap round to a small
    // number and seem to lie inside the file.
    builder.entries.push_back({"wrap.txt~", "xy", true, 0, 0xFFFFFFF0ll});    // offset + size past 4 GiB
    builder.entries.push_back({"noend", "xy", false});                         // a name without its end
    builder.Add("last.txt", "last");
    const std::string bytes = builder.Build();
    ConsoleCapture capture;
    PackFile file;
    ASSERT_TRUE(file.Open(bytes));
    // Entries are counted from 0: good 0, long 1, far 2, wrap 3, noend 4. The one without an end
    // is dropped and reading goes on with the next, so 5 of the 6 remain.
    EXPECT_TRUE(capture.Contains("ERROR: Pack entry 4 has a name without an end!"));
    EXPECT_EQ(file.pack.GetEntries().size(), 5u);
    EXPECT_EQ(Bytes(file.pack.ReadEntry("good.txt")), "good");
    EXPECT_EQ(Bytes(file.pack.ReadEntry("last.txt")), "last");
    for (const char* name : {"long.txt", "far.txt", "wrap.txt"})
    {
        capture.Clear();
        EXPECT_EQ(Bytes(file.pack.ReadEntry(name)), "<failed>") << name;
        EXPECT_TRUE(capture.Contains(std::string("ERROR: Pack entry lies outside the pack - ") + name));
    }
    // The whole file cut after the table: its entries fail one by one.
    PackFile cut;
    capture.Clear();
    const std::string whole = PackBuilder().Add("a.txt", "aaaa").Build();
    // The cut takes two of the entry's four bytes. The read then fails as a whole instead of
    // returning "aa".
    ASSERT_TRUE(cut.Open(whole.substr(0, whole.size() - 2)));
    EXPECT_EQ(Bytes(cut.pack.ReadEntry("a.txt")), "<failed>");
    EXPECT_TRUE(capture.HasErrors());
}

TEST(GamePack, OddTableLengths)
{
    // A length that is not a multiple of 264 reads whole entries while some length remains.
    PackBuilder longer;
    longer.Add("a.txt", "a").Add("b.txt", "b");
    // Two entries take 528 bytes, and 528 - 263 = 265. The first entry uses 264 of them, and the 1
    // that remains is enough for the second to be read whole.
    longer.tableLengthShift = -263;
    PackFile file;
    ASSERT_TRUE(file.Open(longer.Build()));
    EXPECT_EQ(file.pack.GetEntries().size(), 2u);
    // A negative length reads no entries; the index follows at once.
    PackBuilder negative;
    // No entries were added, so the stored length is 0 - 1000 = -1000.
    negative.tableLengthShift = -1000;
    negative.index = R"(<pack><directory name="d"><file name="f"/></directory></pack>)";
    PackFile empty;
    ASSERT_TRUE(empty.Open(negative.Build()));
    EXPECT_TRUE(empty.pack.GetEntries().empty());
    EXPECT_EQ(empty.pack.ListDirectory("d"), std::vector<std::string>{"f"});
}

TEST(GamePack, IndexOfFolders)
{
    PackBuilder builder;
    builder.Add("xml/levels/1/scene.xml", "s");
    // Folder names stay as written, backslash included, while a backslash in a file name becomes
    // "/". Elements other than directory and file are skipped, a folder that appears twice gathers
    // both lists, and the root may have any name. The last tag is unfinished, so parsing breaks
    // off there.
    builder.index = R"(<anything>
        <directory name="xml\levels"><file name="1"/></directory>
        <directory name="atlases"><file name="a\b.xml"/><other name="x"/></directory>
        <note name="ignored"/>
        <directory name="atlases"><file name="c.xml"/></directory>
        <directory name="cut"><file name="one"/><file name="two"/></directory><directory name="never" )";
    ConsoleCapture capture;
    PackFile file;
    ASSERT_TRUE(file.Open(builder.Build()));
    EXPECT_TRUE(file.pack.ListDirectory("xml/levels").empty());
    EXPECT_EQ(file.pack.ListDirectory("xml\\levels"), std::vector<std::string>{"1"});
    EXPECT_EQ(file.pack.ListDirectory("atlases"), (std::vector<std::string>{"a/b.xml", "c.xml"}));
    // The index that does not parse keeps what was read before the fault.
    EXPECT_EQ(file.pack.ListDirectory("cut"), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(file.pack.ListDirectory("never").empty());
    // Reading an entry never consults the index.
    EXPECT_EQ(Bytes(file.pack.ReadEntry("xml/levels/1/scene.xml")), "s");
}

TEST(GamePack, ZeroSizedEntryIsAnEmptyBlock)
{
    PackFile file;
    ASSERT_TRUE(file.Open(PackBuilder().Add("empty.txt", "").Build()));
    SFileData data = file.pack.ReadEntry("empty.txt");
    // An empty entry is a successful read of size 0, which callers must be able to tell from a
    // failed one.
    EXPECT_FALSE(data.failed);
    EXPECT_EQ(data.size, 0);
}

TEST(GamePack, ReadsFromTwoThreadsGetTheirOwnBytes)
{
    PackBuilder builder;
    // Each entry has its own length and letter, so bytes or sizes mixed up between the threads
    // show in the comparison.
    for (int i = 0; i < 16; ++i)
        builder.Add(Concat("f", std::to_string(i)), std::string(1000 + i, static_cast<char>('a' + i)));
    PackFile file;
    ASSERT_TRUE(file.Open(builder.Build()));
    // Both threads add to this counter, so it is atomic, and it is read only after both have been
    // joined.
    std::atomic<int> wrong{0};
    auto reader = [&](int start) {
        for (int round = 0; round < 200; ++round)
        {
            // Starting at 0 and 7 puts the threads on different entries in equal rounds: round 9
            // reads entry 9 in one and 16 % 16 = 0 in the other.
            int i = (start + round) % 16;
            if (Bytes(file.pack.ReadEntry(Concat("f", std::to_string(i)))) != std::string(1000 + i, static_cast<char>('a' + i)))
                ++wrong;
        }
    };
    std::thread a(reader, 0);
    std::thread b(reader, 7);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(GamePack, ShippedResourcesReadTheSameFromThePack)
{
    // Only the pack beside an empty data folder, against the loose files.
    fixtures::TempFolder temp;
    temp.MakeFolder("Resources");
    const std::string packer = std::string(TVZ_TEST_BIN_DIR) + "/packer";
    ASSERT_EQ(platform::RunProgram({packer, TVZ_TEST_DATA_DIR, temp / "game.pack"}, true), 0);
    CFileSystem packed;
    packed.SetDataFolder(Utf8ToWide(temp / "Resources/"));
    packed.Init();
    CFileSystem loose;
    loose.SetDataFolder(Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    loose.Init();
    ASSERT_TRUE(packed.GetPack().IsOpen());
    int compared = 0;
    const std::filesystem::path root(TVZ_TEST_DATA_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        // Names in the pack are relative to the data folder and use "/", so the path from the disk
        // is brought into that form first.
        const std::string name = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory())
        {
            EXPECT_EQ(packed.ListDirectory(name), loose.ListDirectory(name)) << name;
            continue;
        }
        EXPECT_EQ(Bytes(packed.ReadFile(name)), Bytes(loose.ReadFile(name))) << name;
        ++compared;
    }
    // Without this check a data folder with no files would pass, since the loop would have
    // compared nothing.
    EXPECT_GT(compared, 0);
    for (const char* folder : {"localization/en", "localization/de"})
        EXPECT_TRUE(packed.DirectoryExists(folder)) << folder;
}

/*
 * These GoogleTest cases pin down how CPlayersManager keeps player slots, compares names,
 * scrambles profiles and survives a save folder in a bad state. Two fixtures carry the file tests:
 * the base one points XDG_DATA_HOME at a temporary folder, and the derived one adds a profile
 * class with a progress number and a chosen save path. A typical test adds players, saves, alters
 * files on disk, then lets Restart load the same folder into a second manager and compares the
 * two. Loading can itself repair, renumber or remove files, so damage has to be done before
 * Restart and file checks come after it.
 */
#include "TestApplication.h"

#include "ConsoleCapture.h"
#include "FifoGuard.h"
#include "core/StringUtils.h"
#include "sound/Sound.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace TVZ;
namespace fs = std::filesystem;

TEST(PlayersList, InitMakesFreeSlotsAndTheSpareProfile)
{
    // The negative count must behave like 0: no slots, while the spare profile still exists.
    const int counts[] = {8, 1, 0, -3};
    for (int count : counts)
    {
        CPlayersManager players;
        players.Init(count);
        const int slots = count > 0 ? count : 0;
        // ASSERT leaves the test at once on a wrong count, so the loop below does not dereference
        // a slot that is not there.
        ASSERT_EQ(players.GetPlayersCount(), slots) << count;
        for (int i = 0; i < slots; ++i)
        {
            EXPECT_EQ(players.GetProfile(i)->m_Index, i);
            EXPECT_FALSE(players.GetProfile(i)->m_Created);
        }
        // Both ends are probed: one past the last slot and the index -1, which belongs to the
        // spare but is not a slot number for GetProfile.
        EXPECT_EQ(players.GetProfile(slots), nullptr);
        EXPECT_EQ(players.GetProfile(-1), nullptr);
        EXPECT_EQ(players.m_Current, -1);
        CBasePlayer* spare = players.GetCurrentPlayer();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->m_Index, -1);
        EXPECT_TRUE(spare->m_Created);
        EXPECT_EQ(spare->GetName(), L"");
        EXPECT_FALSE(spare->m_Fullscreen); // reset
        EXPECT_EQ(spare->m_SoundVolume, 50.0f);
        // The expected kind follows the slots and not the spare: with count 8 or 1 it is 35, with
        // 0 or -3 it stays 0 although a spare was made.
        EXPECT_EQ(players.m_ProfileKind, slots > 0 ? 35 : 0);
    }
}

TEST(PlayersList, SlotsComeFromTheGamesProfileClass)
{
    // The kind 7 and the fullscreen flag are marks that the base class does not leave: a base
    // Reset ends with the flag false, so finding it true proves that the overriding Reset ran.
    struct CGameProfile : CBasePlayer
    {
        int GetKind() override { return 7; }
        void Reset() override
        {
            CBasePlayer::Reset();
            m_Fullscreen = true;
        }
    };
    CPlayersManager players;
    players.SetProfileFactory([] { return std::make_unique<CGameProfile>(); });
    // The factory has to be set before Init, because Init is what creates the slots and the spare
    // through it.
    players.Init(2);
    EXPECT_EQ(players.m_ProfileKind, 7);
    EXPECT_NE(dynamic_cast<CGameProfile*>(players.GetProfile(1)), nullptr);
    EXPECT_TRUE(players.GetCurrentPlayer()->m_Fullscreen); // the spare was reset by the game's class
}

TEST(PlayersList, AnAbsurdCountIsCappedWithAnError)
{
    ConsoleCapture console;
    CPlayersManager players;
    // Two billion still fits an int, so the count reaches Init unchanged and the cap of 1000 is
    // what limits it, not an overflow.
    players.Init(2000000000);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(players.GetPlayersCount(), 1000);
}

namespace
{
// Gives a test its own data folder and an application whose manager has three free slots. SetUp
// and TearDown are also called by hand in table tests to get a clean folder per case; the
// framework's own final TearDown then matches the last SetUp made by hand.
class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so the pattern must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/tvz_save_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        // The old value is copied into m_Old before setenv runs, because the pointer from getenv
        // may no longer be valid after the variable changes.
        const char* old = std::getenv("XDG_DATA_HOME");
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        setenv("XDG_DATA_HOME", (m_Root / "share").c_str(), 1);
        App().m_PlayersManager.Init(3);
    }
    // The variable belongs to the whole process, so it must be put back for the tests that follow
    // in the same run.
    void TearDown() override
    {
        if (m_HadOld)
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(m_Root);
    }

    CGameApplication& App() { return m_Test.App(); }
    CPlayersManager& Players() { return m_Test.App().m_PlayersManager; }
    // Reads the players list from the folder that the names Emberfold and Stonewake lead to. A
    // missing file gives an empty string, so a search in it simply fails.
    std::string ListFile() const
    {
        std::ifstream in(m_Root / "share/Emberfold/Stonewake/players.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_Root;
    std::string m_Old;
    // Tells a variable that was unset from one that was set to an empty text; TearDown removes the
    // first and restores the second.
    bool m_HadOld = false;
    // One application lives as long as the test object. Calling TearDown and SetUp by hand does
    // not rebuild it, it only initialises the players again, so settings such as the window mode
    // carry over between the cases of a table.
    TestApplication m_Test;
};
} // namespace

// The third name, when given, becomes the outermost folder: "Guild" leads to
// share/Guild/Emberfold/Stonewake, and an empty one adds no level. The stored folder ends in a
// slash, which is why the list's path is the folder with the file name simply appended.
TEST_F(SaveFolderTest, SavePathIsBuiltFromTheThreeNames)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    EXPECT_EQ(Players().m_SaveFolder, Utf8ToWide((m_Root / "share/Emberfold/Stonewake/").string()));
    EXPECT_EQ(Players().m_ListFilePath, Players().m_SaveFolder + L"players.dat");
    EXPECT_TRUE(fs::is_directory(m_Root / "share/Emberfold/Stonewake"));
    Players().SetSavePath("Emberfold", "Stonewake", "Guild");
    EXPECT_TRUE(fs::is_directory(m_Root / "share/Guild/Emberfold/Stonewake"));
}

TEST_F(SaveFolderTest, SaveFolderThatCannotBeMadeGivesAnError)
{
    // A regular file at the place of a parent folder makes creating the subfolders fail for any
    // user, root included, which removing permissions would not. The temporary stream closes at
    // the end of the statement, so the file is there before SetSavePath runs.
    std::ofstream(m_Root / "share") << "a file where the folder should be";
    ConsoleCapture console;
    Players().SetSavePath("Emberfold", "Stonewake", "");
    EXPECT_TRUE(console.HasErrors());
    // Without clearing, the error of SetSavePath would still be listed and the check after SaveAll
    // would pass whatever SaveAll did.
    console.Clear();
    Players().SaveAll(); // the write fails with its own error line, nothing more
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(SaveFolderTest, FirstRunWithTheDefaultPlayerMakesProfileZeroCurrent)
{
    // The folder is new and holds no list, so this setting alone decides whether LoadAll creates a
    // player in slot 0 or leaves the spare current.
    App().m_Config.SetBool("use_default_player", true);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, 0);
    CBasePlayer* current = Players().GetCurrentPlayer();
    EXPECT_EQ(current, Players().GetProfile(0));
    EXPECT_TRUE(current->m_Created);
    EXPECT_FALSE(Players().GetProfile(1)->m_Created);
    EXPECT_FALSE(fs::exists(m_Root / "share/Emberfold/Stonewake/players.dat")); // nothing written until a save
    Players().SaveAll();
    // The closing quote is part of the searched text, so the number must be exactly 0 and not
    // merely begin with it.
    EXPECT_NE(ListFile().find("<config current_player=\"0\""), std::string::npos) << ListFile();
}

TEST_F(SaveFolderTest, FirstRunWithoutTheDefaultPlayerKeepsTheSpareCurrent)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, -1);
    EXPECT_EQ(Players().GetCurrentPlayer()->m_Index, -1);
    EXPECT_FALSE(Players().GetProfile(0)->m_Created);
    Players().SaveAll();
    // The choice of nobody is written as -1 and not left out, since a list without the attribute
    // is read as 0.
    EXPECT_NE(ListFile().find("current_player=\"-1\""), std::string::npos) << ListFile();
}

TEST_F(SaveFolderTest, DefaultPlayerWithNoSlotsLeavesTheSpare)
{
    App().m_Config.SetBool("use_default_player", true);
    // Replaces the three slots from SetUp by none. The default player would need slot 0, so the
    // current index has to stay -1 even with the setting on.
    Players().Init(0);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    Players().LoadAll();
    EXPECT_EQ(Players().m_Current, -1);
}

TEST_F(SaveFolderTest, LoadingAppliesTheCurrentProfilesWindowMode)
{
    App().m_Config.SetBool("use_default_player", true);
    // No profile file exists in this test, so the fullscreen flag can come only from this Reset.
    struct CFullScreenProfile : CBasePlayer
    {
        void Reset() override
        {
            CBasePlayer::Reset();
            m_Fullscreen = true;
        }
    };
    Players().SetProfileFactory([] { return std::make_unique<CFullScreenProfile>(); });
    Players().Init(2);
    Players().SetSavePath("Emberfold", "Stonewake", "");
    // Checked before loading so that the change seen afterwards is the work of LoadAll.
    EXPECT_FALSE(App().m_Fullscreen);
    Players().LoadAll();
    EXPECT_TRUE(App().m_Fullscreen);
}

// One value of each stored type goes out and comes back through the save folder, and whole maps
// are compared, so an extra or lost key fails too. A file that does not exist reads as an empty
// configuration.
TEST_F(SaveFolderTest, ConfigurationFilesOfTheSaveFolderRoundTrip)
{
    Players().SetSavePath("Emberfold", "Stonewake", "");
    CConfig store;
    store.SetInt("launches", 3);
    store.SetBool("rated", true);
    store.SetString("version", "1.0");
    EXPECT_TRUE(Players().SaveConfigFile(store, "ratemyapp_config.cfg"));
    EXPECT_TRUE(fs::exists(m_Root / "share/Emberfold/Stonewake/ratemyapp_config.cfg"));
    const CConfig back = Players().LoadConfigFile("ratemyapp_config.cfg");
    EXPECT_EQ(back.GetInts(), store.GetInts());
    EXPECT_EQ(back.GetBools(), store.GetBools());
    EXPECT_EQ(back.GetStrings(), store.GetStrings());
    EXPECT_TRUE(Players().LoadConfigFile("missing.cfg").IsEmpty());
}

// --- the profile files ---

TEST(ProfileCodec, ScrambledLineFeedsAreStoredAsCarriageReturnLineFeed)
{
    // Bytes chosen by what they become once scrambled.
    const char lf = static_cast<char>('\n' ^ kSaveFolderKey);
    // Scrambling is an exclusive or with one key byte and so undoes itself: a byte made as '\r' ^
    // key becomes '\r' again when it is encoded. This lets the table state the stored form in
    // plain sight.
    const char cr = static_cast<char>('\r' ^ kSaveFolderKey);
    const char plain = static_cast<char>('a' ^ kSaveFolderKey);
    struct Case
    {
        std::string document;
        std::string stored;
    } cases[] = {
        {std::string(1, lf), "\r\n"},
        {std::string{cr, lf}, "\r\r\n"},            // a scrambled 13 before a scrambled 10
        {std::string{lf, lf}, "\r\n\r\n"},
        {std::string{cr}, "\r"},                    // a lone 13 stays alone
        {std::string{plain, cr, plain}, "a\ra"},
        {"\n", std::string(1, static_cast<char>('\n' ^ kSaveFolderKey))}, // the document's own line feed is scrambled away
        {"", ""},
    };
    // Each case is checked in both directions. The round trip holds because encoding puts exactly
    // one 13 before each stored 10 and decoding takes exactly one away, so the stored bytes 13 13
    // 10 give back the scrambled 13 and 10 they came from.
    for (const Case& c : cases)
    {
        EXPECT_EQ(CPlayersManager::EncodeProfile(c.document), c.stored);
        EXPECT_EQ(CPlayersManager::DecodeProfile(c.stored), c.document);
    }
    // Every byte value, and every pair, comes back as it was.
    std::string all;
    // The first byte runs through all 256 values and the second through 16 of them (0, 17, up to
    // 255), which makes 4096 pairs and a text of 8192 bytes.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; b += 17)
            all += {static_cast<char>(a), static_cast<char>(b)};
    EXPECT_EQ(CPlayersManager::DecodeProfile(CPlayersManager::EncodeProfile(all)), all);
}

TEST(ProfileCodec, ReadingDropsOnlyACarriageReturnRightBeforeALineFeed)
{
    // What a profile written elsewhere may hold: a line feed without its 13 is kept, and of
    // 13 13 10 only the second 13 goes.
    const std::string stored = "\n\r\r\nx\r";
    std::string expected = "\n\r\nx\r";
    // The 13 is dropped by looking at stored bytes, so the expected text is written in stored form
    // first and unscrambled here. Six stored bytes become five; encoding those again would give
    // seven, since both line feeds get a 13, so foreign files need not come back byte for byte.
    for (char& c : expected)
        c = static_cast<char>(c ^ kSaveFolderKey);
    EXPECT_EQ(CPlayersManager::DecodeProfile(stored), expected);
}

TEST(PlayerNames, TakenNamesIgnoreLetterCaseInEveryLocale)
{
    // The asked name is compared with the stored one after both are lowered, letter by letter: no
    // trimming takes place and no letter turns into two, which is why "Strasse" and the spelling
    // with a sharp s differ.
    struct Case
    {
        std::wstring stored;
        std::wstring asked;
        bool taken;
    } cases[] = {
        {L"Alda", L"alda", true},
        {L"Alda", L"ALDA", true},
        {L"Alda", L"Alda ", false}, // no trimming
        {L" Alda", L"Alda", false},
        {L"\u0418\u0412\u0410\u041d", L"\u0438\u0432\u0430\u043d", true}, // ИВАН / иван
        {L"\u0430\u042f", L"\u0410\u044f", true},                         // the range's ends
        {L"\u0401\u0436", L"\u0451\u0416", true},                         // Ё / ё
        {L"\u00c4rger", L"\u00e4rger", true},                             // Ä / ä
        {L"\u00d7", L"\u00f7", false},                                    // × is no letter
        {L"Strasse", L"Stra\u00dfe", false},
        {L"", L"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.stored) + " / " + WideToUtf8(c.asked));
        CPlayersManager players;
        players.Init(2);
        // Slot 1 stays free with an empty name. The pair of empty names must therefore match
        // through slot 0 alone, and must stop matching once slot 0 is free as well.
        players.GetProfile(0)->m_Created = true;
        players.GetProfile(0)->SetName(c.stored);
        EXPECT_EQ(players.IsNameTaken(false, c.asked), c.taken);
        // free slots never count
        players.GetProfile(0)->m_Created = false;
        EXPECT_FALSE(players.IsNameTaken(false, c.asked));
    }
    const std::string locales[] = {"C", "C.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"};
    for (const std::string& locale : locales)
    {
        // setlocale returns null for a locale that is not installed, and the loop then passes over
        // it, so the test covers what the machine offers.
        if (!std::setlocale(LC_ALL, locale.c_str()))
            continue;
        EXPECT_EQ(CPlayersManager::ToLowerCyrillic(L"I\u0130\u0410Z"), L"i\u0130\u0430z") << locale;
    }
    // Puts back the locale a C or C++ program starts with, as the setting is global to the process
    // and would reach later tests.
    std::setlocale(LC_ALL, "C");
}

TEST(PlayerNames, SkippingTheCurrentPlayerLeavesItsOwnName)
{
    CPlayersManager players;
    players.Init(3);
    const wchar_t* names[] = {L"Alda", L"Brun"};
    for (int i = 0; i < 2; ++i)
    {
        players.GetProfile(i)->m_Created = true;
        players.GetProfile(i)->SetName(names[i]);
    }
    players.m_Current = 1;
    EXPECT_FALSE(players.IsNameTaken(true, L"brun")); // renaming the current player to itself
    EXPECT_TRUE(players.IsNameTaken(false, L"brun"));
    EXPECT_TRUE(players.IsNameTaken(true, L"alda"));
    players.m_Current = -1; // the spare has no slot: nothing is skipped
    players.GetCurrentPlayer()->SetName(L"Alda");
    EXPECT_TRUE(players.IsNameTaken(true, L"brun"));
}

namespace
{
// A game's profile for the tests: a progress number beside the engine's settings, in its own
// element; Reset keeps it and names the player, as the game's profile does.
struct CProgressProfile : CBasePlayer
{
    // Reset does not touch this number. Where a test expects 0 in a slot that held progress
    // before, a reset alone could not have produced it, so it shows that the old record is not
    // reused as it was.
    int progress = 0;
    void Reset() override
    {
        CBasePlayer::Reset();
        SetName(L"Default");
    }
    // The base class writes its settings first, then the number is added as a second element at
    // the top level beside them, so neither class has to know the other's element.
    void Save(pugi::xml_node document) override
    {
        CBasePlayer::Save(document);
        document.append_child("progress").append_attribute("value") = progress;
    }
    // pugixml answers a missing child or attribute with an empty handle, and as_int on that gives
    // 0, so a cut document needs no check here.
    void Load(pugi::xml_node document) override
    {
        CBasePlayer::Load(document);
        progress = document.child("progress").attribute("value").as_int();
    }
};

// The console lines about players and their files (a start without a window also reports the
// render device), optionally only those that begin with a text.
int ProfileLines(const ConsoleCapture& console, const std::string& start = "")
{
    // A line counts when it holds "player" in any letter case, which file paths such as
    // player_0.dat do as well, and begins with the given text, compared with its case. An empty
    // start matches all lines.
    int count = 0;
    for (const std::string& line : console.Lines())
    {
        std::string lower = line;
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which plain char can hold for bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("player") != std::string::npos && line.rfind(start, 0) == 0)
            ++count;
    }
    return count;
}

// Callers dereference the result directly. It is null for a profile of another class, so use it
// only on managers prepared with the factory that Setup installs.
CProgressProfile* Progress(CBasePlayer* profile)
{
    return dynamic_cast<CProgressProfile*>(profile);
}

// Adds the progress profile class, a save path and helpers to damage files. The members are public
// because the lambdas in the damage tables reach them through a ProfileFilesTest reference, where
// protected access from a test's derived class would not compile.
class ProfileFilesTest : public SaveFolderTest
{
public:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The base SetUp has already made three slots of the default class. Setup installs the
        // factory and runs Init again, which replaces them with progress profiles.
        Setup(Players());
        Players().SetSavePath("Emberfold", "Stonewake", "");
    }
    static void Setup(CPlayersManager& players, int count = 3)
    {
        players.SetProfileFactory([] { return std::make_unique<CProgressProfile>(); });
        players.Init(count);
    }

    fs::path Folder() const { return m_Root / "share/Emberfold/Stonewake"; }
    fs::path File(const std::string& name) const { return Folder() / name; }
    // Binary mode keeps the bytes 13 and 10 as they are stored. A missing file reads as an empty
    // string, so tests that care about the difference ask fs::exists.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the whole file; the temporary stream is closed, and the bytes are on their way to
    // the file, before the next statement reads it.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    // Builds the content of a length file: four bytes, lowest first. For example 3 gives 03 00 00
    // 00 and 300 gives 2C 01 00 00.
    static std::string Length(uint32_t value)
    {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    }
    // The players, added in order: each becomes current and everything is saved.
    void Add(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            Players().AddPlayer(name);
    }
    // The document a slot's file holds, unscrambled.
    std::string Document(int slot) const
    {
        return CPlayersManager::DecodeProfile(Read("player_" + std::to_string(slot) + ".dat"));
    }
    // A fresh manager (the next start of the program) on the same save folder.
    std::unique_ptr<CPlayersManager> Restart(int count = 3)
    {
        // The new manager shares nothing in memory with the application's one, so whatever it
        // knows came from the files. Its LoadAll still acts on the shared application, for
        // instance on the window mode.
        auto players = std::make_unique<CPlayersManager>();
        Setup(*players, count);
        // Both paths are copied, as the list's path is a field of its own and does not follow when
        // the folder changes.
        players->m_SaveFolder = Players().m_SaveFolder;
        players->m_ListFilePath = Players().m_ListFilePath;
        players->LoadAll();
        return players;
    }
    // Lists the created players in slot order and leaves out free slots, so a gap between players
    // does not show here.
    static std::vector<std::wstring> Names(CPlayersManager& players)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < players.GetPlayersCount(); ++i)
        {
            if (players.GetProfile(i)->m_Created)
                names.push_back(players.GetProfile(i)->GetName());
        }
        return names;
    }
};
} // namespace

TEST_F(ProfileFilesTest, AProfileIsWrittenScrambledWithItsStoredLengthBeside)
{
    // "í" is C3 AD in UTF-8, and AD scrambled is a line feed: stored as 13 10.
    Add({L"M\u00ed\u00ed"});
    const std::string stored = Read("player_0.dat");
    const std::string document = CPlayersManager::DecodeProfile(stored);
    // Finding the text at position 0 makes this a check of the document's beginning. The name is
    // the first setting in it, which lets a profile cut short further on still give up its name.
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\"?>\n<system>\n\t<name value=\"M\xc3\xad\xc3\xad\" />", 0), 0u)
        << document;
    // Each of the two letters adds one byte, the 13 put before its line feed.
    EXPECT_EQ(stored.size(), document.size() + 2);
    EXPECT_EQ(stored, CPlayersManager::EncodeProfile(document));
    // The length counts the stored bytes and not the document's; with the document's size it would
    // be 2 too small here and the profile would be refused.
    EXPECT_EQ(Read("player_0.dat.size"), Length(static_cast<uint32_t>(stored.size())));
    // The pending length exists only while a save is under way and must be gone once it is
    // complete.
    EXPECT_FALSE(fs::exists(File("player_0.dat.size.new")));
    EXPECT_NE(ListFile().find("current_player=\"0\""), std::string::npos);
}

namespace
{
// The save folder's files through a door that a test holds shut: a write waits at it.
class CHeldFileSystem : public CFileSystem
{
public:
    // Counts itself as waiting and wakes WaitForAWrite, then sleeps until the door opens; waiting
    // on the condition gives up the mutex, so Open can take it. The inner block ends before the
    // real write, so the disk work is done without the lock.
    bool WriteFileWide(const std::wstring& path, const void* bytes, size_t count) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            ++m_Waiting;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return m_Open; });
            --m_Waiting;
        }
        return CFileSystem::WriteFileWide(path, bytes, count);
    }
    // The predicate is tested before sleeping, so a write that came to the door earlier is not
    // missed.
    void WaitForAWrite()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Waiting > 0; });
    }
    // The door stays open from here on: nothing sets m_Open back, and later writes pass without
    // stopping.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

private:
    // Guards m_Waiting and m_Open. One condition variable serves both the writer and the test, so
    // notify_all is used to be sure the right side wakes.
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Waiting = 0;
    bool m_Open = false;
};
} // namespace

// During play the saves do not wait for the disk: the files are written by a thread of their
// own, the newest state of each, in order; a start (a read) and SaveAll wait until they are.
TEST_F(ProfileFilesTest, SavesInTheBackgroundReturnAtOnceAndReadsWaitForThem)
{
    // Added while writes are still made directly, so the file on disk holds progress 0 when the
    // door is put in place.
    Add({L"Alda"});
    // Kept to be put back at the end, because the held file system is a local object and the
    // application must not point to it after the test.
    IFileSystem* own = App().m_FileSystem;
    CHeldFileSystem held;
    App().m_FileSystem = &held;
    Players().SetWritesInBackground(true);
    Progress(Players().GetCurrentPlayer())->progress = 1;
    Players().SaveCurrent(); // returns while its first write waits at the door
    // Makes sure the write of progress 1 has begun and is stuck, so the four saves that follow are
    // certain to arrive while a write is in hand. If they waited for the disk, the loop would
    // never end.
    held.WaitForAWrite();
    for (int progress = 2; progress <= 5; ++progress)
    {
        Progress(Players().GetCurrentPlayer())->progress = progress;
        Players().SaveCurrent();
    }
    EXPECT_NE(Document(0).find("<progress value=\"0\""), std::string::npos) << "nothing written yet";
    held.Open();
    // Opening the door only lets the writing thread go on; the file may be read for the final
    // state after this call has waited for it.
    Players().FinishWrites();
    EXPECT_NE(Document(0).find("<progress value=\"5\""), std::string::npos) << Document(0);
    EXPECT_FALSE(fs::exists(File("player_0.dat.size.new")));

    Progress(Players().GetCurrentPlayer())->progress = 6;
    Players().SaveCurrent();
    // The memory is changed after the save was handed over. Finding 6 below shows that the save
    // took its state at the call and that LoadAll waited: 5 would be an older file, 0 the value
    // left in memory.
    Progress(Players().GetCurrentPlayer())->progress = 0;
    Players().LoadAll(); // reads once what was handed over is written
    EXPECT_EQ(Progress(Players().GetCurrentPlayer())->progress, 6);
    // Background writing ends before the file system is switched back and the held one is
    // destroyed.
    Players().SetWritesInBackground(false);
    App().m_FileSystem = own;
}

TEST_F(ProfileFilesTest, SavedPlayersComeBackAtTheNextStart)
{
    Add({L"Alda", L"Brun"});
    Progress(Players().GetProfile(0))->progress = 7;
    Players().GetProfile(1)->m_Fullscreen = true;
    Players().GetProfile(1)->m_SoundVolume = 12.5f;
    Players().GetProfile(1)->m_CustomCursor = true;
    // Adding saved the players with their first values; the changes above are in memory alone
    // until this call.
    Players().SaveAll();
    auto next = Restart();
    EXPECT_EQ(Names(*next), (std::vector<std::wstring>{L"Alda", L"Brun"}));
    EXPECT_EQ(next->m_Current, 1);
    EXPECT_EQ(Progress(next->GetProfile(0))->progress, 7);
    CBasePlayer* brun = next->GetCurrentPlayer();
    EXPECT_TRUE(brun->m_Fullscreen);
    // 12.5 has an exact binary form, so it can be compared for equality after going through text.
    EXPECT_EQ(brun->m_SoundVolume, 12.5f);
    EXPECT_TRUE(brun->m_CustomCursor);
    EXPECT_EQ(brun->m_Index, 1);
    EXPECT_FALSE(brun->m_Corrupted);
    EXPECT_TRUE(App().m_Fullscreen); // the current player's window mode is applied
}

TEST_F(ProfileFilesTest, AWrongOrMissingLengthMarksTheProfileCorruptedAndKeepsTheName)
{
    // All of these damage player 1 and leave player 0 whole. Three touch the length file and two
    // the profile, since the check must fail whichever side of the pair is wrong.
    const std::function<void(ProfileFilesTest&)> damages[] = {
        [](ProfileFilesTest& t) { t.Write("player_1.dat.size", Length(3)); },
        [](ProfileFilesTest& t) { fs::remove(t.File("player_1.dat.size")); },
        [](ProfileFilesTest& t) { t.Write("player_1.dat.size", "\x01\x02"); },
        [](ProfileFilesTest& t) { t.Write("player_1.dat", t.Read("player_1.dat") + " "); }, // edited by hand
        [](ProfileFilesTest& t) {                                                          // cut short
            // The name stands at the beginning of the document, so the half that is kept still
            // holds it and the player can be found as Brun.
            const std::string stored = t.Read("player_1.dat");
            t.Write("player_1.dat", stored.substr(0, stored.size() / 2));
        },
    };
    for (const auto& damage : damages)
    {
        // Gives each damage a new folder and free slots; without it, Add would run out of the
        // three slots and earlier damage would remain.
        TearDown();
        SetUp();
        Add({L"Alda", L"Brun"});
        // 9 and 80 differ from the starting values 0 and 50, so a profile that was not started
        // over would be noticed.
        Progress(Players().GetProfile(1))->progress = 9;
        Players().GetProfile(1)->m_SoundVolume = 80.0f;
        Players().SaveAll();
        damage(*this);
        ConsoleCapture console;
        auto next = Restart();
        const std::string path = WideToUtf8(Players().GetProfilePath(1));
        EXPECT_TRUE(console.Contains("File is corrupted! " + path)) << path;
        CBasePlayer* brun = next->GetProfile(1);
        EXPECT_TRUE(brun->m_Corrupted);
        EXPECT_TRUE(brun->m_Created);
        EXPECT_EQ(brun->GetName(), L"Brun");
        EXPECT_EQ(brun->m_SoundVolume, 50.0f); // reset
        EXPECT_EQ(Progress(brun)->progress, 0);
        EXPECT_FALSE(next->GetProfile(0)->m_Corrupted);
        // the next save writes it anew
        next->SaveAll();
        auto third = Restart();
        EXPECT_FALSE(third->GetProfile(1)->m_Corrupted);
        EXPECT_EQ(third->GetProfile(1)->GetName(), L"Brun");
    }
}

// A save first writes the new length as pending, then the document, then the length itself, and
// last removes the pending one. The cases stop it after each step. A start accepts the document if
// it matches either length, and refuses it if it matches neither.
TEST_F(ProfileFilesTest, AStartCompletesAPairThatAStoppedSaveLeftHalfWritten)
{
    Add({L"Alda"});
    const std::string oldStored = Read("player_0.dat");
    const std::string oldLength = Read("player_0.dat.size");
    Players().GetProfile(0)->SetName(L"Alda of the long name");
    Players().SaveAll();
    const std::string newStored = Read("player_0.dat");
    const std::string newLength = Read("player_0.dat.size");
    // Two names of different lengths are needed: with equal lengths a mixed pair would look whole
    // and the cases below would prove nothing.
    ASSERT_NE(oldLength, newLength);

    struct Case
    {
        const char* moment;
        // An empty length or pending text means that the file is absent, and the loop then leaves
        // it removed.
        std::string stored, length, pending;
        std::wstring name;
        bool corrupted;
    } cases[] = {
        {"before the document", oldStored, oldLength, newLength, L"Alda", false},
        {"between document and length", newStored, oldLength, newLength, L"Alda of the long name", false},
        {"between document and a first length", newStored, "", newLength, L"Alda of the long name", false},
        {"before the pending length is gone", newStored, newLength, newLength, L"Alda of the long name", false},
        {"edited by hand", newStored, oldLength, "", L"Alda of the long name", true},
        {"edited by hand, another save's length waiting", newStored, oldLength, Length(5), L"Alda of the long name", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moment);
        Write("player_0.dat", c.stored);
        fs::remove(File("player_0.dat.size"));
        if (!c.length.empty())
            Write("player_0.dat.size", c.length);
        fs::remove(File("player_0.dat.size.new"));
        if (!c.pending.empty())
            Write("player_0.dat.size.new", c.pending);
        ConsoleCapture console;
        auto next = Restart();
        EXPECT_EQ(next->GetProfile(0)->m_Corrupted, c.corrupted);
        EXPECT_EQ(next->GetProfile(0)->GetName(), c.name); // a corrupted profile keeps its name too
        // A corrupted profile is said so, and kept beside under a new name.
        EXPECT_EQ(ProfileLines(console), c.corrupted ? 2 : 0);
        // The pending length goes in all cases, whether it completed the pair, was no longer
        // needed or matched nothing; left behind, it could pass for the length of a later
        // document.
        EXPECT_FALSE(fs::exists(File("player_0.dat.size.new")));
        if (!c.corrupted)
        {
            // Here the start has repaired the pair on disk, so the length file now agrees with
            // whichever document was found.
            EXPECT_EQ(Read("player_0.dat.size"), Length(static_cast<uint32_t>(c.stored.size())));
        }
        else
        {
            EXPECT_TRUE(console.Contains("The refused profile is kept as " + File("player_0.dat.corrupted").string() +
                                         "; its player starts over"));
            // The folder is not rebuilt between cases. Both corrupted ones store the same bytes,
            // so the second finds its copy already kept and the name does not move on to
            // .corrupted-2.
            EXPECT_EQ(Read("player_0.dat.corrupted"), c.stored);
        }
    }
}

// The current index follows its player: with current 2, deleting 0 moves it to 1. When the current
// player itself goes, the index stays and the next player moves under it, or it drops by one if
// the last was deleted; with nobody left it stays 0.
TEST_F(ProfileFilesTest, DeletingRenumbersThePlayersBehindAndTheirFiles)
{
    struct Case
    {
        int players, current, deleted;
        std::vector<std::wstring> left;
        int currentAfter;
    } cases[] = {
        {3, 1, 1, {L"P0", L"P2"}, 1}, // the former player 2 is current at 1
        {3, 2, 0, {L"P1", L"P2"}, 1},
        {3, 0, 2, {L"P0", L"P1"}, 0},
        {3, 2, 2, {L"P0", L"P1"}, 1},
        {1, 0, 0, {}, 0}, // the only player: current 0 on a free slot
        {2, 1, 5, {L"P0", L"P1"}, 1}, // outside the list: nothing happens
        {2, 1, -1, {L"P0", L"P1"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("delete " + std::to_string(c.deleted) + " of " + std::to_string(c.players));
        TearDown();
        SetUp();
        for (int i = 0; i < c.players; ++i)
            Players().AddPlayer(L"P" + std::to_wstring(i));
        // Ties the progress to the original number, so that it can be told later whether the
        // record moved together with its name.
        for (int i = 0; i < c.players; ++i)
            Progress(Players().GetProfile(i))->progress = 10 + i;
        // Adding makes the last player current, so the case's choice is set by hand and saved, to
        // have files and memory agree before the deletion.
        Players().m_Current = c.current;
        Players().SaveAll();
        Players().DeletePlayer(c.deleted);
        EXPECT_EQ(Names(Players()), c.left);
        EXPECT_EQ(Players().m_Current, c.currentAfter);
        for (int i = 0; i < Players().GetPlayersCount(); ++i)
            EXPECT_EQ(Players().GetProfile(i)->m_Index, i);
        // The files say the same: each left player under its new number, nothing behind them.
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_NE(Document(static_cast<int>(i)).find("value=\"" + WideToUtf8(c.left[i]) + "\""), std::string::npos);
        // 3 is the number of slots, so this covers the numbers freed by the deletion and those
        // that were not used.
        for (size_t i = c.left.size(); i < 3; ++i)
        {
            const std::string name = "player_" + std::to_string(i) + ".dat";
            EXPECT_FALSE(fs::exists(File(name))) << name;
            EXPECT_FALSE(fs::exists(File(name + ".size"))) << name;
        }
        auto next = Restart();
        EXPECT_EQ(Names(*next), c.left);
        // The number in the name gives the expected progress: P2, now in slot 1, must still have
        // 10 + 2 = 12.
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(Progress(next->GetProfile(static_cast<int>(i)))->progress, 10 + std::stoi(WideToUtf8(c.left[i]).substr(1)));
    }
}

TEST_F(ProfileFilesTest, LoadingSetsTheSoundGroupsFromTheCurrentPlayer)
{
    // The shipped sound list, with a sound of each group, is in the sound manager.
    m_Test.UseExecutable(std::string(TVZ_TEST_BIN_DIR) + "/stonewake");
    App().Init();
    CSoundManager& sounds = App().GetSoundManager();
    sounds.Init();
    sounds.LoadSounds("xml/sounds.xml");
    const struct
    {
        const char* sound;
        const char* group;
        float volume; // the sound volume sets "sounds" and "ambience", the music volume "music"
    } cases[] = {{"button_click", "sounds", 0.2f}, {"ambience_title", "ambience", 0.2f}, {"title", "music", 0.7f}};
    // Checks the shipped list first: a missing sound or another group would otherwise show up as a
    // wrong volume, or a null pointer, further down.
    for (const auto& c : cases)
    {
        ASSERT_NE(sounds.GetSound(c.sound), nullptr) << c.sound;
        ASSERT_EQ(sounds.GetSound(c.sound)->GetGroup(), c.group);
    }
    Add({L"Alda"});
    Players().GetCurrentPlayer()->m_SoundVolume = 20.0f;
    Players().GetCurrentPlayer()->m_MusicVolume = 70.0f;
    Players().SaveAll();
    // The volumes reach the groups during loading. Profiles count from 0 to 100 and groups from 0
    // to 1, so 20 and 70 are expected as 0.2 and 0.7.
    Players().LoadAll();
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(sounds.GetSound(c.sound)->GetGroupVolume(), c.volume) << c.group;
    sounds.Shutdown();
}

TEST_F(ProfileFilesTest, ANewPlayerTakesThePresentSettingsAndStartsFresh)
{
    Add({L"Alda"});
    CBasePlayer* alda = Players().GetProfile(0);
    // Changed without a save, so the new player can get these values only from the current
    // player's live record and not from its file.
    alda->m_MusicVolume = 10.0f;
    alda->m_SoundVolume = 20.0f;
    alda->m_Fullscreen = true;
    alda->m_CustomCursor = true;
    Players().AddPlayer(L"Brun");
    CBasePlayer* brun = Players().GetProfile(1);
    EXPECT_EQ(Players().m_Current, 1);
    EXPECT_EQ(brun->GetName(), L"Brun");
    EXPECT_EQ(brun->m_MusicVolume, 10.0f);
    EXPECT_EQ(brun->m_SoundVolume, 20.0f);
    EXPECT_TRUE(brun->m_Fullscreen);
    EXPECT_TRUE(brun->m_CustomCursor);
    EXPECT_NE(ListFile().find("current_player=\"1\""), std::string::npos);
    EXPECT_TRUE(fs::exists(File("player_1.dat")));

    // A slot freed in this run does not hand its player's progress to the next one.
    Progress(brun)->progress = 99;
    Players().DeletePlayer(1);
    Players().AddPlayer(L"Cora");
    EXPECT_EQ(Players().GetProfile(1)->GetName(), L"Cora");
    EXPECT_EQ(Progress(Players().GetProfile(1))->progress, 0);
    EXPECT_EQ(Players().GetProfile(1)->m_Index, 1);
}

TEST_F(ProfileFilesTest, ANewPlayerWithoutACurrentOneHasTheDefaultSettings)
{
    // The spare's settings are no source for a new player: it gets the default 50 and not 5.
    Players().GetCurrentPlayer()->m_MusicVolume = 5.0f; // the spare's
    Players().AddPlayer(L"Alda");
    EXPECT_EQ(Players().GetProfile(0)->m_MusicVolume, 50.0f);
    EXPECT_EQ(Players().m_Current, 0);
}

TEST_F(ProfileFilesTest, AddingWhileEverySlotIsTakenDoesNothing)
{
    Add({L"Alda", L"Brun", L"Cora"});
    // A successful add would make the new player current and save it, so the index is set to 0 and
    // the last file remembered to show that neither happens.
    Players().m_Current = 0;
    Players().SaveAll();
    const std::string before = Read("player_2.dat");
    Players().AddPlayer(L"Dane");
    EXPECT_EQ(Names(Players()), (std::vector<std::wstring>{L"Alda", L"Brun", L"Cora"}));
    EXPECT_EQ(Players().m_Current, 0);
    EXPECT_EQ(Read("player_2.dat"), before);
}

TEST_F(ProfileFilesTest, ProgressWithoutAPlayerBecomesTheFirstFreePlayer)
{
    Add({L"Alda"});
    Players().m_Current = -1; // nobody chosen: the spare plays
    // This pointer is compared again after the save. The spare record itself must move into the
    // free slot, since a copy would leave the running game writing to a record that is no longer
    // current.
    CBasePlayer* spare = Players().GetCurrentPlayer();
    Progress(spare)->progress = 42;
    spare->m_Fullscreen = true;
    Players().SaveCurrent();
    // Slot 0 belongs to Alda, so the first free slot is 1.
    EXPECT_EQ(Players().m_Current, 1);
    EXPECT_EQ(Players().GetCurrentPlayer(), spare); // the same record plays on
    EXPECT_EQ(spare->m_Index, 1);
    EXPECT_TRUE(spare->m_Created);
    EXPECT_EQ(spare->GetName(), L"Default");
    EXPECT_NE(ListFile().find("current_player=\"1\""), std::string::npos) << ListFile();
    // a new spare stands by
    CBasePlayer* standby = nullptr;
    // The spare can be reached only through GetCurrentPlayer while the index is -1, so the index
    // is changed for a moment and put back below.
    Players().m_Current = -1;
    standby = Players().GetCurrentPlayer();
    EXPECT_NE(standby, spare);
    EXPECT_EQ(standby->GetName(), L"");
    EXPECT_EQ(standby->m_Index, -1);
    Players().m_Current = 1;

    auto next = Restart();
    EXPECT_EQ(next->m_Current, 1);
    EXPECT_EQ(Progress(next->GetCurrentPlayer())->progress, 42);
    EXPECT_TRUE(next->GetCurrentPlayer()->m_Fullscreen);
    EXPECT_EQ(Names(*next), (std::vector<std::wstring>{L"Alda", L"Default"}));
}

TEST_F(ProfileFilesTest, ProgressWithoutAPlayerAndNoFreeSlotWritesNoProfile)
{
    Add({L"Alda", L"Brun", L"Cora"});
    Players().m_Current = -1;
    // Writes the files with nobody current, so that the comparison further down starts from a
    // known state.
    Players().SaveAll();
    const std::string before = Read("player_0.dat");
    ConsoleCapture console;
    Players().SaveCurrent();
    Players().SaveCurrent();
    EXPECT_EQ(console.Lines().size(), 1u); // said once
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(Players().m_Current, -1);
    // With no slot free, the spare's progress must not replace a stored player.
    EXPECT_EQ(Read("player_0.dat"), before);
    EXPECT_NE(ListFile().find("current_player=\"-1\""), std::string::npos);
}

TEST_F(ProfileFilesTest, SavingTheCurrentFreeSlotRemovesItsFiles)
{
    Add({L"Alda"});
    Players().DeletePlayer(0); // current 0 on a free slot
    Write("player_0.dat", "left over");
    // "left over" is 9 bytes long, so the pair matches and a later start would accept it as a
    // whole profile if the files were not removed.
    Write("player_0.dat.size", Length(9));
    Players().SaveCurrent();
    EXPECT_FALSE(fs::exists(File("player_0.dat")));
    EXPECT_FALSE(fs::exists(File("player_0.dat.size")));
    EXPECT_NE(ListFile().find("current_player=\"0\""), std::string::npos);
}

TEST_F(ProfileFilesTest, ThePlayersListNamesOnlyASlotThatHoldsAPlayer)
{
    // A number outside the slots or of a free slot falls back to -1 with an error. A list without
    // the attribute, or one that cannot be read at all, gives 0, and slot 0 holds a player here.
    struct Case
    {
        std::string list;
        int current;
        bool error;
    } cases[] = {
        {"<config current_player=\"1\"/>", 1, false},
        {"<config current_player=\"0x1\"/>", 1, false},
        {"<config current_player=\" -1\"/>", -1, false},
        {"<config/>", 0, false},
        {"<config current_player=\"3\"/>", -1, true},  // beyond the slots
        {"<config current_player=\"-2\"/>", -1, true},
        {"<config current_player=\"2\"/>", -1, true},  // a free slot
        {"<config current_player=\"1\"", 1, true},     // cut short: what was read is used
        {"\x01\x02 not xml", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        TearDown();
        SetUp();
        Add({L"Alda", L"Brun"});
        // Written after Add, as each added player saves the list and would overwrite this text.
        Write("players.dat", c.list);
        ConsoleCapture console;
        auto next = Restart();
        EXPECT_EQ(next->m_Current, c.current);
        EXPECT_EQ(ProfileLines(console, "ERROR: ") > 0, c.error);
    }
}

// A free slot in front of players is closed while loading: Brun goes from 1 to 0 and Cora from 2
// to 1, and the current index moves with Cora from 2 to 1.
TEST_F(ProfileFilesTest, PlayersBehindAMissingFileMoveUp)
{
    Add({L"Alda", L"Brun", L"Cora"});
    Progress(Players().GetProfile(2))->progress = 3;
    Players().SaveAll(); // current is Cora at 2
    // The length file stays behind alone; it does not count as a player.
    fs::remove(File("player_0.dat"));
    ConsoleCapture console;
    auto next = Restart();
    EXPECT_EQ(ProfileLines(console, "ERROR: "), 1);
    EXPECT_EQ(Names(*next), (std::vector<std::wstring>{L"Brun", L"Cora"}));
    EXPECT_EQ(next->m_Current, 1);
    EXPECT_EQ(next->GetCurrentPlayer()->GetName(), L"Cora");
    EXPECT_EQ(Progress(next->GetCurrentPlayer())->progress, 3);
    // the files follow at once
    EXPECT_NE(Document(1).find("\"Cora\""), std::string::npos);
    EXPECT_FALSE(fs::exists(File("player_2.dat")));
    console.Clear();
    auto third = Restart();
    // Silence at the next start shows that the profiles and their lengths were moved as pairs,
    // since a length left under the wrong number would have been reported.
    EXPECT_EQ(ProfileLines(console), 0);
    EXPECT_EQ(Names(*third), (std::vector<std::wstring>{L"Brun", L"Cora"}));
}

TEST_F(ProfileFilesTest, AProfileThatIsNotXmlKeepsWhatWasReadAndSaysSo)
{
    Add({L"Alda"});
    Players().GetProfile(0)->m_SoundVolume = 70.0f;
    Players().SaveAll();
    // a document cut after the sound volume, with a length that matches it
    std::string document = Document(0);
    document = document.substr(0, document.find("<music_volume"));
    const std::string stored = CPlayersManager::EncodeProfile(document);
    Write("player_0.dat", stored);
    // With a matching length the first check passes, so it is the XML reader that has to find the
    // damage. That is why the profile is not marked corrupted.
    Write("player_0.dat.size", Length(static_cast<uint32_t>(stored.size())));
    ConsoleCapture console;
    auto next = Restart();
    EXPECT_EQ(ProfileLines(console, "ERROR: Profile "), 1);
    CBasePlayer* alda = next->GetProfile(0);
    EXPECT_FALSE(alda->m_Corrupted);
    EXPECT_EQ(alda->GetName(), L"Alda");
    EXPECT_EQ(alda->m_SoundVolume, 70.0f);
    // A missing element loads as 0 and not as the default 50, so a cut document loses what stood
    // behind the cut.
    EXPECT_EQ(alda->m_MusicVolume, 0.0f); // missing
}

// Yes or no is accepted as true, yes or 1, and no, 0 or an empty text count as false. Volumes are
// held between 0 and 100: 250 becomes 100, and a value that is not a number becomes 0.
TEST(ProfileSettings, TheSystemElementsValueForms)
{
    struct Case
    {
        const char* document;
        std::wstring name;
        bool created, fullscreen, cursor;
        float sound, music;
    } cases[] = {
        {"<system><name value=\"Zo\xc3\xab\"/><created value=\"true\"/><fullscreen value=\"yes\"/>"
         "<sound_volume value=\"12.5\"/><music_volume value=\"0.100000001\"/><custom_cursor value=\"1\"/></system>",
         L"Zo\u00eb", true, true, true, 12.5f, 0.1f},
        {"<system><created value=\"no\"/><fullscreen value=\"0\"/><custom_cursor value=\"\"/></system>", L"", false,
         false, false, 0.0f, 0.0f},
        {"<runner/>", L"", false, false, false, 0.0f, 0.0f}, // no system element at all
        {"<system><sound_volume value=\"250\"/><music_volume value=\"nan\"/></system>", L"", false, false, false, 100.0f,
         0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        pugi::xml_document document;
        document.load_string(c.document);
        CBasePlayer profile;
        // Both flags start as true, so the cases without those elements show that Load overwrites
        // old values and does not just leave them.
        profile.m_Created = true;
        profile.m_Fullscreen = true;
        profile.Load(document);
        EXPECT_EQ(profile.GetName(), c.name);
        EXPECT_EQ(profile.m_Created, c.created);
        EXPECT_EQ(profile.m_Fullscreen, c.fullscreen);
        EXPECT_EQ(profile.m_CustomCursor, c.cursor);
        EXPECT_EQ(profile.m_SoundVolume, c.sound);
        EXPECT_EQ(profile.m_MusicVolume, c.music);
    }
}

TEST_F(ProfileFilesTest, ARefusedOrDamagedProfileIsKeptBesideBeforeItsPlayerStartsOver)
{
    struct Case
    {
        const char* what;
        std::function<void(ProfileFilesTest&)> damage;
        // True when the profile is refused and the player starts over with default settings; false
        // when the part that could be read is used.
        bool reset;
        const char* note;  // followed by the kept file's path
        const char* error; // followed by the profile's path and this
    };
    const Case cases[] = {
        {"a wrong length", [](ProfileFilesTest& t) { t.Write("player_1.dat.size", Length(3)); }, true,
         "The refused profile is kept as ", nullptr},
        {"over 16 MiB, with its true length",
         [](ProfileFilesTest& t) {
             // Adds 16,777,216 bytes to a valid profile and then writes the true length, so the
             // size limit is the one reason left to refuse it.
             const std::string stored = t.Read("player_1.dat") + std::string(16u * 1024u * 1024u, '\0');
             t.Write("player_1.dat", stored);
             t.Write("player_1.dat.size", Length(static_cast<uint32_t>(stored.size())));
         },
         true, "The refused profile is kept as ", " is larger than 16 MiB: it is not read"},
        {"not XML after the sound volume",
         [](ProfileFilesTest& t) {
             std::string document = t.Document(1);
             document = document.substr(0, document.find("<music_volume"));
             const std::string stored = CPlayersManager::EncodeProfile(document);
             t.Write("player_1.dat", stored);
             t.Write("player_1.dat.size", Length(static_cast<uint32_t>(stored.size())));
         },
         false, "The damaged profile is kept whole as ", " is damaged at byte "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Add({L"Alda", L"Brun"});
        Progress(Players().GetProfile(1))->progress = 9;
        Players().GetProfile(1)->m_SoundVolume = 80.0f;
        Players().SaveAll();
        c.damage(*this);
        const std::string damaged = Read("player_1.dat");
        // A copy an earlier start kept stays as it is; this one takes the next name.
        Write("player_1.dat.corrupted", "kept before");
        const std::string path = WideToUtf8(Players().GetProfilePath(1));
        const std::string kept = path + ".corrupted-2";
        // Both starts see the same damaged file because loading does not write the profile anew.
        // The second must recognise its own kept copy, and not go on to .corrupted-3.
        for (int start = 0; start < 2; ++start) // the second start, before any save, keeps no second copy
        {
            ConsoleCapture console;
            auto next = Restart();
            EXPECT_TRUE(console.Contains(c.note + kept + (c.reset ? "; its player starts over" : ""))) << start;
            EXPECT_EQ(console.Contains("File is corrupted! " + path), c.reset);
            if (c.error)
            {
                const std::string error = "ERROR: Profile " + path + c.error;
                const std::vector<std::string> lines = console.Lines();
                // Only the beginning is compared, because the damage message goes on with a byte
                // position that depends on the document.
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&error](const std::string& line) { return line.rfind(error, 0) == 0; }))
                    << error;
            }
            EXPECT_EQ(next->GetProfile(1)->m_Corrupted, c.reset);
            EXPECT_EQ(next->GetProfile(1)->GetName(), L"Brun");
            // The sound volume stands before the cut, so the damaged profile keeps its 80 while a
            // refused one goes back to 50.
            EXPECT_EQ(next->GetProfile(1)->m_SoundVolume, c.reset ? 50.0f : 80.0f);
            EXPECT_FALSE(next->GetProfile(0)->m_Corrupted);
            if (start == 1)
                next->SaveAll();
        }
        EXPECT_EQ(Read("player_1.dat.corrupted-2"), damaged);
        EXPECT_EQ(Read("player_1.dat.corrupted"), "kept before");
        EXPECT_FALSE(fs::exists(File("player_1.dat.corrupted-3")));
        // The save wrote the profile anew beside the kept bytes.
        EXPECT_NE(Read("player_1.dat"), damaged);
        ConsoleCapture console;
        auto third = Restart();
        EXPECT_FALSE(third->GetProfile(1)->m_Corrupted);
        EXPECT_EQ(third->GetProfile(1)->GetName(), L"Brun");
        // The kept copies stay in the folder, and a later start has nothing to say about them.
        EXPECT_EQ(ProfileLines(console), 0);
    }
}

// Opening a FIFO for reading normally blocks until someone writes to it, so a start that opened
// one of these names would hang. Each case puts a FIFO in the place of one file and checks what is
// lost with it.
TEST_F(ProfileFilesTest, HostileEntriesOfTheSaveFolderAreReportedAndNeverWaitedOn)
{
    struct Case
    {
        const char* entry;
        // The pending length is looked at only when the profile and its length disagree, so the
        // same FIFO is reported in the first case and goes unnoticed in the second.
        bool pairMatches; // the length file holds the profile's length
        bool reported;
        bool corrupted;
        bool created;
    };
    const Case cases[] = {
        {"player_0.dat.size.new", false, true, true, true}, // a start reads the pending length then
        {"player_0.dat.size.new", true, false, false, true}, // ... and only then
        {"player_0.dat.size", true, true, true, true},
        {"player_0.dat", true, true, false, false},
        {"players.dat", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry) + (c.pairMatches ? "" : ", the pair mismatched"));
        TearDown();
        SetUp();
        Add({L"Alda"});
        Progress(Players().GetProfile(0))->progress = 7;
        Players().SaveAll();
        if (!c.pairMatches)
            Write("player_0.dat.size", Length(3));
        // The name must be free before the FIFO can be made; for the pending length nothing is
        // there and the removal does nothing.
        fs::remove(File(c.entry));
        fixtures::MakeFifo(File(c.entry).string());
        fixtures::FifoGuard guard({File(c.entry).string()});
        ConsoleCapture console;
        auto next = Restart();
        // Stop tells whether the guard found a reader waiting, so the test fails with a message
        // and does not hang.
        EXPECT_FALSE(guard.Stop()) << "the start waited on the FIFO";
        EXPECT_EQ(console.Contains("ERROR: " + File(c.entry).string() +
                                   " is not a regular file: it is not opened and is left alone"),
                  c.reported);
        CBasePlayer* alda = next->GetProfile(0);
        EXPECT_EQ(alda->m_Created, c.created);
        EXPECT_EQ(alda->m_Corrupted, c.corrupted);
        if (c.created)
        {
            EXPECT_EQ(alda->GetName(), L"Alda");
            EXPECT_EQ(Progress(alda)->progress, c.corrupted ? 0 : 7);
        }
        if (c.corrupted)
        {
            // The start does not rewrite a refused profile before a save, so the kept copy can be
            // compared with the file that is still in place.
            EXPECT_EQ(CPlayersManager::DecodeProfile(Read("player_0.dat.corrupted")), Document(0));
        }
    }
}

TEST_F(ProfileFilesTest, StaleTemporariesOfTheFoldersOwnNamesGoAtTheNextStart)
{
    Add({L"Alda"});
    Progress(Players().GetProfile(0))->progress = 7;
    Players().SaveAll();
    // The id of a process that has ended, as a save stopped by a kill leaves it.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // The child leaves through _exit so that it does not run the parent's exit handlers or print
    // its buffered output a second time.
    if (ended == 0)
        _exit(0);
    // Waiting also frees the process id; until then the ended child would still count as existing.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(getpid());
    // The form is one of the folder's own names, a process id, a hexadecimal number and .tmp. All
    // kinds of file are covered: profile, length, pending length and list, and also a player
    // number beyond the three slots.
    const std::vector<std::string> stale = {
        "player_0.dat." + dead + ".1f2e3d4c.tmp", "player_0.dat.size." + dead + ".ab.tmp",
        "player_0.dat.size.new." + dead + ".0.tmp", "players.dat." + dead + ".ffff.tmp", "player_12.dat." + dead + ".9.tmp",
    };
    const std::vector<std::string> others = {
        "players.dat." + alive + ".ab.tmp",   // a write of a process that runs
        "notes.txt." + dead + ".ab.tmp",      // a name the folder's players do not use
        "player_0.dat." + dead + ".xyz.tmp",  // not the form of a temporary name
        "player_0.dat.tmp",                   // nor this
        "player_x.dat." + dead + ".ab.tmp",
        "player_0.dat.corrupted." + dead + ".ab.tmp",
    };
    for (const std::string& name : stale)
        Write(name, "half a save");
    for (const std::string& name : others)
        Write(name, "someone's");
    // Has the full form of a stale name with an ended process, yet it must stay because it is a
    // directory.
    fs::create_directory(File("player_1.dat." + dead + ".aa.tmp"));
    ConsoleCapture console;
    auto next = Restart();
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(File(name))) << name;
    for (const std::string& name : others)
        EXPECT_EQ(Read(name), "someone's") << name;
    EXPECT_TRUE(fs::is_directory(File("player_1.dat." + dead + ".aa.tmp")));
    // Five is the number of stale names above, so neither the directory nor the other files were
    // counted.
    EXPECT_TRUE(console.Contains("Removed 5 temporary files that stopped saves left in " + Folder().string() + "/"));
    EXPECT_EQ(Progress(next->GetProfile(0))->progress, 7);
    EXPECT_FALSE(next->GetProfile(0)->m_Corrupted);
    console.Clear();
    auto third = Restart();
    const std::vector<std::string> lines = console.Lines();
    // The names that are left alone still lie in the folder, so this also shows that they are not
    // reported as removed at each start.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Removed ", 0) == 0; }),
              0);
}

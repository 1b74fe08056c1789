// The profile's document: its byte layout, the round trip, the value forms on reading and
// documents with parts missing or wrong.
#include "ProfileFixture.h"

using namespace profiles_test;

namespace
{
// Read in binary mode so that line ends are not translated, which would spoil a comparison byte
// for byte. A file that cannot be opened gives an empty string, so callers must check for that.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(TVZ_TEST_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A profile of 2 main and 1 bonus level with something in every part.
void FillSmallProfile(CRunnerPlayer& player)
{
    // Starts from a clean state, so anything the player held before does not reach the expected
    // documents.
    player.Reset();
    // The ampersand needs escaping in XML, and the accented and Cyrillic letters show that wide
    // characters survive the encoding.
    player.SetName(L"Zo\u00eb & \u0418\u0432\u0430\u043d");
    // 0.1 has no exact binary form, so it must be written with enough digits to read back as the
    // same float.
    player.m_SoundVolume = 0.1f;
    player.m_MusicVolume = 75.0f;
    player.m_CustomCursor = false;
    player.SetFirstComicsShowed(true);
    player.SetVoicesEnabled(false);
    // Stars, trophies, finds and potions go to the mode that is set at the time. This part fills
    // normal, and the finds after the second SetMode go to multiclick.
    player.SetMode(GAME_MODE_NORMAL);
    player.SetLevelStars(1, 3);
    player.SetLevelStarsGV(1, 2);
    player.ProgressTrophy("trophy_9", 1);
    player.FoundCat("tabby");
    player.FoundCat("ginger");
    player.FoundSticker("s_07");
    player.CompleteCraftPotion(2);
    player.SetMode(GAME_MODE_MULTICLICK);
    player.FoundCollectionItem("brooch");
    player.FoundPrincess("p1");
    // Slots 1 and 4 are filled and the others left empty, which puts gaps into the list.
    player.SetWornBooster(1, "boots");
    player.SetWornBooster(4, "hat");
}

// The result of the parse is not checked here, so a typing error in a test's text shows up as
// missing values. The document keeps its own copy of the text and does not depend on the argument.
pugi::xml_document Parse(const std::string& text)
{
    pugi::xml_document document;
    document.load_string(text.c_str());
    return document;
}
} // namespace

TEST_F(ProfileTest, ASmallProfileIsWrittenByteForByteAsTheGoldenFile)
{
    // The level counts and trophies are set before the player is created, so the profile has the
    // small size the golden file expects.
    Config().SetInt("levels_count", 2);
    Config().SetInt("levels_count_gv", 1);
    WriteData("xml/config/trophies.xml", "<trophies><trophy id=\"trophy_9\" need=\"3\"/><trophy id=\"trophy_10\" need=\"1\"/></trophies>");
    CRunnerPlayer player;
    FillSmallProfile(player);
    const std::string golden = ReadSource("tests/profiles/data/small_profile.xml");
    // Stops with a clear failure when the golden file could not be read.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(DocumentOf(player), golden);
}

TEST_F(ProfileTest, SavingAndLoadingGivesEveryFieldBack)
{
    CRunnerPlayer player;
    FillSmallProfile(player);
    player.SetFirstGVComicsShowed(true);
    player.SetFirstStart(false);
    player.m_Fullscreen = false;
    player.SetMode(GAME_MODE_RELAXED);
    // Zero stars is a result of its own and must not come back as -1, the value of a level without
    // stars so far.
    player.SetLevelStars(3, 0);
    player.ProgressTrophy("trophy_10", 5); // done, with trophy_29 on its way
    ASSERT_FALSE(player.GetPendingTrophies().empty());

    pugi::xml_document document;
    player.Save(document);
    CRunnerPlayer back;
    back.Load(document);
    // Equal documents alone would miss a field that is never written, since it would be absent
    // from both. The single fields are therefore compared as well.
    EXPECT_EQ(DocumentOf(back), DocumentOf(player));
    EXPECT_EQ(back.GetName(), player.GetName());
    // Compared exactly, so the volume may not drift from one save to the next.
    EXPECT_EQ(back.m_SoundVolume, 0.1f);
    EXPECT_EQ(back.GetMode(), GAME_MODE_RELAXED);
    EXPECT_TRUE(back.IsFirstGVComicsShowed());
    EXPECT_FALSE(back.IsFirstStart());
    EXPECT_FALSE(back.IsVoicesEnabled());
    EXPECT_EQ(back.GetTrophiesTotal(), 7);
    for (EGameMode mode : {GAME_MODE_NORMAL, GAME_MODE_MULTICLICK, GAME_MODE_RELAXED})
    {
        const auto& a = player.GetProgress(mode);
        const auto& b = back.GetProgress(mode);
        EXPECT_EQ(a.mainStars, b.mainStars);
        EXPECT_EQ(a.bonusStars, b.bonusStars);
        EXPECT_EQ(a.trophies, b.trophies);
        EXPECT_EQ(a.craftPotions, b.craftPotions);
        EXPECT_EQ(a.foundCats, b.foundCats);
        EXPECT_EQ(a.foundPrincesses, b.foundPrincesses);
        EXPECT_EQ(a.foundStickers, b.foundStickers);
        EXPECT_EQ(a.foundCollection, b.foundCollection);
    }
    // Loading places boosters by their order and not by their position attribute, so the hat can
    // reach slot 4 only if the empty slots before it are written too.
    EXPECT_EQ(back.GetWornBooster(4), "hat");
    EXPECT_TRUE(back.GetPendingTrophies().empty()); // notices are not stored
}

TEST_F(ProfileTest, ALevelCountOf45WritesLevels0To45InEveryMode)
{
    Config().SetInt("levels_count", 45);
    CRunnerPlayer player;
    const pugi::xml_document document = Parse(DocumentOf(player));
    for (const char* mode : {"normal_mode", "multiclick_mode", "relaxed_mode"})
    {
        int expected = 0;
        // The counter checks that the ids run from 0 without gaps. The total after the loop
        // catches a list that is too short or missing, for which the loop body would not run.
        for (pugi::xml_node level : document.child("runner").child(mode).children("level"))
        {
            EXPECT_EQ(level.attribute("id").as_int(), expected++);
            EXPECT_STREQ(level.attribute("stars").value(), "-1");
        }
        EXPECT_EQ(expected, 46) << mode;
    }
}

// Each text goes through the flag and the number reading at once. A flag looks at the first
// character: 1, t, T, y or Y mean true. So "12abc" is true as a flag and 12 as a number, while
// "0x1F" is false and 31.
TEST_F(ProfileTest, FlagsIntegersAndModeNamesReadInTheirValueForms)
{
    struct Case
    {
        std::string value;
        bool flag;
        int integer;
    } cases[] = {
        {"yes", true, 0}, {"1", true, 1},    {"t", true, 0},      {"Y", true, 0},  {"True", true, 0},
        {"no", false, 0}, {"0", false, 0},   {"", false, 0},      {" -5", false, -5}, {"0x1F", false, 31},
        {"0X1f", false, 31}, {"12abc", true, 12}, {"-0x10", false, -16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("\"" + c.value + "\"");
        // The same value stands in two flags and one number, so one document checks both readings.
        const std::string text = "<runner first_comics_showed=\"" + c.value + "\"><config max_trophies=\"" + c.value +
                                 "\" voices=\"" + c.value + "\"/></runner>";
        CRunnerPlayer player;
        player.Load(Parse(text));
        EXPECT_EQ(player.IsFirstComicsShowed(), c.flag);
        EXPECT_EQ(player.IsVoicesEnabled(), c.flag);
        EXPECT_EQ(player.GetTrophiesTotal(), c.integer);
    }
    // missing values
    CRunnerPlayer player;
    // Set to true first, so the false below must come from loading a document without the value.
    player.SetVoicesEnabled(true);
    player.Load(Parse("<runner><config/></runner>"));
    EXPECT_FALSE(player.IsVoicesEnabled());
    EXPECT_FALSE(player.IsFirstStart());
    EXPECT_EQ(player.GetTrophiesTotal(), 0);

    // The names must match exactly. A capital letter or a trailing space is enough to fall back to
    // normal.
    const std::pair<const char*, EGameMode> modes[] = {
        {"normal", GAME_MODE_NORMAL},   {"multiclick", GAME_MODE_MULTICLICK}, {"relaxed", GAME_MODE_RELAXED},
        {"Relaxed", GAME_MODE_NORMAL},  {"relaxed ", GAME_MODE_NORMAL},       {"", GAME_MODE_NORMAL},
        {"undefined mode", GAME_MODE_NORMAL},
    };
    for (const auto& [name, mode] : modes)
    {
        // A new player starts in relaxed mode, so ending up in normal shows that loading set it.
        CRunnerPlayer moded;
        moded.Load(Parse(std::string("<runner><current_mode value=\"") + name + "\"/></runner>"));
        EXPECT_EQ(moded.GetMode(), mode) << name;
    }
}

TEST_F(ProfileTest, APartialDocumentChangesOnlyWhatItHolds)
{
    CRunnerPlayer player;
    // All slots get a value, so those the document leaves alone can be told from those it empties.
    for (int slot = 0; slot < CRunnerPlayer::BOOSTER_SLOTS; ++slot)
        player.SetWornBooster(slot, "old");
    player.SetLevelStars(2, 1); // relaxed
    player.FoundSticker("kept");
    // Stars replace the old value for their level, finds are added to the existing ones, and
    // everything not mentioned stays.
    player.Load(Parse("<system><name value=\"Brun\"/></system><runner><current_mode value=\"relaxed\"/>"
                      "<relaxed_mode><level id=\"1\" stars=\"3\"/></relaxed_mode>"
                      "<found_stickers><relaxed_mode><found_sticker id=\"new\"/></relaxed_mode></found_stickers>"
                      "<trophies><relaxed_mode><trophy id=\"t\" count=\"2\" need=\"5\" done=\"false\"/></relaxed_mode></trophies>"
                      "<boosters><booster pos=\"4\" id=\"a\"/><booster id=\"b\"/><booster pos=\"0\" id=\"\"/></boosters>"
                      "</runner>"));
    EXPECT_EQ(player.GetName(), L"Brun");
    EXPECT_EQ(player.GetLevelStars(1), 3);
    EXPECT_EQ(player.GetLevelStars(2), 1); // not in the file: kept
    EXPECT_EQ(player.GetProgress(GAME_MODE_RELAXED).foundStickers, (std::vector<std::string>{"kept", "new"}));
    // The need comes before the count in this structure: 5 needed, 2 reached.
    EXPECT_EQ(player.GetTrophies().at("t"), (STrophyProgress{"t", 5, 2, false, false}));
    // boosters by their order, "pos" unread; slots 3 and 4 as they were
    EXPECT_EQ(player.GetWornBooster(0), "a");
    EXPECT_EQ(player.GetWornBooster(1), "b");
    // The third entry has an empty id and lands in slot 2, which clears the old booster there.
    EXPECT_EQ(player.GetWornBooster(2), "");
    EXPECT_EQ(player.GetWornBooster(3), "old");
    EXPECT_EQ(player.GetWornBooster(4), "old");

    // No runner: mode normal, no trophy total, its flags false; the rest unchanged.
    player.SetFirstStart(true);
    player.Load(Parse("<system><name value=\"Cora\"/><created value=\"true\"/></system>"));
    EXPECT_EQ(player.GetMode(), GAME_MODE_NORMAL);
    EXPECT_EQ(player.GetTrophiesTotal(), 0);
    EXPECT_FALSE(player.IsFirstStart());
    EXPECT_FALSE(player.IsVoicesEnabled());
    // The load switched to normal, and the progress kept from before belongs to relaxed, so the
    // mode is switched back to read it.
    player.SetMode(GAME_MODE_RELAXED);
    EXPECT_EQ(player.GetLevelStars(1), 3);
    EXPECT_EQ(player.GetWornBooster(0), "a");

    // No system: no name, the settings off.
    player.Load(Parse("<runner/>"));
    EXPECT_EQ(player.GetName(), L"");
    EXPECT_FALSE(player.m_Created);
    EXPECT_EQ(player.m_SoundVolume, 0.0f);
}

// Each kind of bad entry gives a single line with its count, however many there are. In the first
// case 3 is made up of the main levels 99 and -1 and the bonus level 3.
TEST_F(ProfileTest, EntriesTheProfileCannotHoldAreLeftOutWithAnErrorLine)
{
    struct Case
    {
        const char* runner;
        const char* error;
    } cases[] = {
        {"<relaxed_mode><level id=\"99\" stars=\"3\"/><level id=\"-1\" stars=\"3\"/></relaxed_mode>"
         "<relaxed_mode_gv><level id=\"3\" stars=\"3\"/></relaxed_mode_gv>",
         "ERROR: Profile of \"Brun\": 3 level entries beyond the level counts are left out"},
        {"<relaxed_mode><level id=\"1\" stars=\"7\"/><level id=\"2\" stars=\"-2\"/></relaxed_mode>",
         "ERROR: Profile of \"Brun\": 2 star counts outside -1 to 3 are left out"},
        {"<found_cats><relaxed_mode><found_cat id=\"a\"/><found_cat id=\"a\"/></relaxed_mode></found_cats>"
         "<found_collection><normal_mode><found_collection id=\"b\"/><found_collection id=\"b\"/></normal_mode></found_collection>",
         "ERROR: Profile of \"Brun\": 2 repeated finds are left out"},
        {"<craft_potions><relaxed_mode><craft_potion id=\"3\" complete=\"true\"/><craft_potion id=\"1\" complete=\"true\"/>"
         "</relaxed_mode></craft_potions>",
         "ERROR: Profile of \"Brun\": 1 craft potions other than 0, 1, 2 are left out"},
        {"<boosters><booster id=\"1\"/><booster id=\"2\"/><booster id=\"3\"/><booster id=\"4\"/><booster id=\"5\"/>"
         "<booster id=\"6\"/></boosters>",
         "ERROR: Profile of \"Brun\": 1 boosters beyond the five body slots are left out"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.runner);
        CRunnerPlayer player;
        ConsoleCapture console;
        player.Load(Parse(std::string("<system><name value=\"Brun\"/></system><runner><current_mode value=\"relaxed\"/>") +
                          c.runner + "</runner>"));
        // Comparing the whole list also rules out a second line for the same problem.
        EXPECT_EQ(console.Lines(), std::vector<std::string>{c.error});
    }
    CRunnerPlayer player;
    ConsoleCapture console;
    // Good and bad entries are mixed here: the bad ones must drop out alone, without taking their
    // neighbours along.
    player.Load(Parse("<runner><current_mode value=\"relaxed\"/><found_cats><relaxed_mode><found_cat id=\"a\"/>"
                      "<found_cat id=\"b\"/><found_cat id=\"a\"/></relaxed_mode></found_cats>"
                      "<relaxed_mode><level id=\"1\" stars=\"7\"/><level id=\"2\" stars=\"3\"/></relaxed_mode>"
                      "<craft_potions><relaxed_mode><craft_potion id=\"3\" complete=\"true\"/><craft_potion id=\"1\" complete=\"true\"/>"
                      "</relaxed_mode></craft_potions></runner>"));
    // The repeated "a" is left out and the finds keep the order in which they were first read.
    EXPECT_EQ(player.GetProgress(GAME_MODE_RELAXED).foundCats, (std::vector<std::string>{"a", "b"}));
    // The count of 7 is not clamped to 3; the level keeps its -1.
    EXPECT_EQ(player.GetLevelStars(1), -1);
    EXPECT_EQ(player.GetLevelStars(2), 3);
    // Potion 3 before it in the list was refused, yet reading went on to potion 1.
    EXPECT_TRUE(player.IsCraftPotionComplete(1));
    EXPECT_FALSE(player.IsCraftPotionComplete(0));
}

TEST_F(ProfileTest, ProfilesComeBackFromTheirFilesAtTheNextStart)
{
    CRunnerPlayer& alda = AddPlayer(L"Alda");
    FillSmallProfile(alda);
    // FillSmallProfile resets the player and renames it, so the name it was added under is put
    // back before saving.
    alda.SetName(L"Alda");
    Players().SaveAll();
    // Taken as text before MakePlayers sets up the players anew; alda is not used after that.
    const std::string saved = DocumentOf(alda);
    MakePlayers(3);
    ConsoleCapture console;
    Players().LoadAll();
    EXPECT_EQ(LinesWith(console, "Profile") + LinesWith(console, "corrupted"), 0) << ::testing::PrintToString(console.Lines());
    ASSERT_EQ(Players().m_Current, 0);
    EXPECT_EQ(DocumentOf(*CRunnerPlayer::GetCurrent()), saved);
    // The stored file is still the same too, so loading did not alter it.
    EXPECT_EQ(SavedDocument(0), saved);
}

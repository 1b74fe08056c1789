// The profile record: star arrays, the last opened level, the best stars and the three-star
// recount, the reset from the trophy file.
#include "ProfileFixture.h"

using namespace profiles_test;

// The tests set up progress through the setters of CRunnerPlayer and check it in memory, in the
// saved file, or after a reload. Tests on a bare record look at its state; those on AddPlayer's
// record, the current player in slot 0, can also read player_0.dat through SavedDocument. Star
// arrays get their size at construction, so level counts are configured before a record or the
// slots are made. A star value of -1 means no result, while 0 is a result. Progress belongs to the
// mode selected at the time, so the order of SetMode and the setters matters.
TEST_F(ProfileTest, ConstructionSizesTheStarArraysFromTheConfiguration)
{
    Config().SetInt("levels_count", 45);
    Config().SetInt("levels_count_gv", 15);
    CRunnerPlayer profile;
    EXPECT_EQ(profile.GetMode(), GAME_MODE_RELAXED);
    for (EGameMode mode : {GAME_MODE_NORMAL, GAME_MODE_MULTICLICK, GAME_MODE_RELAXED})
    {
        const CRunnerPlayer::SModeProgress& progress = profile.GetProgress(mode);
        // Level numbers index the array directly, so 45 levels need 46 entries; likewise 15 bonus
        // levels need 16.
        EXPECT_EQ(progress.mainStars, std::vector<int>(46, -1));
        EXPECT_EQ(progress.bonusStars, std::vector<int>(16, -1));
        EXPECT_EQ(progress.craftPotions, (std::array<bool, 3>{false, false, false}));
        EXPECT_TRUE(progress.trophies.empty());
        EXPECT_TRUE(progress.foundCats.empty());
    }
    for (int slot = 0; slot < CRunnerPlayer::BOOSTER_SLOTS; ++slot)
        EXPECT_EQ(profile.GetWornBooster(slot), "");
    EXPECT_EQ(profile.GetName(), L"Player");
    EXPECT_EQ(profile.GetKind(), 35);

    // counts the configuration cannot mean are kept within bounds, with an error line
    Config().Clear();
    Config().SetInt("levels_count", -4);
    ConsoleCapture console;
    CRunnerPlayer small;
    EXPECT_TRUE(console.HasErrors());
    // The count of -4 is treated as 0 levels, which leaves just entry 0.
    EXPECT_EQ(small.GetProgress(GAME_MODE_NORMAL).mainStars.size(), 1u);
    EXPECT_EQ(small.GetProgress(GAME_MODE_NORMAL).bonusStars.size(), 1u); // absent: 0 levels
    EXPECT_EQ(small.GetLastOpenedLevel(), 0);
}

TEST_F(ProfileTest, LastOpenedLevelStopsAtTheFirstGapUnlessTheLastLevelHasAResult)
{
    Config().SetInt("levels_count", 5);
    struct Case
    {
        std::vector<int> done;
        int expected;
    } cases[] = {
        {{}, 0}, {{1, 2, 3}, 3}, {{5}, 5}, {{1, 2, 4}, 2}, {{1, 2, 3, 4, 5}, 5}, {{2, 3}, 0}, {{0}, 0},
    };
    for (const Case& c : cases)
    {
        CRunnerPlayer profile;
        profile.SetMode(GAME_MODE_NORMAL);
        for (int level : c.done)
            profile.SetLevelStars(level, 1);
        EXPECT_EQ(profile.GetLastOpenedLevel(), c.expected) << ::testing::PrintToString(c.done);
        profile.SetMode(GAME_MODE_RELAXED); // the other modes' progress is their own
        EXPECT_EQ(profile.GetLastOpenedLevel(), 0);
    }
    CRunnerPlayer bonus;
    bonus.SetLevelStarsGV(1, 0); // a result of 0 stars still opens the next level
    EXPECT_EQ(bonus.GetLastOpenedLevelGV(), 1);
    bonus.SetLevelStarsGV(2, 3);
    EXPECT_EQ(bonus.GetLastOpenedLevelGV(), 2);
    EXPECT_EQ(bonus.GetLastOpenedLevel(), 0);
}

TEST_F(ProfileTest, StarsKeepTheBestResultAndAreSavedAtOnce)
{
    CRunnerPlayer& player = AddPlayer();
    player.SetLevelStars(2, 2);
    // The worse result comes second, so both the value in memory and the one in the file must
    // still be 2.
    player.SetLevelStars(2, 1);
    EXPECT_EQ(player.GetLevelStars(2), 2);
    EXPECT_NE(SavedDocument(0).find("<level id=\"2\" stars=\"2\" />"), std::string::npos);
    player.SetLevelStars(2, 3);
    EXPECT_EQ(player.GetLevelStars(2), 3);
    player.SetLevelStarsGV(1, 1);
    EXPECT_EQ(player.GetLevelStarsGV(1), 1);
    EXPECT_EQ(player.GetLevelStars(1), -1);

    // A level outside the chapter changes nothing and saves nothing.
    const std::string saved = SavedDocument(0);
    // Removing the file turns it into a probe: if one of the refused calls below saved, the file
    // would be there again.
    fs::remove(SaveFile("player_0.dat"));
    ConsoleCapture console;
    // The fixture configures 3 main and 2 bonus levels, so 4 and bonus 3 are the first numbers
    // past each end.
    player.SetLevelStars(4, 3);
    player.SetLevelStars(-1, 3);
    player.SetLevelStarsGV(3, 3);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_FALSE(fs::exists(SaveFile("player_0.dat")));
    EXPECT_EQ(player.GetLevelStars(4), -1);
    // Equal to the text saved before the refused calls, so nothing that Save writes has changed in
    // memory either.
    EXPECT_EQ(DocumentOf(player), saved);
}

TEST_F(ProfileTest, ThreeStarLevelsOfBothChaptersAreRecountedOnEveryResult)
{
    CRunnerPlayer& player = AddPlayer();
    player.SetLevelStars(1, 3);
    player.SetLevelStars(3, 3);
    player.SetLevelStars(2, 2);
    player.SetLevelStarsGV(2, 3);
    // Levels 1 and 3 and bonus level 2 make 3; level 2 has only 2 stars. The trophy file asks for
    // 4.
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 3);
    player.SetLevelStars(1, 3); // a repeat is not counted twice
    player.SetLevelStars(2, 1); // a worse result still recounts
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 3);
    EXPECT_FALSE(player.GetTrophies().at("trophy_30").done);
    EXPECT_NE(SavedDocument(0).find("<trophy id=\"trophy_30\" count=\"3\" need=\"4\" done=\"false\" />"),
              std::string::npos);
    // another mode has its own levels and its own count
    player.SetMode(GAME_MODE_NORMAL);
    player.SetLevelStars(1, 3);
    // Only this mode's level 1 counts here; the three found in relaxed mode stay with that mode.
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 1);
    player.SetMode(GAME_MODE_RELAXED);
    // Level 2 rises from 2 to 3 stars and becomes the fourth, which meets the need and completes
    // the trophy.
    player.SetLevelStars(2, 3);
    EXPECT_TRUE(player.GetTrophies().at("trophy_30").done);
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 4);
    player.SetLevelStars(2, 3); // a done trophy keeps its count
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 4);
}

TEST_F(ProfileTest, TheRecountCoversTheFixedChapterSizesWhateverTheConfiguredCounts)
{
    // Arrays longer than the chapters: levels 46 and on, and bonus levels 16 and on, never count.
    Config().SetInt("levels_count", 50);
    Config().SetInt("levels_count_gv", 20);
    // The slots made in SetUp have arrays for 3 and 2 levels, so new ones are needed for the new
    // counts to take effect.
    MakePlayers(3);
    CRunnerPlayer& player = AddPlayer();
    player.SetLevelStars(46, 3);
    player.SetLevelStars(50, 3);
    player.SetLevelStarsGV(16, 3);
    EXPECT_EQ(player.GetLevelStars(50), 3);
    // Three results of three stars are stored, yet none lies within levels 1 to 45 or bonus levels
    // 1 to 15, the range of the recount.
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 0);
    // The last level of each chapter does.
    player.SetLevelStars(45, 3);
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 1);
    player.SetLevelStarsGV(15, 3);
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 2);
    player.SetLevelStars(44, 3);
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 3);
}

TEST_F(ProfileTest, WithoutTheLargerEditionTheRecountOnlySetsTheCountBack)
{
    CRunnerPlayer& player = AddPlayer();
    // Set after the player exists: the recount looks at this setting when a result comes in, not
    // when the record is made.
    Config().SetBool("gv", false);
    // A count is planted so that the 0 below shows it was set back, not merely left alone.
    player.GetTrophies().at("trophy_30").count = 2;
    player.SetLevelStars(1, 3);
    EXPECT_EQ(player.GetTrophies().at("trophy_30").count, 0);
    EXPECT_EQ(player.GetLevelStars(1), 3);
}

TEST_F(ProfileTest, ResetTakesTheTrophyFileAndKeepsTheProgress)
{
    CRunnerPlayer player;
    // The values from here to the Reset call differ from a new record's, so the checks can tell
    // what Reset puts back from what it leaves.
    player.SetMode(GAME_MODE_MULTICLICK);
    player.SetLevelStars(1, 2);
    player.CompleteCraftPotion(1);
    player.FoundCat("tabby");
    player.SetWornBooster(2, "coat");
    player.SetFirstComicsShowed(true);
    player.SetFirstStart(false);
    player.SetVoicesEnabled(false);
    player.m_Corrupted = true;
    player.Reset();
    for (EGameMode mode : {GAME_MODE_NORMAL, GAME_MODE_MULTICLICK, GAME_MODE_RELAXED})
    {
        const auto& trophies = player.GetTrophies(mode);
        ASSERT_EQ(trophies.size(), 7u);
        // The need stands as "0x2" in the trophy file and is read as hexadecimal, giving 2.
        EXPECT_EQ(trophies.at("trophy_10"), (STrophyProgress{"trophy_10", 2, 0, false, false}));
        EXPECT_EQ(trophies.at("trophy_9").need, 3);
    }
    EXPECT_EQ(player.GetTrophiesTotal(), 7);
    EXPECT_EQ(player.GetName(), L"Wanderer");
    EXPECT_TRUE(player.m_Created);
    EXPECT_FALSE(player.m_Corrupted);
    EXPECT_TRUE(player.m_Fullscreen);
    EXPECT_TRUE(player.m_CustomCursor);
    EXPECT_EQ(player.m_SoundVolume, 50.0f);
    EXPECT_EQ(player.m_MusicVolume, 50.0f);
    EXPECT_TRUE(player.IsVoicesEnabled());
    EXPECT_TRUE(player.IsFirstStart());
    EXPECT_FALSE(player.IsFirstComicsShowed());
    EXPECT_EQ(player.GetWornBooster(2), "");
    // kept: the mode, the stars, the potions and the finds
    EXPECT_EQ(player.GetMode(), GAME_MODE_MULTICLICK);
    EXPECT_EQ(player.GetLevelStars(1), 2);
    EXPECT_TRUE(player.IsCraftPotionComplete(1));
    EXPECT_EQ(player.GetProgress(GAME_MODE_MULTICLICK).foundCats, std::vector<std::string>{"tabby"});

    // A changed trophy file: new trophies come in, listed ones start over, removed ones stay.
    player.ProgressTrophy("trophy_9", 3);
    // Three steps meet the need of 3, so trophy_9 is done before the file changes; the check after
    // the second reset relies on it.
    player.ProgressTrophy("trophy_10", 1);
    // An id that the trophy file does not list still gets an entry, even with progress of 0.
    player.ProgressTrophy("scripted", 0);
    // The root element has another name here and is accepted; only its trophy children are taken.
    // The leading space in " 0x10" does no harm: it reads as 16.
    WriteData("xml/config/trophies.xml", "<list><trophy id=\"trophy_10\" need=\"5\"/><trophy id=\"trophy_new\" need=\" 0x10\"/>"
                                         "<other id=\"ignored\"/></list>");
    player.Reset();
    const auto& trophies = player.GetTrophies(GAME_MODE_MULTICLICK);
    // The total counts the trophies of the file, not the entries in the map. This mode's map now
    // has nine: the first seven, trophy_new and "scripted".
    EXPECT_EQ(player.GetTrophiesTotal(), 2);
    EXPECT_EQ(trophies.at("trophy_10"), (STrophyProgress{"trophy_10", 5, 0, false, false}));
    EXPECT_EQ(trophies.at("trophy_new").need, 16);
    EXPECT_TRUE(trophies.at("trophy_9").done); // no longer listed: kept as it was
    EXPECT_TRUE(trophies.count("scripted"));
    EXPECT_FALSE(trophies.count("ignored"));
    // Reset adds new trophies to the modes that are not selected as well.
    EXPECT_EQ(player.GetTrophies(GAME_MODE_NORMAL).at("trophy_new").need, 16);
}

TEST_F(ProfileTest, ResetWithoutATrophyFileHasNoTrophies)
{
    fs::remove(m_Root / "data/xml/config/trophies.xml");
    // The trophy file may have been read during SetUp; dropping unused resources makes Reset look
    // for it on disk again.
    App().m_ResourceManager.UnloadUnused();
    ConsoleCapture console;
    CRunnerPlayer player;
    player.Reset();
    EXPECT_EQ(player.GetTrophiesTotal(), 0);
    EXPECT_TRUE(player.GetTrophies().empty());
    EXPECT_TRUE(console.HasErrors()); // the cache says which file is missing
}

TEST_F(ProfileTest, ModesHaveTheirNamesAndOnlyThreeExist)
{
    const std::pair<int, const char*> names[] = {
        {0, "normal"}, {1, "multiclick"}, {2, "relaxed"}, {3, "undefined mode"}, {7, "undefined mode"}, {-1, "undefined mode"}};
    for (const auto& [mode, name] : names)
        EXPECT_EQ(CRunnerPlayer::GetModeName(mode), name);
    CRunnerPlayer player;
    ConsoleCapture console;
    player.SetMode(static_cast<EGameMode>(7));
    EXPECT_TRUE(console.HasErrors());
    // An unknown mode is reported and the record stays on one of the three real ones, so the star
    // setter below still has an array to write to.
    EXPECT_EQ(player.GetMode(), GAME_MODE_RELAXED);
    player.SetLevelStars(1, 2); // still a mode's own array
    EXPECT_EQ(player.GetLevelStars(1), 2);
}

TEST_F(ProfileTest, TheLastMainLevelInAnyModeOpensTheBonusChapter)
{
    CRunnerPlayer player;
    player.SetMode(GAME_MODE_NORMAL);
    EXPECT_FALSE(player.IsLastLevelOpenedInAnyMode());
    player.SetMode(GAME_MODE_MULTICLICK);
    for (int level = 1; level <= 3; ++level)
        player.SetLevelStars(level, 1);
    // Moves away from the mode that holds the results, so the answer has to come from looking at
    // the other modes. The checks after it show that asking leaves the selected mode as it was.
    player.SetMode(GAME_MODE_NORMAL);
    EXPECT_TRUE(player.IsLastLevelOpenedInAnyMode());
    EXPECT_EQ(player.GetMode(), GAME_MODE_NORMAL);
    EXPECT_EQ(player.GetLastOpenedLevel(), 0);

    Config().SetInt("levels_count", 0);
    CRunnerPlayer empty;
    // With no main levels the last level is 0, which counts as opened without a result.
    EXPECT_TRUE(empty.IsLastLevelOpenedInAnyMode());
}

TEST_F(ProfileTest, WornBoostersHaveFiveSlots)
{
    CRunnerPlayer player;
    // Slots 0 and 4 are the two ends of the valid range; 5 and -1 below lie just outside it.
    player.SetWornBooster(0, "shoes");
    player.SetWornBooster(4, "hat");
    ConsoleCapture console;
    player.SetWornBooster(5, "medal");
    player.SetWornBooster(-1, "medal");
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(player.GetWornBooster(0), "shoes");
    EXPECT_EQ(player.GetWornBooster(4), "hat");
    EXPECT_EQ(player.GetWornBooster(5), "");
    player.SetMode(GAME_MODE_NORMAL); // worn alike in every mode
    EXPECT_EQ(player.GetWornBooster(0), "shoes");
}

TEST_F(ProfileTest, WearingAndTakingOffABoosterAreSavedAtOnce)
{
    CRunnerPlayer& player = AddPlayer();
    player.WearBooster(0, "crown");
    EXPECT_NE(SavedDocument(0).find("<booster pos=\"0\" id=\"crown\" />"), std::string::npos);
    // The same booster on two slots (an older profile) goes off both; another one stays.
    player.SetWornBooster(3, "crown");
    player.WearBooster(4, "hands");
    // Removal goes by id, not by slot: it clears slots 0 and 3 together and leaves slot 4 alone.
    player.TakeOffBooster("crown");
    EXPECT_EQ(player.GetWornBooster(0), "");
    EXPECT_EQ(player.GetWornBooster(3), "");
    EXPECT_EQ(player.GetWornBooster(4), "hands");
    const std::string saved = SavedDocument(0);
    EXPECT_EQ(saved.find("id=\"crown\""), std::string::npos);
    EXPECT_NE(saved.find("<booster pos=\"4\" id=\"hands\" />"), std::string::npos);
    // Taking off what is not worn saves nothing.
    fs::remove(SaveFile("player_0.dat"));
    // The file was just removed, so it can exist again only if one of these calls saves.
    player.TakeOffBooster("crown");
    player.TakeOffBooster("");
    EXPECT_FALSE(fs::exists(SaveFile("player_0.dat")));
    // A slot outside the five is refused, as by SetWornBooster.
    ConsoleCapture console;
    player.WearBooster(5, "coat");
    EXPECT_TRUE(console.HasErrors());
    EXPECT_FALSE(fs::exists(SaveFile("player_0.dat")));

    // The next start reads them back.
    player.WearBooster(2, "shoes");
    // Replaces the slots to imitate a new start, so what is read below comes from the file; the
    // player reference above is not used after this.
    MakePlayers(3);
    Players().LoadAll();
    CRunnerPlayer* again = Profile(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetWornBooster(2), "shoes");
    EXPECT_EQ(again->GetWornBooster(4), "hands");
    EXPECT_EQ(again->GetWornBooster(0), "");
}

TEST_F(ProfileTest, TheSlotsOfTheProgramAreTheGamesProfiles)
{
    EXPECT_EQ(Players().m_ProfileKind, 35);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Profile(i), nullptr);
    // SetUp adds no player, so the manager hands out a spare record here that belongs to no slot
    // but is already reset.
    auto* spare = dynamic_cast<CRunnerPlayer*>(Players().GetCurrentPlayer());
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->GetName(), L"");
    EXPECT_EQ(spare->GetTrophiesTotal(), 7); // reset
    EXPECT_EQ(CRunnerPlayer::GetCurrent(), spare);
}

TEST_F(ProfileTest, PlayingWithoutAPlayerKeepsTheProgressAsANewPlayer)
{
    CRunnerPlayer* spare = CRunnerPlayer::GetCurrent();
    spare->SetLevelStars(1, 2);
    EXPECT_EQ(Players().m_Current, 0);
    // The spare record itself has moved into slot 0, so a pointer taken before the first result
    // still refers to the current player.
    EXPECT_EQ(CRunnerPlayer::GetCurrent(), spare);
    EXPECT_EQ(spare->GetName(), L"Wanderer");
    MakePlayers(3);
    Players().LoadAll();
    CRunnerPlayer* loaded = CRunnerPlayer::GetCurrent();
    EXPECT_EQ(Players().m_Current, 0);
    EXPECT_EQ(loaded->GetLevelStars(1), 2);
    EXPECT_EQ(loaded->GetName(), L"Wanderer");
}

TEST_F(ProfileTest, ANewPlayerInAFreedSlotStartsWithoutTheDeletedPlayersProgress)
{
    CRunnerPlayer& alda = AddPlayer(L"Alda");
    alda.SetMode(GAME_MODE_NORMAL);
    alda.SetLevelStars(1, 3);
    alda.FoundSticker("s1");
    alda.CompleteCraftPotion(0);
    Players().DeletePlayer(0);
    // Reset alone would not be enough here, as it keeps the mode, stars, finds and potions; the
    // freed slot must come without the old record's progress.
    CRunnerPlayer& brun = AddPlayer(L"Brun");
    EXPECT_EQ(brun.GetMode(), GAME_MODE_RELAXED);
    // Alda's progress was made in this mode, so Brun has to be switched to it for the checks to
    // look in the right place.
    brun.SetMode(GAME_MODE_NORMAL);
    EXPECT_EQ(brun.GetLevelStars(1), -1);
    EXPECT_FALSE(brun.IsStickerFound("s1"));
    EXPECT_FALSE(brun.IsCraftPotionComplete(0));
}

TEST_F(ProfileTest, AFirstRunMakesTheDefaultPlayerOnlyWhenConfigured)
{
    for (bool useDefault : {true, false})
    {
        SCOPED_TRACE(useDefault ? "with the default player" : "without");
        Config().SetBool("use_default_player", useDefault);
        // The save folder is empty in both passes, which makes each LoadAll a first run. The
        // second pass depends on the first having written nothing.
        MakePlayers(3);
        Players().LoadAll();
        CRunnerPlayer* current = CRunnerPlayer::GetCurrent();
        ASSERT_NE(current, nullptr);
        // -1 means that no slot is chosen; GetCurrent then still returns a record, created and
        // reset but without a name.
        EXPECT_EQ(Players().m_Current, useDefault ? 0 : -1);
        EXPECT_EQ(current->m_Index, useDefault ? 0 : -1);
        EXPECT_EQ(current->GetName(), useDefault ? L"Wanderer" : L"");
        EXPECT_TRUE(current->m_Created);
        EXPECT_TRUE(current->m_Fullscreen); // reset defaults
        EXPECT_EQ(current->GetTrophiesTotal(), 7);
        EXPECT_FALSE(Profile(1)->m_Created);
        EXPECT_TRUE(fs::is_empty(m_Root / "saves")); // nothing written until the first save
    }
}

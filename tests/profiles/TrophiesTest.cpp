// Trophies and finds: progress only in the larger edition, the notice and its queue, craft
// potions, cats and princess pictures with their message, stickers and collection items.
#include "ProfileFixture.h"

#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using namespace profiles_test;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
constexpr int NOTICE_LAYER = 1215752191;

// Results are read from the player's trophy map, from the notice's widgets by tag, and from the
// saved document. The sound list is compared as a whole vector, so an extra entry fails a test
// just as a missing one does.
class TrophiesTest : public ProfileTest
{
protected:
    static std::wstring TextOf(CBaseWidget* window, int tag)
    {
        auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(window->GetChildByTag(tag, true));
        return text ? text->GetMarkupText() : L"<none>";
    }
    static std::string PictureOf(CBaseWidget* window)
    {
        auto* image = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(window->GetChildByTag(CTrophyWindow::PICTURE_TAG, true));
        return image ? image->GetTextureName() : "<none>";
    }
    // The notice's close button is clicked and its hide animation runs out.
    static void Close(CTrophyWindow* notice)
    {
        auto* button =
            dynamic_cast<TVZ::tarvel::ui::CButtonWidget*>(notice->GetChildByTag(CTrophyWindow::CLOSE_TAG, true));
        // A failed ASSERT leaves this helper, not the calling test, which then goes on with the
        // notice still open. Play() has to cover the whole hide animation, because the callers
        // look at the state that follows it.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->m_ClickHandler);
        button->m_ClickHandler(button, TVZ::tarvel::ui::ButtonEvent_Clicked);
        Play(0.5f);
    }
    // The title of the notice on top of the root, or "" when no notice is shown there.
    static std::wstring ShownNotice()
    {
        CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::Get();
        if (!notice || notice->GetParent() != Root() || !notice->IsShown())
            return L"";
        return TextOf(notice, CTrophyWindow::TITLE_TAG);
    }
    // at() throws for an id the profile does not hold, which fails the test instead of reading as
    // a count of 0.
    int Count(CRunnerPlayer& player, const std::string& id) { return player.GetTrophies().at(id).count; }
    bool Done(CRunnerPlayer& player, const std::string& id) { return player.GetTrophies().at(id).done; }
};
} // namespace

TEST_F(TrophiesTest, WithoutTheLargerEditionTrophiesStandStill)
{
    CRunnerPlayer& player = AddPlayer();
    // Switched off after the player is created, so the calls below have to look at the setting
    // when they run, not when the profile was made.
    Config().SetBool("gv", false);
    // Removed so that a file found at the end of the test can come only from the calls below.
    fs::remove(SaveFile("player_0.dat"));
    player.ProgressTrophy("trophy_9", 5);
    player.ProgressTrophy("unknown", 1);
    player.OnTrophyCompleted(player.GetTrophies().at("trophy_9"));
    EXPECT_EQ(Count(player, "trophy_9"), 0);
    EXPECT_FALSE(Done(player, "trophy_9"));
    EXPECT_FALSE(player.GetTrophies().count("unknown"));
    EXPECT_EQ(Count(player, "trophy_29"), 0);
    EXPECT_FALSE(fs::exists(SaveFile("player_0.dat"))); // nothing saved
    EXPECT_EQ(CKeptWindow<CTrophyWindow>::Get(), nullptr);       // no notice made
}

TEST_F(TrophiesTest, ReachingTheNeedCompletesTheTrophyShowsItsNoticeAndSaves)
{
    CRunnerPlayer& player = AddPlayer();
    player.ProgressTrophy("trophy_9", 1);
    EXPECT_EQ(Count(player, "trophy_9"), 1);
    EXPECT_NE(SavedDocument(0).find("<trophy id=\"trophy_9\" count=\"1\" need=\"3\" done=\"false\" />"), std::string::npos);
    EXPECT_EQ(CKeptWindow<CTrophyWindow>::Get(), nullptr);

    player.ProgressTrophy("trophy_9", 5); // beyond the need of 3
    EXPECT_TRUE(Done(player, "trophy_9"));
    // 1 + 5 = 6: the count is not cut down to the need of 3, and the saved document carries the 6
    // too. The completion also moves trophy_29 from 0 to 1 of 2, so that one stays open.
    EXPECT_EQ(Count(player, "trophy_9"), 6);
    EXPECT_EQ(Count(player, "trophy_29"), 1);
    EXPECT_FALSE(Done(player, "trophy_29"));
    EXPECT_NE(SavedDocument(0).find("<trophy id=\"trophy_9\" count=\"6\" need=\"3\" done=\"true\" />"), std::string::npos);

    CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetParent(), Root());
    EXPECT_EQ(Root()->GetChildren().back(), notice);
    EXPECT_EQ(notice->GetLayer(), NOTICE_LAYER);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_TRUE(notice->IsPersistent());
    EXPECT_EQ(TextOf(notice, CTrophyWindow::TITLE_TAG), L"Nine");
    EXPECT_EQ(TextOf(notice, CTrophyWindow::DESCRIPTION_TAG), L"The ninth trophy");
    EXPECT_EQ(PictureOf(notice), "images/hud/trophies/trophy_9.png");
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"game_build_complete"});

    // A done trophy no longer changes, and nothing is saved for it.
    fs::remove(SaveFile("player_0.dat"));
    player.ProgressTrophy("trophy_9", 1);
    player.ResetTrophyProgress("trophy_9");
    EXPECT_EQ(Count(player, "trophy_9"), 6);
    EXPECT_FALSE(fs::exists(SaveFile("player_0.dat")));
}

TEST_F(TrophiesTest, ATrophyTheProfileDoesNotHoldIsDoneAtItsFirstProgress)
{
    CRunnerPlayer& player = AddPlayer();
    // In the larger edition an unknown id is entered on the spot. Once done it is treated like a
    // configured trophy: it counts towards trophy_29 and gets a notice.
    player.ProgressTrophy("scripted", 1);
    EXPECT_EQ(player.GetTrophies().at("scripted"), (STrophyProgress{"scripted", 0, 1, true, false}));
    EXPECT_EQ(Count(player, "trophy_29"), 1);
    EXPECT_EQ(ShownNotice(), L"default_text"); // the file has no texts for it
}

TEST_F(TrophiesTest, TrophiesDoneWhileANoticeIsShownFollowInTheOrderTheyWereDone)
{
    CRunnerPlayer& player = AddPlayer();
    player.ProgressTrophy("trophy_9", 3);
    EXPECT_EQ(ShownNotice(), L"Nine");
    // "trophy_10" completes "trophy_29" (need 2) on its way: that one is done first.
    player.ProgressTrophy("trophy_10", 2);
    // trophy_9 took trophy_29 to 1 and trophy_10 takes it to 2, its need. The list holds what
    // still waits, so trophy_9, already on screen, is not in it.
    ASSERT_EQ(player.GetPendingTrophies().size(), 2u);
    EXPECT_EQ(player.GetPendingTrophies()[0].id, "trophy_29");
    EXPECT_EQ(player.GetPendingTrophies()[1].id, "trophy_10");
    EXPECT_EQ(ShownNotice(), L"Nine");

    CTrophyWindow* notice = CKeptWindow<CTrophyWindow>::Get();
    // One window serves the whole queue: once hidden, it is filled with the first waiting trophy
    // and shown again as the root's last child. That is why the same pointer can be used for all
    // three closings.
    Close(notice);
    EXPECT_EQ(ShownNotice(), L"All");
    EXPECT_EQ(Root()->GetChildren().back(), notice);
    Close(notice);
    EXPECT_EQ(ShownNotice(), L"Ten");
    Close(notice);
    EXPECT_EQ(ShownNotice(), L"");
    EXPECT_EQ(notice->GetParent(), nullptr); // it leaves the root once hidden
    EXPECT_TRUE(player.GetPendingTrophies().empty());
    EXPECT_EQ(std::count(Root()->GetChildren().begin(), Root()->GetChildren().end(), notice), 0);
}

TEST_F(TrophiesTest, TheNoticeMadeByTheFrontEndIsTheOneUsed)
{
    CTrophyWindow* made = TVZ::tarvel::Create<CTrophyWindow>();
    CKeptWindow<CTrophyWindow>::Set(made);
    CRunnerPlayer& player = AddPlayer();
    player.ProgressTrophy("trophy_10", 2);
    EXPECT_EQ(CKeptWindow<CTrophyWindow>::Get(), made);
    EXPECT_EQ(ShownNotice(), L"Ten");
    // once it is gone, the next trophy makes its own
    Root()->RemoveChild(made);
    // Persistence is dropped before Destroy(), and DeleteMarked() carries out the deletion, so the
    // pointer must not be used after it. Get() then has to answer null, or the next trophy would
    // be written into a deleted window.
    made->SetPersistent(false);
    made->Destroy();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_EQ(CKeptWindow<CTrophyWindow>::Get(), nullptr);
    player.ProgressTrophy("trophy_9", 3); // which completes "trophy_29" first
    // trophy_10 had left trophy_29 at 1 and trophy_9 takes it to 2, so "All" gets the new window
    // and "Nine" waits.
    ASSERT_NE(CKeptWindow<CTrophyWindow>::Get(), nullptr);
    EXPECT_EQ(ShownNotice(), L"All");
}

TEST_F(TrophiesTest, ANoticeLayoutWithoutItsPartsSaysWhatIsMissing)
{
    // The layout holds one text with tag 400, which must be the title's, since the title is found
    // below. The three error lines fit the other tags used in these tests: description, picture
    // and close button.
    WriteData("xml/screens/common/trophy.xml", "<trophy><object type=\"text\" tag=\"400\"/></trophy>");
    ConsoleCapture console;
    CTrophyWindow* notice = TVZ::tarvel::Create<CTrophyWindow>();
    EXPECT_EQ(LinesWith(console, "ERROR: Trophy window"), 3);
    notice->SetTrophy("trophy_9");
    EXPECT_EQ(TextOf(notice, CTrophyWindow::TITLE_TAG), L"Nine");
    notice->SetPersistent(false);
    notice->Destroy();
}

TEST_F(TrophiesTest, ResettingProgressSetsTheCountBackWithoutSaving)
{
    CRunnerPlayer& player = AddPlayer();
    player.ProgressTrophy("trophy_9", 2);
    player.ResetTrophyProgress("trophy_9");
    EXPECT_EQ(Count(player, "trophy_9"), 0);
    // The document still shows the 2 from ProgressTrophy: a reset changes the profile in memory
    // and leaves the file as it was.
    EXPECT_NE(SavedDocument(0).find("id=\"trophy_9\" count=\"2\""), std::string::npos);
    player.ResetTrophyProgress("new_one"); // entered with need 0
    EXPECT_EQ(player.GetTrophies().at("new_one"), (STrophyProgress{"new_one", 0, 0, false, false}));
}

TEST_F(TrophiesTest, AllThreeCraftPotionsAdvanceTheirTrophy)
{
    // Written before AddPlayer so that the profile starts with these needs. The 2 lets the trophy
    // advance twice, and the 9 keeps trophy_29 from completing as well.
    WriteData("xml/config/trophies.xml", "<t><trophy id=\"trophy_22\" need=\"2\"/><trophy id=\"trophy_29\" need=\"9\"/></t>");
    CRunnerPlayer& player = AddPlayer();
    // The set is made of ids 0 to 2; ids beyond it must be ignored and must not count towards it.
    player.CompleteCraftPotion(3);
    player.CompleteCraftPotion(100);
    EXPECT_FALSE(player.IsCraftPotionComplete(3));
    player.CompleteCraftPotion(0);
    player.CompleteCraftPotion(1);
    // Two of the three potions are recorded and saved but leave the trophy alone. It moves when
    // the set is complete, and with later calls until it is done.
    EXPECT_EQ(Count(player, "trophy_22"), 0);
    EXPECT_NE(SavedDocument(0).find("<craft_potion id=\"1\" complete=\"true\" />"), std::string::npos);
    player.CompleteCraftPotion(2);
    EXPECT_EQ(Count(player, "trophy_22"), 1);
    player.CompleteCraftPotion(1); // all three made: it advances again
    EXPECT_EQ(Count(player, "trophy_22"), 2);
    EXPECT_TRUE(Done(player, "trophy_22"));
    player.CompleteCraftPotion(1); // never beyond a done trophy
    EXPECT_EQ(Count(player, "trophy_22"), 2);
    EXPECT_EQ(Count(player, "trophy_29"), 1);
    // another mode's potions are its own
    player.SetMode(GAME_MODE_NORMAL);
    EXPECT_FALSE(player.IsCraftPotionComplete(1));
}

TEST_F(TrophiesTest, CatsAndPrincessPicturesAdvanceTheirTrophyAndSayHowManyAreFound)
{
    struct Case
    {
        void (CRunnerPlayer::*find)(const std::string&);
        const char* trophy;
        std::vector<std::string> CRunnerPlayer::SModeProgress::*list;
        const char* firstMessage;
    } cases[] = {
        {&CRunnerPlayer::FoundCat, "trophy_19", &CRunnerPlayer::SModeProgress::foundCats,
         "message A cat: 1 of 2 cats; %s"}, // only the first "%s" is replaced
        {&CRunnerPlayer::FoundPrincess, "trophy_20", &CRunnerPlayer::SModeProgress::foundPrincesses,
         "message A picture: Pictures: 1/3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.trophy);
        // gtest has already called SetUp and calls TearDown at the end, so this order keeps the
        // pairs balanced. Without the fresh start the second row would find the first row's sounds
        // and messages in the lists.
        TearDown();
        SetUp();
        CRunnerPlayer& player = AddPlayer();
        (player.*c.find)("first");
        EXPECT_EQ(m_Notices.shown, std::vector<std::string>{c.firstMessage});
        EXPECT_EQ(m_Sounds, std::vector<std::string>{"game_build_complete"});
        EXPECT_EQ(Count(player, c.trophy), 1);
        EXPECT_EQ(player.GetProgress(GAME_MODE_RELAXED).*c.list, std::vector<std::string>{"first"});
        EXPECT_NE(SavedDocument(0).find("id=\"first\""), std::string::npos); // saved with the find

        (player.*c.find)("first"); // a repeat does nothing
        EXPECT_EQ(m_Notices.shown.size(), 1u);
        EXPECT_EQ(Count(player, c.trophy), 1);

        // the find that completes the trophy gets the trophy's notice, not the message
        const int need = player.GetTrophies().at(c.trophy).need;
        // Starts at 2 because "first" is already counted. With a need of 3, "first" and "find 2"
        // give a message and "find 3" completes the trophy: 3 - 1 = 2 messages, but 3 entries in
        // the list.
        for (int i = 2; i <= need; ++i)
            (player.*c.find)("find " + std::to_string(i));
        EXPECT_EQ(m_Notices.shown.size(), static_cast<size_t>(need - 1));
        EXPECT_TRUE(Done(player, c.trophy));
        EXPECT_NE(CKeptWindow<CTrophyWindow>::Get(), nullptr);
        EXPECT_TRUE(CKeptWindow<CTrophyWindow>::Get()->IsShown());
        EXPECT_EQ((player.GetProgress(GAME_MODE_RELAXED).*c.list).size(), static_cast<size_t>(need));
    }
}

TEST_F(TrophiesTest, WithoutTheLargerEditionAFoundCatIsKeptAndTheCountStays)
{
    CRunnerPlayer& player = AddPlayer();
    Config().SetBool("gv", false);
    player.FoundCat("tabby");
    EXPECT_EQ(player.GetProgress(GAME_MODE_RELAXED).foundCats, std::vector<std::string>{"tabby"});
    // The number in the message is the trophy's count, not the length of the list: one cat is
    // kept, yet the text says 0.
    EXPECT_EQ(m_Notices.shown, std::vector<std::string>{"message A cat: 0 of 2 cats; %s"});
    EXPECT_EQ(Count(player, "trophy_19"), 0);
    EXPECT_NE(SavedDocument(0).find("<found_cat id=\"tabby\" />"), std::string::npos);
}

TEST_F(TrophiesTest, StickersAndCollectionItemsShowTheirNoticesInEveryEdition)
{
    Config().SetInt("gv_stickers_count", 12);
    Config().SetInt("gv_collection_count", 7);
    for (bool gv : {true, false})
    {
        SCOPED_TRACE(gv ? "larger edition" : "smaller edition");
        m_Notices.shown.clear();
        m_Sounds.clear();
        MakePlayers(3);
        CRunnerPlayer& player = AddPlayer();
        Config().SetBool("gv", gv);
        EXPECT_FALSE(player.IsStickerFound("s_07"));
        player.FoundSticker("s_07");
        player.FoundSticker("s_07");
        player.FoundSticker("s_02");
        player.FoundCollectionItem("brooch");
        player.FoundCollectionItem("brooch");
        // Five calls but three new finds: the repeated "s_07" and "brooch" add no notice, no sound
        // and nothing to the count.
        EXPECT_EQ(m_Notices.shown, (std::vector<std::string>{"sticker s_07 1/12", "sticker s_02 2/12", "collection 1/7"}));
        EXPECT_EQ(m_Sounds, std::vector<std::string>(3, "game_build_complete"));
        EXPECT_TRUE(player.IsStickerFound("s_07"));
        EXPECT_TRUE(player.IsCollectionItemFound("brooch"));
        EXPECT_FALSE(player.IsCollectionItemFound("s_07"));
        const std::string saved = SavedDocument(0);
        EXPECT_NE(saved.find("<found_sticker id=\"s_02\" />"), std::string::npos);
        EXPECT_NE(saved.find("<found_collection id=\"brooch\" />"), std::string::npos);
        // finds are per mode
        player.SetMode(GAME_MODE_NORMAL);
        EXPECT_FALSE(player.IsStickerFound("s_07"));
        Config().SetBool("gv", true);
    }
    // without the totals in the configuration
    Config().Clear();
    m_Notices.shown.clear();
    // A total absent from the configuration is shown as 0. The count starts again at 1 because the
    // player is now in normal mode, which has no stickers yet.
    CRunnerPlayer::GetCurrent()->FoundSticker("s_09");
    EXPECT_EQ(m_Notices.shown, std::vector<std::string>{"sticker s_09 1/0"});
}

TEST_F(TrophiesTest, FindsAreKeptEvenWithoutTheNoticeWindows)
{
    CGameServices::SetFindNotices(nullptr);
    CRunnerPlayer& player = AddPlayer();
    player.FoundSticker("s_01");
    player.FoundCollectionItem("c_01");
    player.FoundCat("tabby");
    EXPECT_TRUE(player.IsStickerFound("s_01"));
    EXPECT_TRUE(player.IsCollectionItemFound("c_01"));
    const std::string saved = SavedDocument(0);
    EXPECT_NE(saved.find("\"s_01\""), std::string::npos);
    EXPECT_NE(saved.find("\"c_01\""), std::string::npos);
    EXPECT_NE(saved.find("\"tabby\""), std::string::npos);
}

// The title screen: the layout of the edition, the buttons and their windows, the way to play
// (the game mode on the first start, the curtain, the opening comics or the map), the bonus
// chapter and the strategy guide's link, the exit question, the damaged players' notice, the
// effects of the content versions, the rate prompt, and a hot reload.
#include "FakeOpener.h"
#include "FrontFixture.h"

#include "core/Random.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/scenes/Comics.h"
#include "frontend/scenes/SceneMap.h"
#include "frontend/scenes/SceneTitle.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "frontend/windows/TrophyListWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/RateMyAppHelper.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"

#include <filesystem>

using namespace TVZ::tarvel::ui;
namespace helpers = TVZ::tarvel::helpers;

namespace
{
// Drives a real title scene through a simulated game: a test sets configuration and player data,
// opens the scene, calls button handlers and lets frames pass, then checks scenes, windows, sounds
// and colours. Configuration has to be written before the scene is opened, because the tests open
// the title again whenever they change it. Time passes just through world.Frames and FramesUntil,
// so the curtain, window hides and scene changes need frames before their results can be checked.
// Windows are fetched through their kept instances, which outlive being hidden.
class TitleTest : public FrontFixture
{
protected:
    TitleTest()
    {
        world.UseOwnLevels();
        // Version 3 is the quiet one, without thunder, pulse or action queues, so tests that are
        // not about effects see a still scene. The effect tests set 1 or 2 before they open the
        // title.
        world.Config().SetInt("zarvokh_version", 3);
    }
    CSceneTitle* OpenTitle()
    {
        // The half second covers the curtain, which is still partly opaque and catching touches
        // after 0.1 s. Tests that look at the opening itself, or count time from it, call Open
        // directly instead.
        CSceneTitle* title = Open<CSceneTitle>("title");
        world.Frames(0.5f); // the curtain has opened
        return title;
    }
    static void Press(CSceneTitle& title, int tag)
    {
        // The search takes direct children, so the button must sit at the top level of the layout.
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        auto* button = dynamic_cast<CButtonWidget*>(title.GetChildByTag(tag, false));
        ASSERT_NE(button, nullptr) << tag;
        // Sending the disabled click first makes every Press also a check that the handler ignores
        // it. A handler that acted on both events would, for example, open the link twice.
        button->m_ClickHandler(button, ButtonEvent_ClickedDisabled); // only a normal click acts
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
    static std::wstring Label(CSceneTitle& title, int tag)
    {
        CBaseWidget* button = title.GetChildByTag(tag, false);
        // A missing button gives an empty list to loop over, so the result is an empty string and
        // the comparison in the test fails without a null being followed.
        for (CBaseWidget* child : button ? button->GetChildren() : std::vector<CBaseWidget*>())
        {
            if (auto* text = dynamic_cast<CTextWidget*>(child))
                return text->GetText();
        }
        return L"";
    }
    // The comics over the title, or null.
    static CComics* Comics(CSceneTitle& title)
    {
        for (CBaseWidget* child : title.GetChildren())
        {
            if (auto* comics = dynamic_cast<CComics*>(child))
                return comics;
        }
        return nullptr;
    }
    static int Queues(CSceneTitle& title)
    {
        int queues = 0;
        // Just enabled queues that are direct children count; a finished queue that is disabled
        // but still attached is left out.
        for (CBaseWidget* child : title.GetChildren())
            queues += dynamic_cast<helpers::CActionQueue*>(child) && !child->IsDisabled() ? 1 : 0;
        return queues;
    }
    // The message box's answer, and its hide.
    void Answer(int tag)
    {
        CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        ASSERT_NE(box, nullptr);
        auto* button = dynamic_cast<CButtonWidget*>(box->GetChildByTag(tag, true));
        ASSERT_NE(button, nullptr);
        // The handler is called directly, so the box need not be hit by a pointer. The 0.3 s
        // afterwards let the hide finish before the test looks at what follows the answer.
        button->m_ClickHandler(button, ButtonEvent_Clicked);
        world.Frames(0.3f);
    }
    static std::wstring BoxText(int tag)
    {
        CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        auto* text = box ? dynamic_cast<CTextWidget*>(box->GetChildByTag(tag, true)) : nullptr;
        // The marker text keeps a missing box apart from a box with an empty text, and shows up
        // readably in a failed comparison.
        return text ? text->GetText() : L"(none)";
    }
    static std::wstring Text(const char* key) { return CWidgetServices::GetText(key); }
};
} // namespace

TEST_F(TitleTest, TheLayoutFollowsTheEditionAndTheGuidesLink)
{
    struct Case
    {
        bool gv;
        const char* link;
        const char* bonusLabel;
    } cases[] = {{false, "", "title_bonus"}, {false, "https://example.org/guide", "title_strategy_guide"},
                 {true, "https://example.org/guide", "title_bonus"}};
    // The label depends on both settings: with gv off, an empty link gives the bonus label and a
    // link gives the guide's label; with gv on, the bonus label stays although the same link is
    // set.
    for (const Case& c : cases)
    {
        world.Config().SetBool("gv", c.gv);
        world.Config().SetString("sg_link", c.link);
        CSceneTitle* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(Label(*title, CSceneTitle::TAG_BONUS), Text(c.bonusLabel)) << c.gv << " " << c.link;
        EXPECT_EQ(g_TitleScene, title);
        EXPECT_EQ(title->GetSceneWidget(), title);
    }
    // The streamed message is evaluated just when the check fails, so front() is not reached while
    // the list of lines is empty.
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
    // The title gone, nobody is the title scene.
    Scenes().SetScene(nullptr);
    // Dropping the scene and purging both come before the check, since the global pointer is
    // expected to be clear once the widget itself is gone.
    GameWorld::Purge();
    EXPECT_EQ(g_TitleScene, nullptr);
}

TEST_F(TitleTest, EntryOpensTheCurtainPlaysTheTitleSoundsAndNamesThePlayer)
{
    // Earlier sounds are forgotten here so that the counts of 1 below belong to this opening.
    world.soundCalls.calls.clear();
    CSceneTitle* title = Open<CSceneTitle>("title");
    ASSERT_NE(title, nullptr);
    CBaseWidget* curtain = title->GetCurtain();
    ASSERT_NE(curtain, nullptr);
    // While the curtain covers the title it also takes the touches, so no button can be pressed
    // through it. Both end together: at 0.5 s its alpha is 0 and it lets touches pass.
    EXPECT_TRUE(curtain->GetCatchTouch());
    EXPECT_EQ(Calls("play title"), 1);
    EXPECT_EQ(Calls("play ambience_title"), 1);
    EXPECT_EQ(title->GetNameLabel()->GetText(), L"Tester");
    world.Frames(0.1f);
    EXPECT_GT(curtain->GetColor().GetA(), 0u);
    world.Frames(0.4f);
    EXPECT_EQ(curtain->GetColor().GetA(), 0u);
    EXPECT_FALSE(curtain->GetCatchTouch());
    // The players window renames the player: the label follows.
    Player().m_Name = L"Ada";
    // The call goes through the global pointer, the way the players window reaches the title
    // without holding the scene itself.
    g_TitleScene->UpdatePlayerName();
    EXPECT_EQ(title->GetNameLabel()->GetText(), L"Ada");
}

TEST_F(TitleTest, TheWindowButtonsShowTheirWindowsOnTheTitle)
{
    CSceneTitle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    struct Case
    {
        int tag;
        // A function and not a pointer, because the window may not exist until its button has been
        // pressed; it is called after Press.
        std::function<CWindowWidget*()> window;
    } cases[] = {
        {CSceneTitle::TAG_GAME_MODE, [] { return CKeptWindow<CGameModeWindow>::Get(); }},
        {CSceneTitle::TAG_OPTIONS, [] { return CKeptWindow<COptionsWindow>::Get(); }},
        {CSceneTitle::TAG_PLAYERS, [] { return CKeptWindow<CPlayersWindow>::Get(); }},
        {CSceneTitle::TAG_TROPHIES, [] { return CTrophyListWindow::GetInstance(); }},
        {CSceneTitle::TAG_EXTRAS, [] { return CKeptWindow<CExtraWindow>::Get(); }},
    };
    for (const Case& c : cases)
    {
        Press(*title, c.tag);
        CWindowWidget* window = c.window();
        ASSERT_NE(window, nullptr) << c.tag;
        EXPECT_TRUE(window->IsShown()) << c.tag;
        EXPECT_EQ(window->GetParent(), title) << c.tag;
        // Each window is hidden and detached before the next button is tried. The hide takes
        // frames, and a null parent afterwards shows that the window left the title but still
        // exists.
        window->Hide();
        world.Frames(0.3f);
        EXPECT_EQ(window->GetParent(), nullptr) << c.tag;
    }
    // The game mode window opened from its button closes with Escape.
    EXPECT_TRUE(CKeptWindow<CGameModeWindow>::Get()->GetCloseOnEsc());
    EXPECT_EQ(Scenes().GetCurrentScene(), title);
}

TEST_F(TitleTest, QuitAsksFirst)
{
    CSceneTitle* title = OpenTitle();
    Press(*title, CSceneTitle::TAG_EXIT);
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetParent(), title);
    EXPECT_EQ(box->GetMode(), CConfirmWindow::MODE_YES_NO);
    EXPECT_EQ(BoxText(CConfirmWindow::TAG_TITLE), Text("dialog_exit_title"));
    Answer(CConfirmWindow::TAG_NO);
    // No leaves both the quit flag and the scene alone, and the same button can ask again
    // afterwards. The flag is set by Yes and by nothing earlier in the test.
    EXPECT_FALSE(world.App().m_QuitRequested);
    EXPECT_EQ(Scenes().GetCurrentScene(), title);
    Press(*title, CSceneTitle::TAG_EXIT);
    Answer(CConfirmWindow::TAG_YES);
    EXPECT_TRUE(world.App().m_QuitRequested);
    // Cleared again so that no quit request is left standing when the fixture is taken down.
    world.App().m_QuitRequested = false;
}

TEST_F(TitleTest, AFirstStartChoosesTheGameModeThenTheOpeningComicsBegins)
{
    // These two conditions choose the longest way to play: a first start brings up the game mode
    // window, and unseen comics come before the map.
    ASSERT_TRUE(Player().IsFirstStart());
    ASSERT_FALSE(Player().IsFirstComicsShowed());
    CSceneTitle* title = OpenTitle();
    Press(*title, CSceneTitle::TAG_PLAY);
    CGameModeWindow* modes = CKeptWindow<CGameModeWindow>::Get();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->IsShown());
    EXPECT_FALSE(modes->GetCloseOnEsc());
    // On a first start the mode has to be chosen, so Escape must leave the window up even after
    // the 0.3 s in which a hide would have finished. Opened from its own button, the same window
    // does close on Escape.
    modes->OnKeyUp(CWindowWidget::kEscape);
    world.Frames(0.3f);
    EXPECT_TRUE(modes->IsShown());
    // The choice, and the first start's message.
    modes->SelectNormal();
    // OnOk alone does not finish the first start: a message box with a single answer follows, and
    // the mode and flag are checked after it is answered.
    modes->OnOk();
    world.Frames(0.3f);
    CConfirmWindow* message = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->IsShown());
    Answer(CConfirmWindow::TAG_SINGLE);
    world.Frames(0.3f);
    EXPECT_EQ(Player().GetMode(), GAME_MODE_NORMAL);
    EXPECT_FALSE(Player().IsFirstStart());
    // The curtain closes (0.3 s, then 0.1 s), then the comics shows over the title.
    EXPECT_EQ(Comics(*title), nullptr);
    // Cleared while the comics is not there yet, so the stop calls counted below fall in the wait
    // for it: the title's music and ambience end when the comics takes over.
    world.soundCalls.calls.clear();
    ASSERT_TRUE(world.FramesUntil([&] { return Comics(*title) != nullptr; }, 1.0f));
    EXPECT_GT(title->GetCurtain()->GetColor().GetA(), 200u);
    EXPECT_EQ(Comics(*title)->GetPage(0)->GetTextureName(), "images/comics/start_1.png");
    EXPECT_EQ(Calls("stop title"), 1);
    EXPECT_EQ(Calls("stop ambience_title"), 1);
    EXPECT_TRUE(CMusicPlaylist::GetInstance().IsPlaying());
    // Its end leads to the map, and the comics counts as seen.
    Comics(*title)->OnClosed();
    world.Frames(0.05f);
    EXPECT_TRUE(Player().IsFirstComicsShowed());
    auto* map = dynamic_cast<CSceneMap*>(Scenes().GetCurrentScene());
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsBonusChapter());
}

TEST_F(TitleTest, APlayerWhoHasSeenTheComicsGoesStraightToTheMap)
{
    // Both flags matter: a finished first start skips the game mode window, and comics already
    // seen skip the opening story.
    Player().SetFirstStart(false);
    Player().SetFirstComicsShowed(true);
    CSceneTitle* title = OpenTitle();
    world.soundCalls.calls.clear();
    Press(*title, CSceneTitle::TAG_PLAY);
    // Get may return null if the window was never created, which counts as not shown.
    EXPECT_EQ(CKeptWindow<CGameModeWindow>::Get() ? CKeptWindow<CGameModeWindow>::Get()->IsShown() : false, false);
    bool comics = false;
    ASSERT_TRUE(world.FramesUntil(
        [&] {
            // The comics would be gone again once the map is up, so it is looked for during the
            // whole wait and the result is held in a flag. The scene is compared first: after the
            // change the title pointer must not be followed any more.
            comics = comics || (Scenes().GetCurrentScene() == title && Comics(*title));
            return dynamic_cast<CSceneMap*>(Scenes().GetCurrentScene()) != nullptr;
        },
        1.0f));
    EXPECT_FALSE(comics);
    EXPECT_FALSE(world.soundCalls.IsPlaying("title"));
    EXPECT_FALSE(world.soundCalls.IsPlaying("ambience_title"));
    EXPECT_GE(Calls("stop ambience_title"), 1);
}

TEST_F(TitleTest, TheBonusChapterButtonLeadsToItsMapOrItsComicsFirst)
{
    world.Config().SetBool("gv", true);
    Player().SetFirstStart(false);
    // The main chapter unfinished: the bonus map, locked, without comics.
    CSceneTitle* title = OpenTitle();
    Press(*title, CSceneTitle::TAG_BONUS);
    // The press just starts the way out; the title stays current until frames have passed.
    EXPECT_EQ(Scenes().GetCurrentScene(), title);
    ASSERT_TRUE(world.FramesUntil([] { return dynamic_cast<CSceneMap*>(Scenes().GetCurrentScene()) != nullptr; }, 1.0f));
    auto* map = dynamic_cast<CSceneMap*>(Scenes().GetCurrentScene());
    EXPECT_TRUE(map->IsBonusChapter());
    // With no stars in the main chapter the bonus map opens with no current level, and its comics
    // stays unseen so that it can still play later.
    EXPECT_EQ(map->GetCurrentLevel(), 0);
    EXPECT_FALSE(Player().IsFirstGVComicsShowed());

    // The main chapter's last level reached: the bonus chapter's comics first, once.
    for (int level = 1; level <= 45; ++level)
        Player().SetLevelStars(level, 1);
    // The map has replaced the first title, so a new one is opened and the old pointer is
    // overwritten.
    title = OpenTitle();
    Press(*title, CSceneTitle::TAG_BONUS);
    ASSERT_TRUE(world.FramesUntil([&] { return Comics(*title) != nullptr; }, 1.0f));
    EXPECT_EQ(Comics(*title)->GetPage(0)->GetTextureName(), "images/comics/start_gv_1.png");
    Comics(*title)->OnClosed();
    world.Frames(0.05f);
    EXPECT_TRUE(Player().IsFirstGVComicsShowed());
    map = dynamic_cast<CSceneMap*>(Scenes().GetCurrentScene());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsBonusChapter());
    EXPECT_EQ(map->GetCurrentLevel(), 1);
}

TEST_F(TitleTest, TheStrategyGuidesButtonOpensOnlyAWebLink)
{
    world.Config().SetBool("gv", false);
    FakeOpener opener;
    world.Config().SetString("sg_link", "https://example.org/guide?a=1&b=$(id)");
    CSceneTitle* title = OpenTitle();
    Press(*title, CSceneTitle::TAG_BONUS);
    // The link has to arrive whole and unchanged: the ampersand does not cut it off and $(id) is
    // not expanded, as would happen if the text passed through a shell.
    EXPECT_EQ(opener.Arguments(), "https://example.org/guide?a=1&b=$(id)\n");
    EXPECT_EQ(Scenes().GetCurrentScene(), title);

    // A separate opener, so that Called speaks for the second press and not for the first.
    FakeOpener refused;
    world.Config().SetString("sg_link", "file:///etc/passwd");
    title = OpenTitle();
    // Cleared after the title has opened, so an error found below comes from the press. A link
    // with the file scheme is reported and never handed to the opener.
    console.Clear();
    Press(*title, CSceneTitle::TAG_BONUS);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_FALSE(refused.Called());
}

TEST_F(TitleTest, DamagedPlayersAreToldOnceAndSaved)
{
    TVZ::CPlayersManager& players = world.App().m_PlayersManager;
    players.Init(3);
    players.AddPlayer(L"Ada");
    players.AddPlayer(L"Bo");
    players.GetProfile(0)->m_Corrupted = true;
    players.GetProfile(1)->m_Corrupted = true;
    const std::filesystem::path saves = TVZ::WideToUtf8(players.m_SaveFolder);
    // The file is deleted so that finding it again below proves that the title wrote the profile.
    std::filesystem::remove(saves / "player_0.dat");
    CSceneTitle* title = Open<CSceneTitle>("title");
    // Opened without waiting, because the notice must not be up while the curtain still covers the
    // title.
    ASSERT_NE(title, nullptr);
    // After the curtain: the box names the last damaged player.
    EXPECT_EQ(CKeptWindow<CConfirmWindow>::Get() ? CKeptWindow<CConfirmWindow>::Get()->IsShown() : false, false);
    world.Frames(0.5f);
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetMode(), CConfirmWindow::MODE_ONE_ANSWER);
    std::wstring expected = Text("dialog_profile_corrupted_text");
    // The expected text is built as the box builds it, with the name in place of "%s". The text
    // must contain that mark, or find returns npos and replace throws.
    expected.replace(expected.find(L"%s"), 2, L"Bo");
    EXPECT_EQ(BoxText(CConfirmWindow::TAG_TEXT), expected);
    // Every profile was saved.
    EXPECT_TRUE(std::filesystem::exists(saves / "player_0.dat"));
    // With the mark gone, a later opening has no damaged player left to report, which the end of
    // the test checks.
    EXPECT_FALSE(players.GetProfile(0)->m_Corrupted);
    Answer(CConfirmWindow::TAG_SINGLE);
    // Back on the title later: nothing more to tell.
    OpenTitle();
    // The box was shown before and is kept, so Get is not null here; what counts is that it stays
    // hidden.
    EXPECT_FALSE(CKeptWindow<CConfirmWindow>::Get()->IsShown());
}

TEST_F(TitleTest, TheLightningElementsAreReadFromTheLayoutsKeys)
{
    // Empty parts are skipped, leading digits count and a part without a number is dropped:
    // "12px,x,4" gives 12 and 4.
    EXPECT_EQ(CSceneTitle::ParseTags("3,5,,7"), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(CSceneTitle::ParseTags(""), std::vector<int>{});
    EXPECT_EQ(CSceneTitle::ParseTags("12px,x,4"), (std::vector<int>{12, 4}));
    // The list names 3, 5 and 7, but no widget has tag 5, and 7 sits inside a container. Two
    // elements in the order of the list show that missing tags are skipped and that the search
    // goes below the top level.
    world.WriteData("xml/screens/title/title.xml",
                    "<elements><element id='lightning_elements' type='string' value='3,5,,7'/>"
                    "<object type='image' tag='3'/><object type='container'><object type='image' tag='7'/></object>"
                    "<object type='button' tag='100'/><object type='button' tag='101'/><object type='button' tag='102'/>"
                    "<object type='button' tag='104'/><object type='button' tag='105'/>"
                    "<object type='image' tag='200'/><object type='text' tag='400'/></elements>");
    CSceneTitle* title = OpenTitle();
    ASSERT_EQ(title->GetLightning().size(), 2u);
    EXPECT_EQ(title->GetLightning()[0].Get()->GetTag(), 3);
    EXPECT_EQ(title->GetLightning()[1].Get()->GetTag(), 7);
    // Lightning starts out transparent, so nothing shows before a flash.
    for (const auto& element : title->GetLightning())
        EXPECT_EQ(element.Get()->GetOwnColor().GetA(), 0u);
}

TEST_F(TitleTest, TheThirdVersionHasNoEffects)
{
    TVZ::SRand(3);
    CSceneTitle* title = OpenTitle();
    EXPECT_EQ(title->GetVersion(), 3);
    const TVZ::Vector pulse = title->GetChildByTag(CSceneTitle::TAG_PULSE, true)->GetScale();
    // Twelve seconds is longer than the first version's longest wait for thunder, 7 + 3 = 10 s, so
    // a thunder started by mistake would be heard here.
    world.Frames(12.0f, 0.05f);
    EXPECT_EQ(Calls("play title_thunder"), 0);
    EXPECT_EQ(Queues(*title), 0);
    EXPECT_EQ(title->GetChildByTag(CSceneTitle::TAG_PULSE, true)->GetScale(), pulse);
    for (const auto& element : title->GetLightning())
        EXPECT_EQ(element.Get()->GetOwnColor().GetA(), 0u);
}

TEST_F(TitleTest, TheFirstVersionsThunderFlashesTheLightningAndThePulseBreathes)
{
    world.Config().SetInt("zarvokh_version", 1);
    TVZ::SRand(11);
    // Works out the title's first wait in advance, between 7 and 10 s. Seeding with 11 again
    // replays the same number for the scene, which holds as long as this wait is the first random
    // number drawn after the seeding; another draw before it would shift the times below.
    const float wait = 7.0f + 3.0f * static_cast<float>(TVZ::Rand()) / 32767.0f;
    TVZ::SRand(11);
    CSceneTitle* title = Open<CSceneTitle>("title");
    ASSERT_EQ(title->GetLightning().size(), 2u);
    CBaseWidget* pulse = title->GetChildByTag(CSceneTitle::TAG_PULSE, true);
    const float scale = pulse->GetScale().x;
    // The pulse grows by 0.1 in 1.2 s and shrinks back in the next 1.2 s, so one breath takes 2.4
    // s.
    world.Frames(1.2f, 0.02f);
    EXPECT_NEAR(pulse->GetScale().x, scale + 0.1f, 0.01f);
    world.Frames(1.2f, 0.02f);
    EXPECT_NEAR(pulse->GetScale().x, scale, 0.01f);

    // With 2.4 s already gone, this stops 0.1 s before the thunder is due. The next 0.4 s end 0.3
    // s after it, while the flash is still visible.
    world.Frames(wait - 2.5f, 0.02f);
    EXPECT_EQ(Calls("play title_thunder"), 0);
    for (const auto& element : title->GetLightning())
        EXPECT_EQ(element.Get()->GetOwnColor().GetA(), 0u);
    world.Frames(0.4f, 0.02f);
    EXPECT_EQ(Calls("play title_thunder"), 1);
    for (const auto& element : title->GetLightning())
    {
        EXPECT_TRUE(element.Get()->IsVisible());
        EXPECT_GT(element.Get()->GetOwnColor().GetA(), 0u);
    }
    // Dark again after the flash; the next round's wait follows, and finished rounds go.
    world.Frames(1.5f, 0.02f);
    for (const auto& element : title->GetLightning())
        EXPECT_EQ(element.Get()->GetOwnColor().GetA(), 0u);
    const size_t children = title->GetChildren().size();
    // Later rounds wait at most 10 s, so 24 s leave room for two more after the first, three in
    // all. The child count must not rise, or every round would leave its queue behind in the
    // scene.
    world.Frames(24.0f, 0.05f);
    EXPECT_GE(Calls("play title_thunder"), 3);
    EXPECT_LE(title->GetChildren().size(), children);
}

TEST_F(TitleTest, TheSecondVersionsLightsRunAndItsLeavesFall)
{
    world.Config().SetInt("zarvokh_version", 2);
    world.WriteData("xml/screens/title/title.xml",
                    "<elements>"
                    "<object type='container' tag='1500'>"
                    "<object type='image' name='blue_light_1'/><object type='image' name='yellow_light'/>"
                    "<object type='image' name='blue_light_2'/><object type='image' name='lamp'/>"
                    "<object type='image' name='blue_light_3'/></object>"
                    "<object type='container' tag='1600'>"
                    "<object type='container' name='leaf_a'><object type='image' tag='333'/></object>"
                    "<object type='container' name='stone'><object type='image' tag='333'/></object></object>"
                    "<object type='image' tag='250'/>"
                    "<object type='button' tag='100'/><object type='button' tag='101'/><object type='button' tag='102'/>"
                    "<object type='button' tag='104'/><object type='button' tag='105'/>"
                    "<object type='image' tag='200'/><object type='text' tag='400'/></elements>");
    CSceneTitle* title = Open<CSceneTitle>("title");
    CBaseWidget* lights = title->GetChildByTag(CSceneTitle::TAG_LIGHTS, true);
    ASSERT_NE(lights, nullptr);
    // The lights are picked by name: the blue ones and the yellow one start dark, while the lamp
    // in the same container keeps its full alpha of 255.
    for (const char* name : {"blue_light_1", "blue_light_2", "blue_light_3", "yellow_light"})
        EXPECT_EQ(lights->GetChildByName(name, false)->GetOwnColor().GetA(), 0u) << name;
    EXPECT_EQ(lights->GetChildByName("lamp", false)->GetOwnColor().GetA(), 255u);
    // The flash runs along the blue lights, round after round.
    bool lit[3] = {false, false, false};
    // 200 steps of 0.01 s cover 2 s. A light is lit for a short time, so each step is sampled and
    // a light once seen lit stays marked.
    for (int frame = 0; frame < 200; ++frame)
    {
        world.Frames(0.01f, 0.01f);
        for (int i = 0; i < 3; ++i)
            lit[i] = lit[i] || lights->GetChildByName("blue_light_" + std::to_string(i + 1), false)->GetOwnColor().GetA() > 0;
    }
    EXPECT_TRUE(lit[1]);
    EXPECT_TRUE(lit[2]);
    // A falling leaf in every leaf holder, with the transparent mask.
    CBaseWidget* leaves = title->GetChildByTag(CSceneTitle::TAG_LEAVES, true);
    CBaseWidget* leaf = leaves->GetChildByName("leaf_a", false);
    // The layout has no animation in the holder; the scene adds it, so it is found by type among
    // the children, and the first one is kept.
    CSpriteAnimationWidget* animation = nullptr;
    for (CBaseWidget* child : leaf->GetChildren())
        animation = animation ? animation : dynamic_cast<CSpriteAnimationWidget*>(child);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetFramesCount(), 10);
    EXPECT_FLOAT_EQ(animation->GetInterval(), 0.14f);
    EXPECT_EQ(animation->GetScale(), TVZ::Vector(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(dynamic_cast<CImageWidget*>(leaf->GetChildByTag(CSceneTitle::TAG_LEAF_MASK, false))->GetTextureName(),
              "images/effects/mask_transparent.png");
    CBaseWidget* stone = leaves->GetChildByName("stone", false);
    // The stone has the same tagged picture as the leaf but not a leaf's name, so it gets no
    // animation and still has its one child.
    EXPECT_EQ(stone->GetChildren().size(), 1u);
    EXPECT_EQ(Calls("play title_thunder"), 0);
}

TEST_F(TitleTest, TheRatePromptComesUpWhenItIsDue)
{
    // One second short of the 1800 s limit; even with the half second that OpenTitle runs, the
    // time stays at 1799.5 s and the prompt exists but is not shown.
    world.App().m_RunningTime = 1799.0;
    CSceneTitle* title = OpenTitle();
    auto* prompt = CKeptWindow<helpers::CRateMyAppHelper>::Get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->IsShown());
    world.App().m_RunningTime = 1800.0;
    title = OpenTitle();
    // The second title uses the same kept prompt, and exactly 1800 s is already enough to show it.
    EXPECT_EQ(CKeptWindow<helpers::CRateMyAppHelper>::Get(), prompt);
    EXPECT_TRUE(prompt->IsShown());
    EXPECT_EQ(prompt->GetParent(), title);
    // Asked, the running time starts again.
    EXPECT_LT(world.App().m_RunningTime, 1.0);
}

TEST_F(TitleTest, AHotReloadBuildsTheFrontEndScenesAgain)
{
    world.Config().SetBool("cheats", true);
    CSceneTitle* title = OpenTitle();
    // The key-up with Shift held just requests the reload; the frames that follow carry it out.
    // Cheats are switched on first for this key to work.
    world.SetKey(TVZ::tarvel::managers::CScenesManager::KEY_SHIFT, true);
    Scenes().OnKeyUp('R');
    world.SetKey(TVZ::tarvel::managers::CScenesManager::KEY_SHIFT, false);
    ASSERT_TRUE(Scenes().IsReloadRequested());
    world.Frames(0.5f);
    // The scene object survives the reload and is filled anew, so pointers to it stay valid, while
    // its children are new ones.
    EXPECT_EQ(Scenes().GetCurrentScene(), title);
    EXPECT_EQ(g_TitleScene, title);
    // One layout, its buttons bound again.
    int plays = 0;
    for (CBaseWidget* child : title->GetChildren())
        plays += child->GetTag() == CSceneTitle::TAG_PLAY ? 1 : 0;
    // A second play button would mean that the old layout was left in place under the new one.
    EXPECT_EQ(plays, 1);
    Press(*title, CSceneTitle::TAG_OPTIONS);
    EXPECT_TRUE(CKeptWindow<COptionsWindow>::Get()->IsShown());

    // The bonus chapter's map stays the bonus chapter's.
    world.Config().SetBool("cheats", true); // (the reload read the shipped configuration)
    CSceneMap* map = Open<CSceneMap>("map_gv");
    world.Frames(0.1f);
    world.SetKey(TVZ::tarvel::managers::CScenesManager::KEY_SHIFT, true);
    Scenes().OnKeyUp('R');
    world.SetKey(TVZ::tarvel::managers::CScenesManager::KEY_SHIFT, false);
    world.Frames(0.1f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
    // The reload has to keep the chapter: 15 markers are one bonus map's worth, where a layout
    // loaded twice would give 30.
    EXPECT_TRUE(map->IsBonusChapter());
    int markers = 0;
    for (CBaseWidget* child : map->GetChildren())
        markers += child->GetTag() == CSceneMap::TAG_MARKER ? 1 : 0;
    EXPECT_EQ(markers, 15);
}

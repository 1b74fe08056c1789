// The extras and the strategy guide reached by clicks, as a player reaches them, through the
// window's event path of the program object on a fixed time step: from the title the extras (a
// wallpaper set on the desktop by a stand-in "gsettings", the soundtrack played and copied into
// the documents folder, a locked tab's notice, the guide and back), and from the pause window of
// level 1 and of bonus level 1 the guide at the level played.
#include "ChildTest.h"
#include "ClickWalk.h"
#include "GameWorld.h"
#include "Handlers.h"
#include "LevelVisit.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "frontend/scenes/SceneSplash.h"
#include "frontend/scenes/SceneTitle.h"
#include "frontend/windows/ExtraWindow.h"
#include "managers/ScenesManager.h"
#include "platform/TimeManager.h"
#include "play/windows/PauseWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/StrategyGuideWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CButtonWidget;

namespace
{
constexpr int STEP_MS = 20;
// At 20 ms a turn, 20000 turns are 400 seconds of game time. The limit ends a run whose next step
// never becomes ready, so the test fails with a message and does not hang.
constexpr int MAX_TURNS = 20000;
// Turns a window's opening or a curtain is given before the next click.
constexpr int SETTLE_TURNS = 20;

CBaseWidget* Scene()
{
    // The scene is looked up afresh on each call because the walk goes from one scene to another;
    // a pointer kept from an earlier step could be out of date.
    return TVZ::tarvel::managers::CScenesManager::GetInstance().GetCurrentScene();
}

// A click on the middle of a widget's quad, wherever its hot spot is.
void ClickOn(const CBaseWidget* widget)
{
    // A fatal assertion leaves only this function. The failure is recorded, no click is sent, and
    // the caller carries on, so a missing widget usually also shows as the following step never
    // becoming ready.
    ASSERT_NE(widget, nullptr);
    // Each corner adds a quarter of its x and y, which gives the mean of a quad's four corners: x
    // values 100, 300, 300 and 100 add 25 + 75 + 75 + 25 = 200. The zero weight drops z.
    TVZ::Vector middle;
    for (const TVZ::Vector& corner : widget->GetQuad())
        middle = middle + corner * TVZ::Vector(0.25f, 0.25f, 0.0f);
    Click(middle);
}

bool Shown(const TVZ::tarvel::ui::CWindowWidget* window)
{
    // Null counts as not shown, so steps may ask about a window before it has been made. Both
    // flags are needed: the extras are expected to turn invisible while the guide lies over them.
    return window && window->IsShown() && window->IsVisible();
}

CConfirmWindow* Box()
{
    // One confirm window serves the questions and the notices alike, so being shown does not tell
    // which one is up. Steps that could mistake one for another also compare its title.
    return CKeptWindow<CConfirmWindow>::Get();
}

std::wstring TextOf(const CBaseWidget* window, int tag)
{
    auto* text = window ? dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(window->GetChildByTag(tag, true)) : nullptr;
    // A null window, an unknown tag and a widget that is not a text all give "?". A title
    // comparison then simply stays false while a window is not ready, and the checks after the run
    // can tell a missing text from a real one.
    return text ? text->GetText() : L"?";
}

std::wstring Text(const char* key)
{
    return TVZ::tarvel::ui::CWidgetServices::GetText(key);
}

std::string ReadAll(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, which the comparison of image files needs. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the player waits for before each click, and the click; a step acts once what it waits
// for has stayed on the screen for a few turns.
struct SClick
{
    // Printed when the step acts, and named in the failure message when the run stops before it.
    const char* what;
    // Asked once in every turn while its step is the next one, so it must only look and change
    // nothing.
    std::function<bool()> ready;
    // May be null for a step that only waits.
    std::function<void()> act;
};

// The guide's level button of a chapter's level.
CButtonWidget* RowButton(const CStrategyGuideWindow& guide, const char* chapter, int level)
{
    for (CBaseWidget* row : guide.GetLevelList()->GetContent()->GetChildren())
    {
        // A row carries its chapter as its name and its button carries the level number as text,
        // so level 3 matches a button named "3" in a row named after the chapter. A row without
        // such a button is passed over.
        auto* button = dynamic_cast<CButtonWidget*>(row->GetChildByTag(CStrategyGuideWindow::TAG_ROW_BUTTON, false));
        if (button && row->GetName() == chapter && button->GetName() == std::to_string(level))
            return button;
    }
    return nullptr;
}

std::wstring PageText(const CStrategyGuideWindow& guide, int tag)
{
    return TextOf(guide.GetPage(), tag);
}

CExtraWindow* Extras()
{
    // The kept window can still be reached after it is closed, which the checks after the run
    // depend on.
    return CKeptWindow<CExtraWindow>::Get();
}

CBaseWidget* ExtrasPart(int tag)
{
    return Extras() ? Extras()->GetChildByTag(tag, true) : nullptr;
}
} // namespace

TEST(ExtrasAndGuide, TheTitlesExtrasAndTheirGuideWorkByClicks)
{
    // The DISABLED_ prefix keeps gtest from running the body in an ordinary run; it is started by
    // name from here. The body changes HOME and PATH, which would otherwise carry over to other
    // tests in the same process.
    ExpectPassedInChild("ExtrasAndGuide.DISABLED_ChildTitle");
}

TEST(ExtrasAndGuide, DISABLED_ChildTitle)
{
    const TemporaryHome home("tvz_extras");
    ASSERT_FALSE(home.Path().empty());
    // The documents folder and a stand-in wallpaper tool of the test's own.
    setenv("HOME", home.Path().c_str(), 1);
    // Without this variable the configuration folder defaults to .config under HOME, here the
    // temporary home, so folder settings of the person running the test cannot move the documents
    // folder elsewhere.
    unsetenv("XDG_CONFIG_HOME");
    const fs::path documents = fs::path(home.Path()) / "Documents";
    const fs::path calls = fs::path(home.Path()) / "wallpaper_calls";
    fs::create_directories(fs::path(home.Path()) / "bin");
    // The script appends its arguments as one line per call to the calls file, whose path is
    // quoted for the shell. The temporary stream closes at the end of the statement, so the script
    // is complete before it can be run.
    std::ofstream(fs::path(home.Path()) / "bin" / "gsettings") << "#!/bin/sh\necho \"$@\" >> '" << calls.string() << "'\n";
    // A newly written file has no execute permission, and a search through PATH would pass it by.
    fs::permissions(fs::path(home.Path()) / "bin" / "gsettings", fs::perms::owner_all);
    setenv("PATH", (home.Path() + "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
    GameWorld::ForgetKeptWindows();

    // The steps note these values while the windows are open, and they are checked once the run
    // has ended. The steps hold them by reference, so they must outlive the run.
    std::string wallpaper;
    std::wstring counterAfterNext;
    std::string playing;
    std::wstring guidePage;
    bool extrasHiddenUnderGuide = false;
    std::vector<SClick> clicks;
    clicks.push_back({"the splash", [] { return dynamic_cast<CSceneSplash*>(Scene()) != nullptr; }, nullptr});
    // These steps are always ready, so the clicks come 20 turns, or 400 ms, apart. The splash may
    // end before all seven are used up; the scene test in the action turns the remaining ones into
    // plain waits.
    for (int release = 0; release < 7; ++release)
        clicks.push_back({"a click on the splash", [] { return true; }, [] {
                              if (dynamic_cast<CSceneSplash*>(Scene()))
                                  Click(TVZ::Vector());
                          }});
    const auto title = [] { return dynamic_cast<CSceneTitle*>(Scene()); };
    clicks.push_back({"the title's extras button", [&] { return title() != nullptr; },
                      [&] { ClickOn(title()->GetChildByTag(CSceneTitle::TAG_EXTRAS, false)); }});
    clicks.push_back({"the extras' next", [] { return Shown(Extras()); }, [] { ClickOn(ExtrasPart(CExtraWindow::TAG_NEXT)); }});
    // The extras were already shown before the click on next, so this condition does not prove
    // that the page has turned. The settling turns give it time, and the counter noted here is
    // checked after the run.
    clicks.push_back({"the second wallpaper's first size", [] { return Shown(Extras()); },
                      [&] {
                          counterAfterNext = TextOf(Extras(), CExtraWindow::TAG_COUNTER);
                          const CBaseWidget* page = ExtrasPart(CExtraWindow::PAGE_WALLPAPERS);
                          // The widget's name lists file names separated by '|', and the first
                          // belongs to the first size: "a.jpg|b.jpg" would give "a.jpg". The same
                          // name later finds both the shipped file and the copy.
                          wallpaper = TVZ::SplitString(page->GetChildByTag(2, true)->GetName(), '|').at(0);
                          ClickOn(page->GetChildByTag(CExtraWindow::TAG_WALLPAPER_FIRST, true));
                      }});
    // The title tells this question from the notice that follows in the same window, so each step
    // waits for its own text.
    clicks.push_back({"the wallpaper question's yes",
                      [] { return Shown(Box()) && TextOf(Box(), CConfirmWindow::TAG_TITLE) == Text("dialog_gv_wallpaper_title"); },
                      [] { ClickOn(Box()->GetChildByTag(CConfirmWindow::TAG_YES, true)); }});
    clicks.push_back({"the wallpaper's notice",
                      [] { return Shown(Box()) && TextOf(Box(), CConfirmWindow::TAG_TITLE) == Text("gv_dialog_ca_wallpaper_set_title"); },
                      [] { ClickOn(Box()->GetChildByTag(CConfirmWindow::TAG_SINGLE, true)); }});
    // The notice has to be gone first, as it lies over the extras and the click is meant for the
    // tab below.
    clicks.push_back({"the soundtrack tab", [] { return Shown(Extras()) && !Shown(Box()); },
                      [] { ClickOn(ExtrasPart(CExtraWindow::TAB_SOUNDTRACK)); }});
    clicks.push_back({"the first track", [] { return Extras()->GetCurrentPage() == CExtraWindow::PAGE_SOUNDTRACK; },
                      [] {
                          const CBaseWidget* page = ExtrasPart(CExtraWindow::PAGE_SOUNDTRACK);
                          // Two widgets carry TAG_TRACK, one inside the other. The first lookup
                          // finds the outer one on the page, the second the inner one that is to
                          // be clicked.
                          ClickOn(page->GetChildByTag(CExtraWindow::TAG_TRACK, false)->GetChildByTag(CExtraWindow::TAG_TRACK, true));
                      }});
    // A playing track shows that the previous click worked. Its name is noted now because closing
    // the extras stops it.
    clicks.push_back({"the soundtrack's copy", [] { return Extras()->GetPlayingTrack() != nullptr; },
                      [&] {
                          playing = Extras()->GetPlayingTrack()->GetName();
                          ClickOn(ExtrasPart(CExtraWindow::PAGE_SOUNDTRACK)->GetChildByTag(CExtraWindow::TAG_COPY, true));
                      }});
    clicks.push_back({"the soundtrack's notice",
                      [] { return Shown(Box()) && TextOf(Box(), CConfirmWindow::TAG_TITLE) == Text("gv_dialog_ca_sounds_title"); },
                      [] { ClickOn(Box()->GetChildByTag(CConfirmWindow::TAG_SINGLE, true)); }});
    clicks.push_back({"the locked stickers tab", [] { return Shown(Extras()) && !Shown(Box()); },
                      [] { ClickOn(ExtrasPart(CExtraWindow::TAB_STICKERS)); }});
    clicks.push_back({"the stickers' notice",
                      [] { return Shown(Box()) && TextOf(Box(), CConfirmWindow::TAG_TITLE) == Text("dialog_blocked_stickers_title"); },
                      [] { ClickOn(Box()->GetChildByTag(CConfirmWindow::TAG_SINGLE, true)); }});
    clicks.push_back({"the extras' guide button", [] { return Shown(Extras()) && !Shown(Box()); },
                      [] { ClickOn(ExtrasPart(CExtraWindow::TAG_GUIDE)); }});
    const auto guide = [] { return CKeptWindow<CStrategyGuideWindow>::Get(); };
    clicks.push_back({"the guide's third level", [&] { return Shown(guide()); },
                      [&] {
                          // This must be read while the guide is open, since the extras are
                          // expected to be visible again once it closes.
                          extrasHiddenUnderGuide = !Extras()->IsVisible();
                          ClickOn(RowButton(*guide(), CStrategyGuideWindow::MAIN_ROW, 3));
                      }});
    // Waiting for level 3 to be selected makes sure that the text noted next comes from that
    // level's page.
    clicks.push_back({"the guide's close", [&] { return guide()->GetSelectedLevel() == 3; },
                      [&] {
                          guidePage = PageText(*guide(), CStrategyGuideWindow::TAG_START_RESOURCES);
                          ClickOn(guide()->GetChildByTag(CStrategyGuideWindow::TAG_CLOSE, true));
                      }});
    clicks.push_back({"the extras' close", [&] { return !Shown(guide()) && Shown(Extras()); },
                      [] { ClickOn(ExtrasPart(CExtraWindow::TAG_CLOSE)); }});
    // The title is the current scene even while the extras are open over it, so the step also
    // waits until the window has been detached from its parent.
    clicks.push_back({"the title's quit button", [&] { return title() && Extras()->GetParent() == nullptr; },
                      [&] { ClickOn(title()->GetChildByTag(CSceneTitle::TAG_EXIT, false)); }});
    clicks.push_back({"the quit question's yes", [] { return Shown(Box()); },
                      [] { ClickOn(Box()->GetChildByTag(CConfirmWindow::TAG_YES, true)); }});

    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpGame();
    // The clock reads `now` by reference, so game time moves only when the update handler adds a
    // step, however fast the machine is.
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    size_t next = 0;
    int settled = 0;
    int turns = 0;
    // Each turn moves the clock, lets the script judge the state left by the last update and
    // perhaps act, and only then updates the game.
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        if (next < clicks.size())
        {
            // The count covers ready turns in a row: 19 ready turns and one that is not start
            // again from zero, and the 20th in a row acts.
            settled = clicks[next].ready() ? settled + 1 : 0;
            if (settled >= SETTLE_TURNS)
            {
                std::printf("click %zu: %s\n", next, clicks[next].what);
                if (clicks[next].act)
                    clicks[next].act();
                // The next step has to settle for its own full count, even if it is ready at once.
                settled = 0;
                ++next;
            }
        }
        HandleUpdate();
        if (++turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    EXPECT_EQ(RunGame(app), 1);
    // Quitting at the turn limit also ends the run, so this is what tells a finished walk from one
    // that got stuck, and the message names the step it waited for.
    ASSERT_EQ(next, clicks.size()) << "waiting for: " << (next < clicks.size() ? clicks[next].what : "");

    // Only the position is checked, so the number of wallpapers may change: "2/9" and "2/12" both
    // pass.
    EXPECT_EQ(counterAfterNext.substr(0, 2), L"2/");
    EXPECT_EQ(ReadAll(documents / wallpaper), ReadAll(fs::path(TVZ_TEST_DATA_DIR) / CExtraWindow::WALLPAPERS / wallpaper));
    // The logged call must carry the full path of the copy in the documents folder as a file URI,
    // not the path of the shipped picture.
    EXPECT_NE(ReadAll(calls).find("picture-uri file://" + (documents / wallpaper).string()), std::string::npos) << ReadAll(calls);
    EXPECT_EQ(playing, "gv_track_1");
    // The soundtrack page's name lists the track files separated by '|', and each of them must
    // have been copied.
    for (const std::string& track : TVZ::SplitString(Extras()->GetChildByTag(CExtraWindow::PAGE_SOUNDTRACK, true)->GetName(), '|'))
        EXPECT_TRUE(fs::exists(documents / track)) << track;
    // Closing the extras stopped the track.
    EXPECT_EQ(Extras()->GetPlayingTrack(), nullptr);
    EXPECT_TRUE(extrasHiddenUnderGuide);
    // Rules out a text that was not found, which would otherwise pass the next check as well.
    EXPECT_NE(guidePage, L"?");
    EXPECT_NE(guidePage, Text("sg_common_no_resources")); // level 3 starts with resources
}

namespace
{
// Escape, the pause window's guide button, then the guide at the level played: what it showed.
struct SGuideSeen
{
    // The fields for shown, level, rowSelected, picture and pauseBack start at values the tests
    // reject, so a stage that was never reached shows up as a failed expectation.
    bool shown = false;
    int level = 0;
    bool bonus = false;
    bool rowSelected = false;
    std::string picture;
    bool pauseBack = false;
};

void OpenTheGuideFromThePause(LevelVisit& visit, SGuideSeen& seen)
{
    // The stage and the wait count live inside the lambda and last from one call to the next,
    // which is why it is mutable. It returns true only in its last stage.
    visit.WhilePlaying({[&seen, stage = 0, wait = 0](CSceneDuskhollow& scene, int) mutable {
                            CPauseWindow* pause = scene.GetPauseWindow();
                            CStrategyGuideWindow* guide = CKeptWindow<CStrategyGuideWindow>::Get();
                            // Stages are looked at on every 20th call only: calls 1 to 19 return
                            // here and call 20 goes on. Unlike the walk from the title, a
                            // condition need only hold at that moment.
                            if (++wait < SETTLE_TURNS)
                                return false;
                            wait = 0;
                            switch (stage)
                            {
                            case 0:
                                click_walk::PressKey(SDL_SCANCODE_ESCAPE);
                                ++stage;
                                return false;
                            case 1:
                                // When the window is not up yet, the stage stays the same and is
                                // tried again 20 calls later.
                                if (!Shown(pause))
                                    return false;
                                ClickOn(pause->GetChildByTag(CPauseWindow::TAG_GUIDE, true));
                                ++stage;
                                return false;
                            case 2:
                                if (!guide || !guide->IsShown())
                                    return false;
                                seen.shown = true;
                                seen.level = guide->GetSelectedLevel();
                                seen.bonus = guide->IsBonusChapterSelected();
                                // The chapter and level noted just above choose the row, so this
                                // checks that the highlighted button agrees with what the guide
                                // says is selected. Those two must be set first.
                                seen.rowSelected =
                                    guide->GetSelectedButton() ==
                                    RowButton(*guide, seen.bonus ? CStrategyGuideWindow::BONUS_ROW : CStrategyGuideWindow::MAIN_ROW, seen.level);
                                if (auto* image = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(
                                        guide->GetPage()->GetChildByTag(CStrategyGuideWindow::TAG_PICTURE, true)))
                                    seen.picture = image->GetTextureName();
                                ClickOn(guide->GetChildByTag(CStrategyGuideWindow::TAG_CLOSE, true));
                                ++stage;
                                return false;
                            default:
                                // This stage looks once and ends whatever it finds, after the
                                // guide has had 20 calls to close. The pause window must be back
                                // and the guide detached.
                                seen.pauseBack = Shown(pause) && guide->GetParent() == nullptr;
                                return true;
                            }
                        },
                        nullptr});
}
} // namespace

TEST(ExtrasAndGuide, ThePauseWindowOpensTheGuideAtTheLevelPlayed)
{
    ExpectPassedInChild("ExtrasAndGuide.DISABLED_ChildPauseGuideLevelOne");
    ExpectPassedInChild("ExtrasAndGuide.DISABLED_ChildPauseGuideBonusLevelOne");
}

TEST(ExtrasAndGuide, DISABLED_ChildPauseGuideLevelOne)
{
    GameWorld::ForgetKeptWindows();
    LevelVisit visit(1, false);
    SGuideSeen seen;
    // The script has to be handed over before Run, and both objects must live until it returns,
    // because the script writes its findings through a reference.
    OpenTheGuideFromThePause(visit, seen);
    ASSERT_TRUE(visit.Run()) << "after " << visit.GetTurns() << " turns";
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.level, 1);
    EXPECT_FALSE(seen.bonus);
    EXPECT_TRUE(seen.rowSelected);
    // Both chapters have a level 1, so the picture's folder, rk here and gv for the bonus level,
    // shows which chapter's page was opened.
    EXPECT_EQ(seen.picture, "images/gv/sg/strategy/rk/1.jpg");
    EXPECT_TRUE(seen.pauseBack);
}

TEST(ExtrasAndGuide, DISABLED_ChildPauseGuideBonusLevelOne)
{
    GameWorld::ForgetKeptWindows();
    LevelVisit visit(1, true);
    SGuideSeen seen;
    OpenTheGuideFromThePause(visit, seen);
    ASSERT_TRUE(visit.Run()) << "after " << visit.GetTurns() << " turns";
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.level, 1);
    // The level number is 1 in both tests; this flag and the picture are what set the bonus
    // chapter apart.
    EXPECT_TRUE(seen.bonus);
    EXPECT_TRUE(seen.rowSelected);
    EXPECT_EQ(seen.picture, "images/gv/sg/strategy/gv/1.jpg");
    EXPECT_TRUE(seen.pauseBack);
}

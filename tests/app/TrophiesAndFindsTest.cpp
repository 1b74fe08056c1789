// The trophy list, the collectibles and the notices of finds, reached by clicks as a player
// reaches them, on the shipped data and a fixed time step: the title's trophies button; on a
// level and on bonus level 1 the pause window's guide and the guide's collectibles, paged; the
// sticker and collection notices that the finds of bonus level 1 bring while it is played to
// its win. What each window shows is read back from the frame drawn (with TVZ_TEST_SHOTS set,
// the frames are written there as pictures).
#include "ChildTest.h"
#include "ClickWalk.h"
#include "FrameReadback.h"
#include "LevelClicks.h"
#include "TemporaryHome.h"

#include "frontend/windows/CollectiblesWindow.h"
#include "frontend/windows/CollectionWindow.h"
#include "frontend/windows/StickerWindow.h"
#include "frontend/windows/TrophyListElement.h"
#include "frontend/windows/TrophyListWindow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/StrategyGuideWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace click_walk;

namespace
{
std::wstring TextOf(CBaseWidget* window, int tag, bool recursive = true)
{
    auto* text = window ? dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(window->GetChildByTag(tag, recursive)) : nullptr;
    return text ? text->GetText() : L"?";
}

// A dark slate panel of the windows: blue above red, not bright.
bool IsPanel(const SRgb& c)
{
    return c.b > c.r && c.b < 120 && c.r < 100;
}

// A grey plate of a trophy not done.
bool IsGreyPlate(const SRgb& c)
{
    return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 14 && c.r > 35 && c.r < 110;
}

// Samples asked for in a turn, taken after the next frame is drawn.
class CReadback
{
public:
    void Ask(const std::string& name, const TVZ::Vector& at) { m_Asked[name] = at; }
    void AfterDraw()
    {
        for (const auto& [name, at] : m_Asked)
        {
            m_Seen[name] = SampleFrame(at);
            ShootFrame("finds_" + name);
        }
        m_Asked.clear();
    }
    bool Has(const std::string& name) const { return m_Seen.count(name) > 0; }
    SRgb Of(const std::string& name) const { return Has(name) ? m_Seen.at(name) : SRgb{-1, -1, -1}; }

private:
    std::map<std::string, TVZ::Vector> m_Asked;
    std::map<std::string, SRgb> m_Seen;
};

CStrategyGuideWindow* Guide()
{
    return CKeptWindow<CStrategyGuideWindow>::Get();
}

CCollectiblesWindow* Collectibles()
{
    return CKeptWindow<CCollectiblesWindow>::Get();
}

// Escape, the pause window's guide, the guide's collectibles, a page on, then everything closed
// again back to the running level; what the windows show goes to the readback.
void AddGuideAndCollectibles(std::vector<CWalk::SStep>& steps, int level, CReadback& readback,
                             std::map<std::string, std::wstring>& texts)
{
    steps.push_back({"Escape on the level", [level] { return Level(level) && !Level(level)->IsPaused(); },
                     [] { PressKey(SDL_SCANCODE_ESCAPE); }});
    steps.push_back({"the pause window's guide button", [level] { return Level(level) && Shown(Level(level)->GetPauseWindow()); },
                     [level] { ClickOn(Part(Level(level)->GetPauseWindow(), CPauseWindow::TAG_GUIDE)); }});
    steps.push_back({"the guide's collectibles button", [] { return Shown(Guide()); },
                     [&texts] {
                         texts["guide level"] = std::to_wstring(Guide()->GetSelectedLevel());
                         ClickOn(Part(Guide(), CStrategyGuideWindow::TAG_COLLECTIBLES));
                     }});
    steps.push_back({"the collectibles' first page", [] { return Shown(Collectibles()); },
                     [&readback, &texts] {
                         texts["first page"] = TextOf(Collectibles(), CCollectiblesWindow::TAG_COUNTER);
                         texts["first label"] = TextOf(Collectibles()->GetPageWidget(1), CCollectiblesWindow::TAG_LABEL);
                         readback.Ask("collectibles", CentreOf(Collectibles()) + TVZ::Vector(-286, 40, 0));
                     }});
    steps.push_back({"the collectibles' next page", [] { return Shown(Collectibles()); },
                     [] { ClickOn(Part(Collectibles(), CCollectiblesWindow::TAG_NEXT)); }});
    steps.push_back({"the collectibles' close button", [] { return Shown(Collectibles()) && Collectibles()->GetPage() == 2; },
                     [&readback, &texts] {
                         texts["second page"] = TextOf(Collectibles(), CCollectiblesWindow::TAG_COUNTER);
                         readback.Ask("collectibles_page_2", CentreOf(Collectibles()) + TVZ::Vector(-286, 40, 0));
                         ClickOn(Part(Collectibles(), CCollectiblesWindow::TAG_CLOSE));
                     }});
    steps.push_back({"the guide's close button", [] { return Shown(Guide()) && !Collectibles()->GetParent(); },
                     [] { ClickOn(Part(Guide(), CStrategyGuideWindow::TAG_CLOSE)); }});
    steps.push_back({"the pause window's continue", [level] { return Level(level) && Shown(Level(level)->GetPauseWindow()) && !Shown(Guide()); },
                     [level] { ClickOn(Part(Level(level)->GetPauseWindow(), CPauseWindow::TAG_CONTINUE)); }});
    steps.push_back({"the level runs again", [level] { return Level(level) && !Shown(Level(level)->GetPauseWindow()) && !Level(level)->IsPaused(); }, nullptr});
}

void ExpectCollectiblesSeen(CReadback& readback, std::map<std::string, std::wstring>& texts)
{
    EXPECT_EQ(texts["first page"], L"1/4");
    EXPECT_EQ(texts["first label"], L"Level 1");
    EXPECT_EQ(texts["second page"], L"2/4");
    EXPECT_TRUE(IsPanel(readback.Of("collectibles")));
    EXPECT_TRUE(IsPanel(readback.Of("collectibles_page_2")));
}

// The program opens on the game scene and plays the level of the test from the first turn.
std::function<void()> StartOn(int level, bool gv)
{
    return [level, gv, started = false]() mutable {
        if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent(); scene && !started)
        {
            scene->StartLevel(level, gv);
            started = true;
        }
    };
}
} // namespace

TEST(TrophiesAndFinds, TheTitleShowsTheTrophyList)
{
    ExpectPassedInChild("TrophiesAndFinds.DISABLED_ChildTrophyList");
}

TEST(TrophiesAndFinds, DISABLED_ChildTrophyList)
{
    const TemporaryHome home("tvz_trophies");
    ASSERT_FALSE(home.Path().empty());
    CReadback readback;
    std::wstring counter;
    size_t rows = 0;
    bool closed = false;
    std::vector<CWalk::SStep> steps;
    SkipSplashAndLoading(steps);
    steps.push_back({"the title's trophies button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [] { ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_TROPHIES, false)); }});
    steps.push_back({"the trophy list", [] { return Shown(CTrophyListWindow::GetInstance()); },
                     [&] {
                         CTrophyListWindow* list = CTrophyListWindow::GetInstance();
                         counter = TextOf(list, CTrophyListWindow::TAG_COUNTER, false);
                         rows = list->GetRows().size();
                         readback.Ask("trophy_plate", CentreOf(list->GetRows()[0]->GetLeftBack()) + TVZ::Vector(60, 40, 0));
                         readback.Ask("trophy_list", CentreOf(list) + TVZ::Vector(-286, 40, 0));
                         auto* bar = dynamic_cast<TVZ::tarvel::ui::CSliderWidget*>(list->GetChildByTag(CTrophyListWindow::TAG_SLIDER, false));
                         if (bar && bar->GetButton())
                             readback.Ask("trophy_thumb", CentreOf(bar->GetButton()));
                     }});
    steps.push_back({"the trophy list's close button", [] { return Shown(CTrophyListWindow::GetInstance()); },
                     [] { ClickOn(Part(CTrophyListWindow::GetInstance(), CTrophyListWindow::TAG_CLOSE)); }});
    steps.push_back({"the title's quit button", [] { return SceneAs<CSceneTitle>() && !CTrophyListWindow::GetInstance()->GetParent(); },
                     [&] {
                         closed = true;
                         ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_EXIT, false));
                     }});
    steps.push_back({"the quit question's yes", [] { return Shown(CKeptWindow<CConfirmWindow>::Get()); },
                     [] { ClickOn(Part(CKeptWindow<CConfirmWindow>::Get(), CConfirmWindow::TAG_YES)); }});
    CWalk walk(steps);
    EXPECT_EQ(Walk(walk, nullptr, nullptr, [&] { readback.AfterDraw(); }), 1);
    EXPECT_TRUE(walk.Done()) << "waiting for: " << walk.Waiting();
    // the shipped table of eighteen trophies, none done by a new player
    EXPECT_EQ(rows, 9u);
    EXPECT_EQ(counter, L"Trophies won: 0 of 18");
    EXPECT_TRUE(IsGreyPlate(readback.Of("trophy_plate")))
        << readback.Of("trophy_plate").r << " " << readback.Of("trophy_plate").g << " " << readback.Of("trophy_plate").b;
    EXPECT_TRUE(IsPanel(readback.Of("trophy_list")));
    // The scroll bar's thumb is drawn, in its warm gold over the dark bar.
    const SRgb thumb = readback.Of("trophy_thumb");
    EXPECT_GT(thumb.r, thumb.b + 40) << thumb.r << " " << thumb.g << " " << thumb.b;
    EXPECT_TRUE(closed);
}

TEST(TrophiesAndFinds, TheGuideOfALevelOpensTheCollectibles)
{
    ExpectPassedInChild("TrophiesAndFinds.DISABLED_ChildGuideOnALevel");
}

TEST(TrophiesAndFinds, DISABLED_ChildGuideOnALevel)
{
    const TemporaryHome home("tvz_guide_finds");
    ASSERT_FALSE(home.Path().empty());
    CReadback readback;
    std::map<std::string, std::wstring> texts;
    std::vector<CWalk::SStep> steps;
    AddLevelStart(steps, 2);
    AddGuideAndCollectibles(steps, 2, readback, texts);
    steps.push_back({"the end", [] { return true; }, PushQuit});
    CWalk walk(steps);
    Walk(walk, StartOn(2, false), "game", [&] { readback.AfterDraw(); });
    EXPECT_TRUE(walk.Done()) << "waiting for: " << walk.Waiting();
    EXPECT_EQ(texts["guide level"], L"2");
    ExpectCollectiblesSeen(readback, texts);
}

TEST(TrophiesAndFinds, BonusLevelOneShowsItsFindsAndTheCollectibles)
{
    ExpectPassedInChild("TrophiesAndFinds.DISABLED_ChildBonusLevelOne");
}

TEST(TrophiesAndFinds, DISABLED_ChildBonusLevelOne)
{
    const TemporaryHome home("tvz_bonus_finds");
    ASSERT_FALSE(home.Path().empty());
    CReadback readback;
    std::map<std::string, std::wstring> texts;
    std::map<std::string, std::string> pictures;
    std::vector<CWalk::SStep> steps;
    AddLevelStart(steps, 1);
    AddGuideAndCollectibles(steps, 1, readback, texts);
    steps.push_back({"the level won", [] { return Level(1) && Shown(Level(1)->GetWinWindow()); }, PushQuit});
    CWalk walk(steps);
    CLevelClicks clicks;
    bool guideDone = false;
    std::map<std::string, int> shownTurns;
    constexpr int OPENED_TURNS = 14;
    auto start = StartOn(1, true);
    // While the level runs after the guide, the player clicks what is left; a find's notice is
    // read back once it has opened, then closed by its button.
    auto play = [&] {
        start();
        CSceneDuskhollow* level = Level(1);
        guideDone = guideDone || texts.count("second page") > 0;
        if (!level || !guideDone || Shown(level->GetPauseWindow()) || level->IsPaused() || level->IsLevelComplete())
            return;
        for (auto [name, notice] : {std::pair<const char*, CFindNoticeWindow*>{"sticker", CKeptWindow<CStickerWindow>::Get()},
                                    std::pair<const char*, CFindNoticeWindow*>{"collection", CKeptWindow<CCollectionWindow>::Get()}})
        {
            // two finds at once: a notice is read once it is the only one left
            const bool alone = !Shown(CKeptWindow<CStickerWindow>::Get()) || !Shown(CKeptWindow<CCollectionWindow>::Get());
            if (!Shown(notice) || texts.count(name) || !alone)
            {
                shownTurns[name] = 0;
                continue;
            }
            if (++shownTurns[name] < OPENED_TURNS)
                continue; // its opening animation
            texts[name] = TextOf(notice, CFindNoticeWindow::TAG_PROGRESS);
            auto* picture = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(notice->GetChildByTag(CFindNoticeWindow::TAG_PICTURE, true));
            pictures[name] = picture ? picture->GetTextureName() : "?";
            // the panel beside the picture, and the picture's left side
            readback.Ask(std::string(name) + "_panel", CentreOf(notice) + TVZ::Vector(-170, -30, 0));
            readback.Ask(std::string(name) + "_picture", CentreOf(picture) + TVZ::Vector(-28, 0, 0));
        }
        clicks.Turn(*level);
    };
    Walk(walk, play, "game", [&] { readback.AfterDraw(); });
    EXPECT_TRUE(walk.Done()) << "waiting for: " << walk.Waiting();
    EXPECT_EQ(texts["guide level"], L"1");
    ExpectCollectiblesSeen(readback, texts);

    EXPECT_EQ(texts["sticker"], L"Found so far: 1 of 15");
    EXPECT_EQ(pictures["sticker"], "images/gv/stickers/gv_sticker_1.png");
    EXPECT_TRUE(IsPanel(readback.Of("sticker_panel")));
    const SRgb sticker = readback.Of("sticker_picture");
    EXPECT_GT(sticker.r, sticker.b + 40) << sticker.r << " " << sticker.g << " " << sticker.b; // the red badge
    EXPECT_EQ(texts["collection"].rfind(L"Found so far: ", 0), 0u) << TVZ::WideToUtf8(texts["collection"]);
    EXPECT_TRUE(IsPanel(readback.Of("collection_panel")));
    EXPECT_GE(clicks.GetNoticeClicks(), 2);
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsStickerFound("gv_sticker_1"));
    EXPECT_TRUE(player->IsCollectionItemFound("gv_collection_1") || player->IsCollectionItemFound("gv_collection_2"));
}

// The loading screen: the bar and the percentage that follow the loading thread at most a bar a
// second, the closing once it is full, the thread's steps (the sound list, the group volumes,
// every window and table, each made once), and a thread stopped in the middle.
#include "FrontFixture.h"

#include "frontend/scenes/ScenePreloader.h"
#include "level/BalanceConfig.h"
#include "level/ObjectsConfig.h"
#include "persons/PersonsPool.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/TrophyWindow.h"

#include <chrono>
#include <thread>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// The loading screen without its thread: the test moves the thread's fraction.
class CPreloaderWithoutThread : public CScenePreloader
{
public:
    using CScenePreloader::SetTarget;

protected:
    void StartLoading() override {}
};

class PreloaderTest : public FrontFixture
{
protected:
    PreloaderTest()
    {
        world.Config().SetString("after_preloader_scene", "after_loading");
        Scenes().RegisterScene("after_loading", [] {
            auto* next = TVZ::tarvel::Create<CBaseWidget>();
            next->SetName("after_loading");
            return next;
        });
    }
    CPreloaderWithoutThread* OpenWithoutThread()
    {
        auto* scene = TVZ::tarvel::Create<CPreloaderWithoutThread>();
        Scenes().SetScene(scene);
        return scene;
    }
    static std::wstring Label(const CScenePreloader& scene)
    {
        const auto* label = dynamic_cast<const TVZ::tarvel::ui::CTextWidget*>(scene.GetChildByTag(CScenePreloader::TAG_LABEL, true));
        return label ? label->GetText() : L"(none)";
    }
    static float Bar(const CScenePreloader& scene)
    {
        const auto* bar = dynamic_cast<const TVZ::tarvel::ui::CSliderWidget*>(scene.GetChildByTag(CScenePreloader::TAG_BAR, true));
        return bar ? bar->GetPercent() : -1.0f;
    }
    static bool After() { return Scenes().GetCurrentScene() && Scenes().GetCurrentScene()->GetName() == "after_loading"; }
    // Waits (on the wall clock, for the thread) until the thread is done; false after 10 s.
    static bool WaitForThread(const CScenePreloader& scene)
    {
        for (int i = 0; i < 1000 && scene.GetTarget() < 1.0f; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return scene.GetTarget() == 1.0f;
    }
};
} // namespace

TEST_F(PreloaderTest, ThePercentageIsTheWholePercentOfTheFractionShown)
{
    CPreloaderWithoutThread* scene = OpenWithoutThread();
    EXPECT_FALSE(console.HasErrors());
    struct Case
    {
        float target;
        const wchar_t* label;
    } cases[] = {{0.2f, L"20%"}, {0.37f, L"37%"}, {0.65f, L"65%"}, {0.95f, L"95%"}};
    for (const Case& c : cases)
    {
        scene->SetTarget(c.target);
        world.Frames(0.5f, 0.01f);
        EXPECT_EQ(scene->GetShown(), c.target);
        EXPECT_FLOAT_EQ(Bar(*scene), c.target);
        EXPECT_EQ(Label(*scene), c.label) << c.target;
    }
    // On the way from 0.95 to 0.96 the label stays at 95%.
    scene->SetTarget(0.96f);
    world.Frames(0.004f, 0.004f);
    EXPECT_GT(scene->GetShown(), 0.95f);
    EXPECT_LT(scene->GetShown(), 0.96f);
    EXPECT_EQ(Label(*scene), L"95%");
    world.Frames(0.01f, 0.01f);
    EXPECT_EQ(Label(*scene), L"96%");
}

TEST_F(PreloaderTest, TheBarMovesAtMostAWholeBarASecond)
{
    CPreloaderWithoutThread* scene = OpenWithoutThread();
    scene->SetTarget(1.0f);
    world.Frames(0.25f, 0.05f);
    EXPECT_NEAR(scene->GetShown(), 0.25f, 1e-5f);
    EXPECT_NEAR(Bar(*scene), 0.25f, 1e-5f);
    EXPECT_EQ(Label(*scene), L"25%");
    world.Frames(0.5f, 0.05f);
    EXPECT_NEAR(scene->GetShown(), 0.75f, 1e-5f);
    // A second's worth of frames fills it; the label never passes 100%.
    world.Frames(0.3f, 0.05f);
    EXPECT_EQ(Label(*scene), L"100%");
    EXPECT_EQ(Bar(*scene), 1.0f);
    world.Frames(0.2f, 0.05f);
    EXPECT_EQ(Label(*scene), L"100%");
}

TEST_F(PreloaderTest, AFullBarClosesTheCurtainOnceThenTheNextSceneFollows)
{
    CPreloaderWithoutThread* scene = OpenWithoutThread();
    const CBaseWidget* curtain = scene->GetChildByTag(CScenePreloader::TAG_CURTAIN, false);
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->GetColor().GetA(), 0u);
    const size_t before = scene->GetChildren().size();
    scene->SetTarget(1.0f);
    world.Frames(1.1f, 0.02f);
    // One closing queue: the fraction shown is set beyond the full bar at once.
    EXPECT_GT(scene->GetShown(), 1.0f);
    EXPECT_EQ(scene->GetChildren().size(), before + 1);
    // 0.5 s asleep, 0.3 s of curtain, 0.1 s asleep.
    world.Frames(0.35f, 0.02f);
    EXPECT_EQ(curtain->GetColor().GetA(), 0u);
    world.Frames(0.2f, 0.02f);
    EXPECT_GT(curtain->GetColor().GetA(), 0u);
    EXPECT_FALSE(After());
    EXPECT_TRUE(world.FramesUntil(After, 0.4f, 0.02f));
}

TEST_F(PreloaderTest, TheThreadLoadsTheSoundsAndMakesEveryWindowAndTableOnce)
{
    Player().m_MusicVolume = 40.0f;
    Player().m_SoundVolume = 70.0f;
    CScenePreloader* scene = Open<CScenePreloader>("preloader");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsLoading());
    ASSERT_TRUE(WaitForThread(*scene));
    ASSERT_TRUE(world.FramesUntil(After, 3.0f));
    // The thread has ended and was joined (the scene has gone).
    EXPECT_FALSE(CScenePreloader::IsAnyLoading());
    const std::vector<std::string>& calls = world.soundCalls.calls;
    const auto load = std::find(calls.begin(), calls.end(), "load xml/sounds.xml");
    ASSERT_NE(load, calls.end());
    // After the sound list, every group the profile's volumes belong to.
    for (const char* volume : {"volume music 0.40", "volume sounds 0.70", "volume ambience 0.70"})
        EXPECT_NE(std::find(load, calls.end(), volume), calls.end()) << volume;

    CConfirmWindow* confirm = CKeptWindow<CConfirmWindow>::Get();
    const CBaseWidget* made[] = {confirm,
                                 CKeptWindow<CCreditsWindow>::Get(),
                                 CKeptWindow<COptionsWindow>::Get(),
                                 CKeptWindow<CTrophyWindow>::Get(),
                                 CKeptWindow<CPauseWindow>::Get(),
                                 CKeptWindow<CWinWindow>::Get()};
    for (const CBaseWidget* window : made)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsRegistered());
        EXPECT_TRUE(window->IsPersistent());
        EXPECT_EQ(window->GetParent(), nullptr);
    }
    EXPECT_NE(CPersonsPool::GetInstance().GetHero(), nullptr);
    // A second pass makes nothing new.
    const size_t live = TVZ::tarvel::ui::CWidgetRegistry::GetInstance().GetLiveCount();
    for (const CScenePreloader::SStep& step : CScenePreloader::GetSteps())
        step.make();
    EXPECT_EQ(TVZ::tarvel::ui::CWidgetRegistry::GetInstance().GetLiveCount(), live);
    EXPECT_EQ(CKeptWindow<CConfirmWindow>::Get(), confirm);
    // The fractions rise step by step.
    float last = 0.0f;
    for (const CScenePreloader::SStep& step : CScenePreloader::GetSteps())
    {
        EXPECT_GE(step.fraction, last);
        EXPECT_LT(step.fraction, 1.0f);
        last = step.fraction;
    }
}

TEST_F(PreloaderTest, AThreadStoppedInTheMiddleEndsWithoutItsLastSteps)
{
    CScenePreloader* scene = Open<CScenePreloader>("preloader");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->IsLoading());
    // The program ends during the thread's first sleep: it stops there and is joined.
    CScenePreloader::StopLoading();
    EXPECT_FALSE(scene->IsLoading());
    EXPECT_LT(scene->GetTarget(), 1.0f);
    EXPECT_EQ(std::count(world.soundCalls.calls.begin(), world.soundCalls.calls.end(), "load xml/sounds.xml"), 0);

    // A scene that goes while its thread runs joins it too.
    scene = Open<CScenePreloader>("preloader");
    ASSERT_TRUE(scene->IsLoading());
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // into the steps
    Scenes().SetScene(nullptr);
    GameWorld::Purge();
    EXPECT_FALSE(CScenePreloader::IsAnyLoading());
}

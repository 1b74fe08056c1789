/*
 * Runs the rating prompt inside a test application: Play moves the clock frame by frame,
 * NeedToShow tells whether the prompt is due, and Click stands in for the player's answer. Answers
 * are checked through the store file in a temporary save folder, which each test gets anew. The
 * due time depends on the application's running time and on the answers stored so far, so the
 * order of playing, asking and clicking is part of what is tested.
 */
#include "ConsoleCapture.h"
#include "FakeOpener.h"
#include "TestApplication.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "helpers/RateMyAppHelper.h"
#include "ui/ButtonWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace TVZ::tarvel;
using helpers::CRateMyAppHelper;

namespace
{
// The prompt's store in the save folder, by its name in the players' files.
constexpr const char* kStoreFile = "ratemyapp_config.cfg";

// The shipped layout, a save folder of the test's own and a clock the test moves.
class RateMyAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, which is why it gets the string's own
        // buffer. Afterwards pattern holds the name of the folder that was created.
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_rate_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saves = pattern;
        App().m_PlayersManager.m_SaveFolder = TVZ::Utf8ToWide(saves.string() + "/");
        static_cast<TVZ::CFileSystem*>(App().m_FileSystem)->SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        App().m_TimeManager->GetDeltaTime();
    }
    void TearDown() override
    {
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup cannot end the test
        // run.
        std::filesystem::remove_all(saves, ignored);
    }
    TVZ::CGameApplication& App() { return test.App(); }

    // Plays on for whole seconds of frames of 32 ms.
    void Play(double seconds)
    {
        // The target is taken from the current running time, so a call continues correctly after
        // that time was set back to 0. Whole frames can overshoot it slightly: 1.5 s takes 47
        // frames, or 1.504 s.
        const double until = App().m_RunningTime + seconds;
        while (App().m_RunningTime < until)
        {
            test.Advance(32);
            App().Update();
        }
    }

    CRateMyAppHelper* Prompt()
    {
        auto* prompt = Create<CRateMyAppHelper>();
        prompt->Show();
        return prompt;
    }
    static ui::CButtonWidget* Button(CRateMyAppHelper* prompt, int tag)
    {
        // The cast gives null for a missing child as well as for a child that is no button, so
        // callers check for null.
        return dynamic_cast<ui::CButtonWidget*>(prompt->GetChildByTag(tag, true));
    }
    static void Click(CRateMyAppHelper* prompt, int tag, ui::CButtonWidget_EventType event = ui::ButtonEvent_Clicked)
    {
        // The handler is called directly, which lets a test pass any event type. A failed ASSERT
        // here leaves only Click; the calling test goes on.
        ui::CButtonWidget* button = Button(prompt, tag);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->m_ClickHandler);
        button->m_ClickHandler(button, event);
    }
    // What the save folder's file says now.
    bool Saved(const char* key)
    {
        // Stays false when GetBool finds nothing to write, so a missing answer reads like a
        // negative one.
        bool value = false;
        App().m_PlayersManager.LoadConfigFile(kStoreFile).GetBool(key, value);
        return value;
    }

    TestApplication test;
    std::filesystem::path saves;
    ConsoleCapture console;
};
} // namespace

TEST_F(RateMyAppTest, LayoutHasBothAnswersAndTheWindowIsKept)
{
    auto* prompt = Create<CRateMyAppHelper>();
    EXPECT_NE(Button(prompt, CRateMyAppHelper::kRateTag), nullptr);
    EXPECT_NE(Button(prompt, CRateMyAppHelper::kLaterTag), nullptr);
    EXPECT_TRUE(prompt->IsPersistent());
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_FALSE(console.HasErrors());
}

// Due after 30 minutes of play, then 60 minutes after a postponement, then never.
TEST_F(RateMyAppTest, DueTimesFollowTheAnswers)
{
    auto* prompt = Create<CRateMyAppHelper>();
    Play(1799.0);
    EXPECT_FALSE(prompt->NeedToShow());
    Play(1.5);
    // A true answer also sets the running time back to 0, so asking again at once gives false.
    // Call it once for each expected showing.
    EXPECT_TRUE(prompt->NeedToShow());
    EXPECT_EQ(App().m_RunningTime, 0.0);
    EXPECT_FALSE(prompt->NeedToShow());

    prompt->Show();
    Click(prompt, CRateMyAppHelper::kLaterTag);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_TRUE(Saved("skip_once"));
    // Counted from that 0: 3599 s is still short of the 3600 s wait, and the next 1.5 s cross it.
    Play(3599.0);
    EXPECT_FALSE(prompt->NeedToShow());
    Play(1.5);
    EXPECT_TRUE(prompt->NeedToShow());

    prompt->Show();
    Click(prompt, CRateMyAppHelper::kLaterTag);
    EXPECT_TRUE(Saved("skip_twice"));
    Play(7200.5);
    EXPECT_FALSE(prompt->NeedToShow());

    // The answers survive the run: a new prompt reads them.
    auto* next = Create<CRateMyAppHelper>();
    Play(7200.5);
    EXPECT_FALSE(next->NeedToShow());
}

TEST_F(RateMyAppTest, RateOpensTheConfiguredWebLinkAndIsNeverDueAgain)
{
    FakeOpener opener;
    // The link contains & and $(id), which a shell would interpret. The opener has to receive them
    // unchanged, as one argument.
    App().m_Config.SetString("rate_link", "https://example.org/rate?game=stonewake&x=$(id)");
    CRateMyAppHelper* prompt = Prompt();
    Click(prompt, CRateMyAppHelper::kRateTag, ui::ButtonEvent_ClickedDisabled); // only a click counts
    EXPECT_TRUE(prompt->IsShown());
    EXPECT_FALSE(Saved("is_rated"));
    Click(prompt, CRateMyAppHelper::kRateTag);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_TRUE(Saved("is_rated"));
    EXPECT_EQ(opener.Arguments(), "https://example.org/rate?game=stonewake&x=$(id)\n");
    Play(3600.5);
    EXPECT_FALSE(prompt->NeedToShow());
}

// Anything but a web link is refused; an empty one opens nothing. The answer is kept either way.
TEST_F(RateMyAppTest, RateWithAnEmptyOrForeignLinkOpensNothing)
{
    FakeOpener opener;
    const struct
    {
        const char* link;
        bool error;
    } cases[] = {{"", false}, {"file:///etc/passwd", true}, {"javascript:alert(1)", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.link);
        // Without removing the store, the is_rated of the previous row would satisfy the checks of
        // this one. The console is cleared for the same reason.
        std::filesystem::remove(saves / kStoreFile);
        console.Clear();
        App().m_Config.SetString("rate_link", c.link);
        CRateMyAppHelper* prompt = Prompt();
        Click(prompt, CRateMyAppHelper::kRateTag);
        EXPECT_TRUE(std::filesystem::is_regular_file(saves / kStoreFile));
        EXPECT_TRUE(Saved("is_rated"));
        EXPECT_FALSE(prompt->IsShown());
        EXPECT_EQ(console.HasErrors(), c.error);
        EXPECT_FALSE(opener.Called());
    }
}

TEST_F(RateMyAppTest, EscapeChangesNoAnswer)
{
    CRateMyAppHelper* prompt = Prompt();
    prompt->OnKeyUp(ui::CWindowWidget::kEscape);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_TRUE(prompt->GetStore().GetBools().empty());
    // Closing with Escape stored nothing, so the first wait of 1800 s still applies, not the
    // longer one after a postponement.
    Play(1800.5);
    EXPECT_TRUE(prompt->NeedToShow());
}

TEST_F(RateMyAppTest, MissingOrDamagedSettingsCountAsNoAnswer)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the prompt is created.
    std::ofstream(saves / kStoreFile, std::ios::binary) << "\x01\x02 not a store at all \xff";
    auto* prompt = Create<CRateMyAppHelper>();
    Play(1800.5);
    EXPECT_TRUE(prompt->NeedToShow());
}

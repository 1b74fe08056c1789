// The comics: the pages of a comics file, paging by the buttons and by the pages' times, the
// voices, the skip question, the music lowered while it shows and restored after it, what it
// holds below it, and files without pages or subtitles.
#include "FrontFixture.h"

#include "frontend/scenes/Comics.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

using namespace TVZ::tarvel::ui;
namespace helpers = TVZ::tarvel::helpers;

namespace
{
// These tests play a comics file over a scene, step the time by frames and watch the page,
// subtitle, alpha, countdown, sound calls and end. Show writes the file, creates the strip with a
// counting callback and puts it into the scene; Press and Answer then call the buttons' click
// handlers directly. A strip that has ended is destroyed, so the tests ask Gone, which watches a
// life token, before they would touch the pointer again. Show also clears the sound log, so counts
// start with that showing.
constexpr const char* THREE_PAGES = "<images>"
                                    "<image path='images/comics/start_1.png' audio='voice_1' time='3'/>"
                                    "<image path='images/comics/start_2.png' audio='voice_2'/>"
                                    "<image path='images/comics/start_3.png' time='2.5'/>"
                                    "</images><subtitles>"
                                    "<subtitle id='comics_start_1'/><subtitle id='comics_start_2'/><subtitle id='comics_start_3'/>"
                                    "</subtitles>";

// The volumes set here give the numbers expected in the sound calls: the music at 80 is restored
// as 0.80, and a third of the sound volume, 60 / 3 = 20, lowers it to 0.20.
class ComicsTest : public FrontFixture
{
protected:
    ComicsTest()
    {
        world.UseOwnLevels();
        m_Scene = TVZ::tarvel::Create<CBaseWidget>();
        Scenes().SetScene(m_Scene);
        Player().m_MusicVolume = 80.0f;
        Player().m_SoundVolume = 60.0f;
        for (const char* voice : {"voice_1", "voice_2"})
            world.soundCalls.Allow(voice);
    }
    // A comics of the test's file over the scene; its finish callback counts.
    CComics* Show(const std::string& file)
    {
        world.WriteData("xml/comics/test.xml", file);
        // Cleared before the strip is created and not after it is added, because the lowering of
        // the music falls in between and is counted by the tests.
        world.soundCalls.calls.clear();
        auto* comics = TVZ::tarvel::Create<CComics>();
        comics->Show("xml/comics/test.xml");
        // Set after Show has read the file. A file that ends at once therefore has to end later
        // than inside Show, or its callback would be missed.
        comics->SetFinishCallback([this] { ++m_Finished; });
        m_Scene->AddChild(comics);
        m_Life = comics->GetLifeToken();
        return comics;
    }
    // The weak pointer has no share in the token and does not keep it alive. One that was not set
    // yet also counts as expired, so this means something only after Show.
    bool Gone() const { return m_Life.expired(); }
    static CButtonWidget* Button(CComics& comics, int tag)
    {
        // Null if no child has the tag or if it is not a button. Press checks for that; the tests
        // that read a button's state directly do not.
        return dynamic_cast<CButtonWidget*>(comics.GetChildByTag(tag, true));
    }
    static void Press(CComics& comics, int tag)
    {
        CButtonWidget* button = Button(comics, tag);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(button, nullptr) << tag;
        // The handler is called without pointer input, so a press here does not show that the
        // button was enabled; the tests check IsDisabled for that.
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
    static std::wstring Subtitle(CComics& comics)
    {
        return dynamic_cast<CTextWidget*>(comics.GetChildByTag(CComics::TAG_SUBTITLE, true))->GetText();
    }
    // The answer of the message box, as its button gives it.
    void Answer(int tag)
    {
        // The message box is a kept window, so it is fetched by its type and not searched for
        // below the strip.
        CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        ASSERT_NE(box, nullptr);
        auto* button = dynamic_cast<CButtonWidget*>(box->GetChildByTag(tag, true));
        ASSERT_NE(button, nullptr);
        button->m_ClickHandler(button, ButtonEvent_Clicked);
        world.Frames(0.3f); // the box's hide, after which the answer acts
    }

    CBaseWidget* m_Scene = nullptr;
    // A counter and not a flag, so that a second call of the callback would show.
    int m_Finished = 0;
    std::weak_ptr<const void> m_Life;
};
} // namespace

TEST_F(ComicsTest, ThePagesOfTheFileAreBuiltWithTheFirstOneShown)
{
    // The three pages differ on purpose: the first has a voice and a time, the second a voice
    // only, the third a time only.
    CComics* comics = Show(THREE_PAGES);
    ASSERT_EQ(comics->GetPageCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const CImageWidget* page = comics->GetPage(i);
        EXPECT_EQ(page->GetTextureName(), "images/comics/start_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(page->GetScale(), TVZ::Vector(0.76f, 0.76f, 0.76f));
        EXPECT_EQ(page->GetParent(), comics->GetChildByTag(CComics::TAG_PAGES, true));
        EXPECT_EQ(page->IsVisible(), i == 0) << i;
        EXPECT_EQ(page->GetOwnColor().GetA(), i == 0 ? 255u : 0u) << i;
    }
    EXPECT_EQ(Subtitle(*comics), TVZ::tarvel::ui::CWidgetServices::GetText("comics_start_1"));
    // A missing text could make both sides of the comparison above empty and equal, so the
    // subtitle must also not be empty.
    EXPECT_FALSE(Subtitle(*comics).empty());
    EXPECT_TRUE(Button(*comics, CComics::TAG_PREVIOUS)->IsDisabled());
    EXPECT_FALSE(Button(*comics, CComics::TAG_NEXT)->IsDisabled());
    EXPECT_FALSE(Button(*comics, CComics::TAG_SKIP)->IsDisabled());
    // No frame has run yet, so the countdown still stands at the full time of the first page.
    EXPECT_EQ(comics->GetTimeLeft(), 3.0f);
    // Shown over the scene, fading in.
    EXPECT_FALSE(comics->IsVisible());
    // Half of the 0.4 s fade, so the alpha lies strictly between its ends; after 0.5 s in all it
    // is full.
    world.Frames(0.2f);
    EXPECT_TRUE(comics->IsVisible());
    EXPECT_GT(comics->GetColor().GetA(), 0u);
    EXPECT_LT(comics->GetColor().GetA(), 255u);
    world.Frames(0.3f);
    EXPECT_EQ(comics->GetColor().GetA(), 255u);

    // A single page: neither back nor next.
    comics->Destroy();
    // Show points the life token at the new strip, so Gone below speaks of this one and not of the
    // destroyed one.
    CComics* single = Show("<images><image path='images/comics/start_1.png'/></images>"
                           "<subtitles><subtitle id='comics_start_1'/></subtitles>");
    EXPECT_TRUE(Button(*single, CComics::TAG_PREVIOUS)->IsDisabled());
    EXPECT_TRUE(Button(*single, CComics::TAG_NEXT)->IsDisabled());
    // Without a time only the skip button ends it.
    world.Frames(5.0f);
    EXPECT_FALSE(Gone());
    EXPECT_EQ(m_Finished, 0);
}

TEST_F(ComicsTest, VoicesStartAfterThePageChangeAndTheOldOneStopsAtOnce)
{
    CComics* comics = Show(THREE_PAGES);
    // The first page's voice: after the 0.4 s fade and a second.
    world.Frames(1.3f);
    // The voice is due at 0.4 + 1 = 1.4 s: silent after 1.3 s, started after 1.5 s.
    EXPECT_EQ(Calls("play voice_1"), 0);
    world.Frames(0.2f);
    EXPECT_EQ(Calls("play voice_1"), 1);
    world.Frames(0.5f);
    Press(*comics, CComics::TAG_NEXT);
    // No frame runs between the press and this check, so the old voice stops in the handler itself
    // and not at the end of the page change.
    EXPECT_EQ(Calls("stop voice_1"), 1);
    EXPECT_EQ(comics->GetCurrentPage(), 1);
    EXPECT_EQ(Subtitle(*comics), TVZ::tarvel::ui::CWidgetServices::GetText("comics_start_2"));
    EXPECT_FALSE(Button(*comics, CComics::TAG_PREVIOUS)->IsDisabled());
    // A page without a time waits for a button.
    EXPECT_EQ(comics->GetTimeLeft(), 0.0f);
    // 0.15 s, 0.3 s and a second after the change (the queue takes a frame to pass each step).
    world.Frames(1.4f);
    // The steps add up to 0.15 + 0.3 + 1 = 1.45 s. Nothing plays at 1.4 s, and the check at 1.66 s
    // leaves room for the frames the queue spends between steps.
    EXPECT_EQ(Calls("play voice_2"), 0);
    world.Frames(0.26f);
    EXPECT_EQ(Calls("play voice_2"), 1);
    EXPECT_EQ(comics->GetPage(0)->GetOwnColor().GetA(), 0u);
    // At least 254 and not exactly 255, which leaves room for rounding in the fade.
    EXPECT_GE(comics->GetPage(1)->GetOwnColor().GetA(), 254u);
    // The finished page change is no longer held; a non-null transition means that one is still
    // running.
    EXPECT_EQ(comics->GetTransition(), nullptr);
    // A time of zero means no countdown and not one that has run out: five seconds do not turn the
    // page.
    world.Frames(5.0f);
    EXPECT_EQ(comics->GetCurrentPage(), 1);
    // Back again: the mirror image.
    Press(*comics, CComics::TAG_PREVIOUS);
    EXPECT_EQ(comics->GetCurrentPage(), 0);
    EXPECT_EQ(Calls("stop voice_2"), 1);
    EXPECT_TRUE(Button(*comics, CComics::TAG_PREVIOUS)->IsDisabled());
    EXPECT_FALSE(Button(*comics, CComics::TAG_NEXT)->IsDisabled());
}

TEST_F(ComicsTest, TimedPagesTurnByThemselvesAndTheLastOneEndsTheStrip)
{
    CComics* comics = Show("<images>"
                           "<image path='images/comics/start_1.png' audio='voice_1' time='2'/>"
                           "<image path='images/comics/start_2.png' audio='voice_2' time='1.5'/>"
                           "</images><subtitles><subtitle id='comics_start_1'/><subtitle id='comics_start_2'/></subtitles>");
    // The music is lowered to a third of the sound volume while the strip shows.
    EXPECT_EQ(Calls("volume music 0.20"), 1);
    // The page's 2 s count from the showing and not from the end of the fade-in, which would put
    // the turn at 2.4 s. It has not come after 1.9 s and has after 2.1 s.
    world.Frames(1.9f);
    EXPECT_EQ(comics->GetCurrentPage(), 0);
    world.Frames(0.2f);
    EXPECT_EQ(comics->GetCurrentPage(), 1);
    EXPECT_TRUE(Button(*comics, CComics::TAG_NEXT)->IsDisabled());
    world.Frames(1.4f);
    EXPECT_FALSE(Button(*comics, CComics::TAG_SKIP)->IsDisabled());
    // The last page's time runs out: the buttons go, the strip fades out for 0.4 s and ends.
    world.Frames(0.2f);
    // The buttons are disabled as soon as the time is up, so a page cannot be turned or the
    // question asked during the fade-out.
    EXPECT_TRUE(Button(*comics, CComics::TAG_SKIP)->IsDisabled());
    EXPECT_TRUE(Button(*comics, CComics::TAG_PREVIOUS)->IsDisabled());
    // The callback waits for the fade-out, so running out of time and being finished are two
    // separate moments.
    EXPECT_EQ(m_Finished, 0);
    world.Frames(0.5f);
    EXPECT_EQ(m_Finished, 1);
    EXPECT_TRUE(Gone());
    // As the last entry in the log, the restored volume is also the one that stays.
    EXPECT_EQ(world.soundCalls.calls.back(), "volume music 0.80");
    // The last voice is left to end by itself.
    EXPECT_EQ(Calls("stop voice_2"), 0);
    // Further frames after the end would show a callback that is run again.
    world.Frames(1.0f);
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(ComicsTest, SkippingAsksFirstAndNoGivesTheSkipButtonBack)
{
    CComics* comics = Show(THREE_PAGES);
    world.Frames(1.0f);
    Press(*comics, CComics::TAG_SKIP);
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(box, nullptr);
    // While it asks, the box is a child of the strip, which puts it above the pages.
    EXPECT_EQ(box->GetParent(), comics);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetMode(), CConfirmWindow::MODE_YES_NO);
    const auto* title = dynamic_cast<CTextWidget*>(box->GetChildByTag(CConfirmWindow::TAG_TITLE, true));
    EXPECT_EQ(title->GetText(), TVZ::tarvel::ui::CWidgetServices::GetText("dialog_skip_comics_title"));
    // Disabled while the question is up, so that it cannot be asked twice.
    EXPECT_TRUE(Button(*comics, CComics::TAG_SKIP)->IsDisabled());
    // The page's countdown holds while the question is up.
    const float left = comics->GetTimeLeft();
    // About 3 - 1 = 2 s of the page are left, so a countdown that went on would have turned the
    // page within these three seconds.
    world.Frames(3.0f);
    EXPECT_EQ(comics->GetTimeLeft(), left);
    EXPECT_EQ(comics->GetCurrentPage(), 0);

    Answer(CConfirmWindow::TAG_NO);
    EXPECT_FALSE(Button(*comics, CComics::TAG_SKIP)->IsDisabled());
    EXPECT_EQ(m_Finished, 0);
    EXPECT_FALSE(Gone());
    // Taken off the strip once answered, so the kept window does not depend on a widget that will
    // be destroyed.
    EXPECT_EQ(box->GetParent(), nullptr);
    world.Frames(0.5f);
    // The countdown goes on from where it was held and does not start again from the page's full
    // time.
    EXPECT_LT(comics->GetTimeLeft(), left);
}

TEST_F(ComicsTest, YesEndsTheStripAndRestoresTheMusic)
{
    CComics* comics = Show(THREE_PAGES);
    // Past the 1.4 s at which the first voice starts, so there is a voice to be stopped.
    world.Frames(1.6f);
    Press(*comics, CComics::TAG_SKIP);
    // Cleared so that the counts below cover only what the answer causes.
    world.soundCalls.calls.clear();
    Answer(CConfirmWindow::TAG_YES);
    // Skipping cuts the voice off, unlike the timed end, which lets the last one play out.
    EXPECT_EQ(Calls("stop voice_1"), 1);
    // The music is back right after the answer, before the 0.4 s fade-out is over.
    EXPECT_EQ(Calls("volume music 0.80"), 1);
    EXPECT_TRUE(Button(*comics, CComics::TAG_NEXT)->IsDisabled());
    world.Frames(0.5f);
    EXPECT_EQ(m_Finished, 1);
    EXPECT_TRUE(Gone());
    // The callback runs once.
    world.Frames(1.0f);
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(ComicsTest, ALowSoundVolumeLeavesTheMusicAsItWas)
{
    struct Case
    {
        float sound;
        // How many times the music is expected to be lowered, 0 or 1.
        int lowered;
    } cases[] = {{5.0f, 0}, {6.0f, 1}};
    // A third of 6 is 2, so the music goes down to 0.02. A third of 5 is about 1.67, which two
    // decimals would also show as 0.02, so a count of 0 means that no such call was made and not
    // that the number differed.
    for (const Case& c : cases)
    {
        Player().m_SoundVolume = c.sound;
        Player().m_MusicVolume = 30.0f;
        CComics* comics = Show(THREE_PAGES);
        EXPECT_EQ(Calls("volume music 0.02"), c.lowered) << c.sound;
        // The music volume is saved in both cases, also when it is not lowered, because the end
        // sets it back regardless.
        EXPECT_EQ(comics->GetSavedMusicVolume(), 30.0f);
        world.Frames(0.5f);
        Press(*comics, CComics::TAG_SKIP);
        Answer(CConfirmWindow::TAG_YES);
        // Set back to the saved music volume either way.
        EXPECT_EQ(Calls("volume music 0.30"), 1) << c.sound;
        world.Frames(0.5f);
        // The strip of one case has to be gone before the next case shows another in the same
        // scene.
        EXPECT_TRUE(Gone());
    }
}

TEST_F(ComicsTest, NextDuringAPageChangeStopsItWhereItIs)
{
    CComics* comics = Show(THREE_PAGES);
    world.Frames(0.5f);
    Press(*comics, CComics::TAG_NEXT);
    // Kept for comparing the address alone. It is not dereferenced after the second press, which
    // replaces the transition.
    helpers::CActionQueue* first = comics->GetTransition();
    ASSERT_NE(first, nullptr);
    // This lands past the first 0.15 s of the page change and inside the 0.3 s after it, so the
    // second page is only partly shown when the next press comes.
    world.Frames(0.2f);
    Press(*comics, CComics::TAG_NEXT);
    EXPECT_NE(comics->GetTransition(), first);
    EXPECT_EQ(comics->GetCurrentPage(), 2);
    // Only the two pages of the new change keep their look; the first page is transparent.
    EXPECT_EQ(comics->GetPage(0)->GetOwnColor().GetA(), 0u);
    // The second page starts to leave from the alpha it had reached, instead of jumping to full or
    // to nothing.
    EXPECT_GT(comics->GetPage(1)->GetOwnColor().GetA(), 0u);
    EXPECT_TRUE(Button(*comics, CComics::TAG_NEXT)->IsDisabled());
    // Longer than the 0.15 + 0.3 = 0.45 s of the page change, so both alphas have reached their
    // ends.
    world.Frames(0.5f);
    EXPECT_EQ(comics->GetPage(1)->GetOwnColor().GetA(), 0u);
    EXPECT_GE(comics->GetPage(2)->GetOwnColor().GetA(), 254u);
}

TEST_F(ComicsTest, TheStripTakesAllInputAndHoldsWhatLiesBelowIt)
{
    auto* below = TVZ::tarvel::Create<helpers::CActionQueue>();
    auto* probe = TVZ::tarvel::Create<CBaseWidget>();
    // The queue sets the probe's tag after 0.05 s of updates. The half second that runs below is
    // ten times that, so a tag that is still not 77 means the queue was held.
    below->AddAction(new helpers::CSleepAction(0.05f));
    below->AddAction(new helpers::CCallbackAction([probe] { probe->SetTag(77); }));
    // Both are added before the strip, since it holds the children that come earlier in the scene.
    m_Scene->AddChild(below);
    m_Scene->AddChild(probe);
    CComics* comics = Show(THREE_PAGES);
    world.Frames(0.5f);
    // The earlier children are not updated while the strip shows.
    EXPECT_NE(probe->GetTag(), 77);
    // The strip answers its own update as consumed, just like input; this is how the children
    // below it are kept from being updated.
    EXPECT_EQ(comics->Update(0.01f), RC_CONSUMED);
    EXPECT_EQ(comics->OnMouseUp(TVZ::Vector(1000, 1000), 0), RC_CONSUMED);
    EXPECT_EQ(comics->OnMouseMove(TVZ::Vector(1000, 1000)), RC_CONSUMED);
    EXPECT_EQ(comics->OnKeyUp(0x41), RC_CONSUMED);
    EXPECT_EQ(comics->OnKeyDown(0x41), RC_CONSUMED);
    Press(*comics, CComics::TAG_SKIP);
    Answer(CConfirmWindow::TAG_YES);
    world.Frames(0.6f);
    ASSERT_TRUE(Gone());
    // The queue was held and not dropped: once the strip is gone, 0.2 s are enough for its 0.05 s
    // sleep and the callback.
    world.Frames(0.2f);
    EXPECT_EQ(probe->GetTag(), 77);
}

TEST_F(ComicsTest, AFileWithoutPagesOrWithTooFewSubtitlesEndsAtOnce)
{
    struct Case
    {
        const char* file;
        // The whole message is compared, including the numbers of subtitles and pages, here 1 for
        // 2.
        const char* error;
    } cases[] = {
        {"<images/><subtitles><subtitle id='comics_start_1'/></subtitles>",
         "ERROR: The comics xml/comics/test.xml has no page: it ends at once"},
        {"<images><image path='images/comics/start_1.png'/><image path='images/comics/start_2.png'/></images>"
         "<subtitles><subtitle id='comics_start_1'/></subtitles>",
         "ERROR: The comics xml/comics/test.xml has 1 subtitles for 2 pages: it ends at once"},
        {"", "ERROR: The comics xml/comics/test.xml has no page: it ends at once"},
    };
    // The last case is a file with no content at all; it is treated like one whose list of images
    // is empty and gives the same message.
    for (const Case& c : cases)
    {
        // The first and the last case expect the same text, so without clearing, the earlier
        // message could satisfy the later check.
        console.Clear();
        // The cases share one fixture, so the counter has to start again for each.
        m_Finished = 0;
        Show(c.file);
        EXPECT_TRUE(console.Contains(c.error)) << c.file;
        // Much shorter than the 0.4 s fade, so the strip ends here without fading out.
        world.Frames(0.1f);
        EXPECT_EQ(m_Finished, 1) << c.file;
        EXPECT_TRUE(Gone()) << c.file;
        // The music volume is set back even though no page was shown.
        EXPECT_EQ(world.soundCalls.calls.back(), "volume music 0.80");
    }
}

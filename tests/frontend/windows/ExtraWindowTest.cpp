// The extras on the shipped layout: paging and the counter, the soundtrack page and its sound
// groups, the lit stickers and collection pieces, the locked tabs, the copies into a documents
// folder of the test's own (with a stand-in wallpaper command on the path), and the tracks.
#include "GLTestWindow.h"
#include "MenuWindows.h"

#include "core/FileSystem.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/StickerWindow.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetServices.h"
#include "windows/StrategyGuideWindow.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace TVZ::tarvel::ui;

namespace
{
// An environment variable set for the test and given back afterwards.
class ScopedEnv
{
public:
    // The name pointer is kept and not copied, so it has to outlive this object; the callers here
    // pass string literals.
    ScopedEnv(const char* name, const std::string& value) : m_Name(name)
    {
        // The old value is copied into a string before setenv runs, because the pointer getenv
        // returns may no longer be valid once the variable changes.
        if (const char* old = std::getenv(name))
            m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was set, even to an empty value, is written back; one that did not exist
        // is removed again, so later tests see the same environment as before.
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }
    // A copy would restore the variable a second time, perhaps after another object had already
    // changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_Name;
    // Holds no value when the variable was not set at all, which the destructor must tell apart
    // from an empty one.
    std::optional<std::string> m_Old;
};

// Reads the raw bytes, so two files can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ExtraWindowTest : public MenuWindows
{
protected:
    // The folder is made first and the three variables are then built from it. Its "bin" goes in
    // front of the existing PATH, so a tool placed there is found before one of the system's,
    // while the rest of the path still works. All of this happens after the base class has been
    // constructed.
    ExtraWindowTest()
        : m_Home(MakeHome()), m_HomeEnv("HOME", m_Home.string()), m_ConfigEnv("XDG_CONFIG_HOME", (m_Home / ".config").string()),
          m_PathEnv("PATH", (m_Home / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"))
    {
        MakePlayers(2, {L"Alda"});
        profile = Profile(0);
        // Volumes are percentages here; the sound calls carry them as fractions, so 40 is heard as
        // 0.40 and 70 as 0.70. Two different values show which group was given which volume.
        profile->m_MusicVolume = 40.0f;
        profile->m_SoundVolume = 70.0f;
        // These totals are the 15 that the progress texts of both find pages are checked against.
        world.Config().SetInt("gv_stickers_count", 15);
        world.Config().SetInt("gv_collection_count", 15);
    }
    ~ExtraWindowTest() override
    {
        // The error code overload keeps a failed removal from throwing out of the destructor. The
        // body runs before the members are destroyed, so the variables are given back only after
        // the folder is gone.
        std::error_code ignored;
            fs::remove_all(m_Home, ignored);
    }

    // Static, because it runs in the initialiser list before any member of this class exists.
    static fs::path MakeHome()
    {
        // mkdtemp writes the unique ending into this buffer, so it must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/extras_home_XXXXXX";
        const char* made = mkdtemp(pattern);
        return made ? fs::path(made) : fs::path("/tmp/extras_home");
    }
    // Only names the folder and does not create it, so a test can start with the folder absent,
    // present or blocked.
    fs::path Documents() const { return m_Home / "Documents"; }
    fs::path Calls() const { return m_Home / "wallpaper_calls"; }
    // A stand-in "gsettings" on the path: it writes its arguments down and ends with the code given.
    void StandInWallpaperTool(int exitCode)
    {
        fs::create_directories(m_Home / "bin");
        const fs::path tool = m_Home / "bin" / "gsettings";
        // The script appends, so several calls in one test pile up in the same file. The temporary
        // stream closes at the end of the statement, which leaves the script complete before
        // anything can run it.
        std::ofstream(tool) << "#!/bin/sh\necho \"$@\" >> '" << Calls().string() << "'\nexit " << exitCode << "\n";
        // Without the execute permission the script could not be started as a command.
        fs::permissions(tool, fs::perms::owner_all);
    }

    // The window is kept between openings, so repeated calls within a test reach the same object
    // with its page and places intact.
    CExtraWindow& Extras()
    {
        CExtraWindow* window = CKeptWindow<CExtraWindow>::GetOrCreate();
        return *window;
    }
    // Gives null when the tag belongs to a widget that is not a button, so callers must pass the
    // tag of a real one.
    CButtonWidget* Button(CExtraWindow& extras, int tag) { return dynamic_cast<CButtonWidget*>(extras.GetChildByTag(tag, true)); }
    CBaseWidget* Page(CExtraWindow& extras, int tag) { return extras.GetChildByTag(tag, true); }
    // The find widgets of a page (stickers or collection) in layout order.
    std::vector<CBaseWidget*> Finds(CExtraWindow& extras, int page)
    {
        // Flattens two levels, the items of the page and the widgets inside each item, into one
        // list. An index therefore runs on across the items: with four widgets in each, index 6
        // would be the third widget of the second item.
        std::vector<CBaseWidget*> widgets;
        for (CBaseWidget* item : Page(extras, page)->GetChildByTag(CExtraWindow::TAG_ITEMS, false)->GetChildren())
            for (CBaseWidget* widget : item->GetChildren())
                widgets.push_back(widget);
        return widgets;
    }
    // The answer of the message box shown: its callback runs once it has closed.
    void Answer(int tag)
    {
        CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its next line.
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsShown());
        Click(*box, tag);
        // The click only starts the closing. These frames let it finish and the callback run, so a
        // caller can check the result right away.
        world.Frames(0.3f);
    }
    static std::wstring Text(const char* key) { return CWidgetServices::GetText(key); }
    // A tab in its locked (or selected) look: a button that takes disabled clicks does not read as disabled.
    static bool Locked(const CButtonWidget* tab) { return tab->GetState() == CButtonWidget::STATE_DISABLED; }
    // Gives an empty string when no box exists or the box is not on screen, so a box left over
    // from an earlier step is not mistaken for a current one.
    static std::wstring ShownText()
    {
        const CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
        return box && box->IsShown() ? TextOf(*box, CConfirmWindow::TAG_TEXT) : L"";
    }

    // Points at the first profile, which the constructor fetches after making the players; the
    // tests mark finds on it directly.
    CRunnerPlayer* profile = nullptr;

private:
    // Must stay declared before the variables below: members are initialised in declaration order,
    // and the values of those variables are built from this path.
    fs::path m_Home;
    ScopedEnv m_HomeEnv;
    ScopedEnv m_ConfigEnv;
    ScopedEnv m_PathEnv;
};
} // namespace

TEST_F(ExtraWindowTest, TheItemPagesStepWithTheCounterAndTheirButtons)
{
    ConsoleCapture console;
    CExtraWindow& extras = Extras();
    Open(extras);
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
    ASSERT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_WALLPAPERS);
    const int count = extras.GetItemCount(CExtraWindow::PAGE_WALLPAPERS);
    // Three items give a first, a middle and a last one, so both ends and a place with both
    // buttons enabled are reached.
    ASSERT_GE(count, 3);
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_COUNTER), L"1/" + std::to_wstring(count));
    EXPECT_TRUE(Button(extras, CExtraWindow::TAG_PREVIOUS)->IsDisabled());
    EXPECT_FALSE(Button(extras, CExtraWindow::TAG_NEXT)->IsDisabled());
    // The tab of the page shown reads as disabled, which is how the selected tab is recognised
    // throughout.
    EXPECT_TRUE(Button(extras, CExtraWindow::TAB_WALLPAPERS)->IsDisabled());
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_CAPTION), Text("extra_tab_wallpapers"));
    CBaseWidget* page = Page(extras, CExtraWindow::PAGE_WALLPAPERS);
    // Item tags count from 1 like the counter. With three items the loop makes two steps: "2/3"
    // with item 2 visible and item 1 hidden, then "3/3" with item 3 visible and item 2 hidden.
    for (int step = 2; step <= count; ++step)
    {
        Click(extras, CExtraWindow::TAG_NEXT);
        EXPECT_EQ(extras.GetItemIndex(CExtraWindow::PAGE_WALLPAPERS), step);
        EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_COUNTER), std::to_wstring(step) + L"/" + std::to_wstring(count));
        EXPECT_TRUE(page->GetChildByTag(step, true)->IsVisible()) << step;
        EXPECT_FALSE(page->GetChildByTag(step - 1, true)->IsVisible()) << step;
        EXPECT_FALSE(Button(extras, CExtraWindow::TAG_PREVIOUS)->IsDisabled());
    }
    EXPECT_TRUE(Button(extras, CExtraWindow::TAG_NEXT)->IsDisabled());
    // At the end a next does nothing; previous goes back.
    extras.ShowNextItem();
    // The method is called directly because the button is disabled by now, so this checks the
    // limit in the stepping itself and not just the button.
    EXPECT_EQ(extras.GetItemIndex(CExtraWindow::PAGE_WALLPAPERS), count);
    Click(extras, CExtraWindow::TAG_PREVIOUS);
    EXPECT_EQ(extras.GetItemIndex(CExtraWindow::PAGE_WALLPAPERS), count - 1);
    EXPECT_FALSE(Button(extras, CExtraWindow::TAG_NEXT)->IsDisabled());

    // Another page keeps its own place; the wallpapers' is kept for later.
    Click(extras, CExtraWindow::TAB_BIOGRAPHIES);
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_BIOGRAPHIES);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(Button(extras, CExtraWindow::TAB_WALLPAPERS)->IsDisabled());
    EXPECT_TRUE(Button(extras, CExtraWindow::TAB_BIOGRAPHIES)->IsDisabled());
    // Biographies take their caption from the item shown, unlike the wallpapers, whose caption is
    // the title of the tab.
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_CAPTION), Text("gv_bio_name_1"));
    Click(extras, CExtraWindow::TAG_NEXT);
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_CAPTION), Text("gv_bio_name_2"));
    // The comparison above would also hold if both lookups gave the same placeholder, so the text
    // is checked to be a real one.
    EXPECT_NE(Text("gv_bio_name_2"), L"default_text");
    Click(extras, CExtraWindow::TAB_WALLPAPERS);
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_COUNTER), std::to_wstring(count - 1) + L"/" + std::to_wstring(count));

    // Closed and opened again: the same page and place.
    Click(extras, CExtraWindow::TAG_CLOSE);
    world.Frames(0.3f);
    // Once closed, the window hangs under no parent, yet the object lives on and can be opened
    // again.
    EXPECT_EQ(extras.GetParent(), nullptr);
    Open(extras);
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_WALLPAPERS);
    EXPECT_EQ(extras.GetItemIndex(CExtraWindow::PAGE_WALLPAPERS), count - 1);
}

TEST_F(ExtraWindowTest, TheSoundtrackPageHidesTheStepsAndOnlyItsGroupIsHeard)
{
    CExtraWindow& extras = Extras();
    // Cleared before opening, so the list below holds just what opening the window sends.
    world.soundCalls.calls.clear();
    Open(extras);
    // The "gv" group takes over the player's music volume of 40 while music and sounds go silent.
    // The order of the calls is part of the check.
    EXPECT_EQ(VolumeCalls(), (std::vector<std::string>{"volume gv 0.40", "volume music 0.00", "volume sounds 0.00"}));
    Click(extras, CExtraWindow::TAB_SOUNDTRACK);
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_SOUNDTRACK);
    EXPECT_FALSE(Button(extras, CExtraWindow::TAG_PREVIOUS)->IsVisible());
    EXPECT_FALSE(Button(extras, CExtraWindow::TAG_NEXT)->IsVisible());
    EXPECT_FALSE(extras.GetChildByTag(CExtraWindow::TAG_COUNTER, true)->IsVisible());
    EXPECT_EQ(TextOf(extras, CExtraWindow::TAG_CAPTION), Text("extra_tab_soundtrack"));
    // Stepping does nothing here.
    extras.ShowNextItem();
    // There are no items to step through on this page, and a step must not move on to another page
    // either.
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_SOUNDTRACK);
    Click(extras, CExtraWindow::TAB_CONCEPTS);
    EXPECT_TRUE(Button(extras, CExtraWindow::TAG_PREVIOUS)->IsVisible());
    EXPECT_TRUE(extras.GetChildByTag(CExtraWindow::TAG_COUNTER, true)->IsVisible());
    world.soundCalls.calls.clear();
    Click(extras, CExtraWindow::TAG_CLOSE);
    world.Frames(0.3f);
    // Closing reverses it: "gv" goes silent, and the other two groups get the profile's own
    // volumes back, 0.40 and 0.70.
    EXPECT_EQ(VolumeCalls(), (std::vector<std::string>{"volume gv 0.00", "volume music 0.40", "volume sounds 0.70"}));
}

TEST_F(ExtraWindowTest, TheTracksPlayOneAtATimeAndStopWhenTheWindowCloses)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    Click(extras, CExtraWindow::TAB_SOUNDTRACK);
    std::vector<CButtonWidget*> tracks;
    // Each track entry carries the same tag as the button inside it, so the entry is picked by its
    // own tag and the button is then looked up below it.
    for (CBaseWidget* entry : Page(extras, CExtraWindow::PAGE_SOUNDTRACK)->GetChildren())
        if (entry->GetTag() == CExtraWindow::TAG_TRACK)
            tracks.push_back(dynamic_cast<CButtonWidget*>(entry->GetChildByTag(CExtraWindow::TAG_TRACK, true)));
    ASSERT_GE(tracks.size(), 2u);
    // Tells the play and stop looks apart by texture name. A button without a normal picture gives
    // "?", which matches neither prefix.
    const auto picture = [](CButtonWidget* button) {
        CImageWidget* image = button->GetPicture(CButtonWidget::STATE_NORMAL);
        return image ? image->GetTextureName() : std::string("?");
    };
    const std::string play = picture(tracks[0]);
    // A search backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with the prefix.
    EXPECT_EQ(play.rfind(CExtraWindow::PLAY_PICTURES, 0), 0u) << play;
    world.soundCalls.calls.clear();
    extras.ToggleTrack(tracks[0]);
    EXPECT_EQ(extras.GetPlayingTrack(), tracks[0]);
    EXPECT_EQ(picture(tracks[0]).rfind(CExtraWindow::STOP_PICTURES, 0), 0u);
    // Starting a second track while the first is playing must stop the first and give its button
    // the play picture back.
    tracks[1]->m_ClickHandler(tracks[1], ButtonEvent_Clicked);
    EXPECT_EQ(extras.GetPlayingTrack(), tracks[1]);
    EXPECT_EQ(picture(tracks[0]), play);
    tracks[1]->m_ClickHandler(tracks[1], ButtonEvent_Clicked);
    EXPECT_EQ(extras.GetPlayingTrack(), nullptr);
    // The exact list proves the order: the first track is stopped before the second starts, so two
    // are not heard together, and nothing is started or stopped twice.
    EXPECT_EQ(world.soundCalls.calls,
              (std::vector<std::string>{"play " + tracks[0]->GetName(), "stop " + tracks[0]->GetName(),
                                        "play " + tracks[1]->GetName(), "stop " + tracks[1]->GetName()}));
    // The track names are the shipped sounds of the group "gv".
    const std::string sounds = ReadAll(fs::path(TVZ_TEST_DATA_DIR) / "xml/sounds.xml");
    for (CButtonWidget* track : tracks)
        EXPECT_NE(sounds.find("name=\"" + track->GetName() + "\""), std::string::npos) << track->GetName();

    // A track is left playing on purpose, so that the close below has something to stop.
    extras.ToggleTrack(tracks[0]);
    world.soundCalls.calls.clear();
    Click(extras, CExtraWindow::TAG_CLOSE);
    world.Frames(0.3f);
    EXPECT_EQ(extras.GetPlayingTrack(), nullptr);
    EXPECT_EQ(picture(tracks[0]), play);
    // Closing also sends volume calls, so the stop is searched for and the list is not compared as
    // a whole.
    EXPECT_NE(std::find(world.soundCalls.calls.begin(), world.soundCalls.calls.end(), "stop " + tracks[0]->GetName()),
              world.soundCalls.calls.end());
    // Opened again, one click starts it.
    Open(extras);
    // If the close had left the track marked as playing, this click would stop it and a second one
    // would be needed.
    tracks[0]->m_ClickHandler(tracks[0], ButtonEvent_Clicked);
    EXPECT_EQ(extras.GetPlayingTrack(), tracks[0]);
}

TEST_F(ExtraWindowTest, FoundStickersAreLitByIdAndCollectionPiecesByCount)
{
    CExtraWindow& extras = Extras();
    // The widgets exist as soon as the window is created, so they can be collected and their names
    // used before it is opened.
    const std::vector<CBaseWidget*> stickers = Finds(extras, CExtraWindow::PAGE_STICKERS);
    const std::vector<CBaseWidget*> pieces = Finds(extras, CExtraWindow::PAGE_COLLECTION);
    ASSERT_GE(stickers.size(), 5u);
    ASSERT_GE(pieces.size(), 5u);
    // A sticker in the middle of a later sheet, and the last two collection pieces.
    profile->FoundSticker(stickers[6]->GetName());
    // The last two pieces are marked, yet the first two are expected to light up, which shows that
    // the number of finds counts here and not their names.
    profile->FoundCollectionItem(pieces[pieces.size() - 1]->GetName());
    profile->FoundCollectionItem(pieces[pieces.size() - 2]->GetName());
    Open(extras);
    // Index 6 alone is lit: a sticker is matched by its name, so its place on the sheet stays the
    // same however few were found.
    for (size_t i = 0; i < stickers.size(); ++i)
        EXPECT_EQ(stickers[i]->GetOwnColor().GetPackedColor(), i == 6 ? CExtraWindow::FOUND_COLOR : CExtraWindow::SILHOUETTE_COLOR) << i;
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->GetOwnColor().GetPackedColor(), i < 2 ? CExtraWindow::FOUND_COLOR : CExtraWindow::SILHOUETTE_COLOR) << i;
    // Builds the expected line by filling in both marks, the number found for %s and the
    // configured 15 for %v. Both pages use the same text, so only the found number differs.
    const auto progress = [&](int page, int found) {
        std::wstring text = Text("gv_stickers_title");
        text.replace(text.find(L"%s"), 2, std::to_wstring(found));
        text.replace(text.find(L"%v"), 2, L"15");
        EXPECT_EQ(TextOf(*Page(extras, page), CExtraWindow::TAG_PROGRESS), text) << page;
    };
    progress(CExtraWindow::PAGE_STICKERS, 1);
    progress(CExtraWindow::PAGE_COLLECTION, 2);
    // Both tabs open, without their lock signs.
    for (int tab : {CExtraWindow::TAB_STICKERS, CExtraWindow::TAB_COLLECTION})
    {
        EXPECT_FALSE(Locked(Button(extras, tab))) << tab;
        EXPECT_FALSE(Button(extras, tab)->GetChildByTag(CExtraWindow::TAG_LOCK, false)->IsVisible()) << tab;
    }
    Click(extras, CExtraWindow::TAB_STICKERS);
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_STICKERS);
    EXPECT_EQ(ShownMessage(), L"");
}

TEST_F(ExtraWindowTest, ATabWithNothingFoundIsLockedAndSaysWhyUntilSomethingIsFound)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    CButtonWidget* stickers = Button(extras, CExtraWindow::TAB_STICKERS);
    // The tab looks disabled but still takes clicks; that is what allows a locked tab to explain
    // itself.
    EXPECT_TRUE(stickers->IsDisabledClickable());
    EXPECT_TRUE(Locked(stickers));
    EXPECT_TRUE(Locked(Button(extras, CExtraWindow::TAB_COLLECTION)));
    // This pointer stays usable after the window is closed and opened again, since the kept window
    // holds on to its widgets.
    CBaseWidget* lock = stickers->GetChildByTag(CExtraWindow::TAG_LOCK, false);
    EXPECT_TRUE(lock->IsVisible());
    EXPECT_TRUE(Button(extras, CExtraWindow::TAB_COLLECTION)->GetChildByTag(CExtraWindow::TAG_LOCK, false)->IsVisible());
    const std::pair<int, const char*> locked[] = {{CExtraWindow::TAB_STICKERS, "dialog_blocked_stickers_title"},
                                                  {CExtraWindow::TAB_COLLECTION, "dialog_blocked_collection_title"}};
    for (const auto& [tab, title] : locked)
    {
        // The event a click on a disabled-looking tab produces is sent straight to the handler,
        // with no mouse position involved.
        Button(extras, tab)->m_ClickHandler(Button(extras, tab), ButtonEvent_ClickedDisabled);
        world.Frames(0.3f);
        EXPECT_EQ(ShownMessage(), Text(title)) << tab;
        EXPECT_EQ(CKeptWindow<CConfirmWindow>::Get()->GetParent(), &extras);
        EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_WALLPAPERS);
        // The notice has to be gone before the next tab is tried, otherwise the same box would
        // still be showing.
        Answer(CConfirmWindow::TAG_SINGLE);
    }
    // The tab of the page shown does nothing on a click.
    world.soundCalls.calls.clear();
    Click(extras, CExtraWindow::TAB_WALLPAPERS);
    EXPECT_EQ(ShownMessage(), L"");

    Click(extras, CExtraWindow::TAG_CLOSE);
    world.Frames(0.3f);
    // The find is made while the window is closed, so the opening that follows has to bring the
    // locks up to date.
    profile->FoundSticker(Finds(extras, CExtraWindow::PAGE_STICKERS)[0]->GetName());
    Open(extras);
    EXPECT_FALSE(Locked(stickers));
    EXPECT_FALSE(lock->IsVisible());
    EXPECT_TRUE(Locked(Button(extras, CExtraWindow::TAB_COLLECTION)));
    // Its own page shown, a click on it while selected shows no notice.
    Click(extras, CExtraWindow::TAB_STICKERS);
    // The selected tab sends the same event as a locked one, so the handler must tell the two
    // cases apart and stay quiet here.
    stickers->m_ClickHandler(stickers, ButtonEvent_ClickedDisabled);
    EXPECT_EQ(ShownMessage(), L"");
    EXPECT_EQ(extras.GetCurrentPage(), CExtraWindow::PAGE_STICKERS);
}

TEST_F(ExtraWindowTest, OnlyTheSelectedTabWearsTheGoldFrameNotALockedOne)
{
    CExtraWindow& extras = Extras();
    // Whether the frame drawn along the top edge of each tab is gold (left of the padlock).
    const auto goldFramed = [&](std::initializer_list<int> tabs) {
        // The host is drawn afresh on each call, so the pixels show the state at that moment.
        PixelImage image;
        EXPECT_TRUE(GameWorld::DrawWidgets(*host, image));
        std::vector<bool> gold;
        for (int tag : tabs)
        {
            const CBaseWidget::Corners& c = Button(extras, tag)->GetCorners();
            // Takes the middle of two corners and moves 30 to the left. With corners at -100 and
            // 100 this gives -30, which the shift of 512 below turns into pixel column 482.
            const float x = (c[0].x + c[1].x) / 2.0f - 30.0f;
            // Takes the smaller of the two heights, whichever corner holds it, and goes 2.5
            // inwards to land on the frame line. A top at -200 gives -197.5, cut to -197, and so
            // pixel row 187.
            const float y = std::min(c[0].y, c[2].y) + 2.5f;
            const RGB pixel = image.At(512 + static_cast<int>(x), 384 + static_cast<int>(y));
            // Gold means strong red and green with little blue. A white or light grey pixel fails
            // on the blue limit, a dark one on red and green.
            gold.push_back(pixel.r > 170 && pixel.g > 130 && pixel.b < 100);
        }
        return gold;
    };
    const std::initializer_list<int> tabs = {CExtraWindow::TAB_WALLPAPERS, CExtraWindow::TAB_STICKERS, CExtraWindow::TAB_COLLECTION};
    Open(extras);
    // The picture check proves nothing about locked tabs unless this one really is locked, so the
    // test ends here if it is not.
    ASSERT_TRUE(Locked(Button(extras, CExtraWindow::TAB_STICKERS)));
    EXPECT_EQ(goldFramed(tabs), (std::vector<bool>{true, false, false})) << "the wallpapers shown, stickers and collection locked";

    Click(extras, CExtraWindow::TAG_CLOSE);
    world.Frames(0.3f);
    profile->FoundSticker(Finds(extras, CExtraWindow::PAGE_STICKERS)[0]->GetName());
    // The find's notice, modal, is closed first.
    if (CStickerWindow* notice = CKeptWindow<CStickerWindow>::Get(); notice && notice->IsShown())
    {
        Click(*notice, CStickerWindow::TAG_CLOSE);
        world.Frames(0.3f);
    }
    Open(extras);
    // Separates open from selected: the sticker tab is no longer locked, but the frame must stay
    // with the wallpapers.
    EXPECT_EQ(goldFramed(tabs), (std::vector<bool>{true, false, false})) << "stickers open, not selected";
    Click(extras, CExtraWindow::TAB_STICKERS);
    EXPECT_EQ(goldFramed(tabs), (std::vector<bool>{false, true, false})) << "stickers shown, collection still locked";
}

TEST_F(ExtraWindowTest, AWallpaperIsAskedForCopiedToTheDocumentsAndSetOnTheDesktop)
{
    StandInWallpaperTool(0);
    CExtraWindow& extras = Extras();
    Open(extras);
    Click(extras, CExtraWindow::TAG_NEXT);
    const CBaseWidget* shown = Page(extras, CExtraWindow::PAGE_WALLPAPERS)->GetChildByTag(2, true);
    // The item's name lists the file of each variant, parted by '|'. Position 1 is the second,
    // matching the button clicked below.
    const std::string second = TVZ::SplitString(shown->GetName(), '|').at(1);
    // The click is aimed at the page and not the window, so the button is looked up within this
    // page.
    Click(*Page(extras, CExtraWindow::PAGE_WALLPAPERS), CExtraWindow::TAG_WALLPAPER_SECOND);
    world.Frames(0.3f);
    EXPECT_EQ(ShownMessage(), Text("dialog_gv_wallpaper_title"));
    // At this point the question is only being asked; nothing may reach the disk before the yes.
    EXPECT_FALSE(fs::exists(Documents() / second));
    Answer(CConfirmWindow::TAG_YES);
    const fs::path copy = Documents() / second;
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadAll(copy), ReadAll(fs::path(TVZ_TEST_DATA_DIR) / CExtraWindow::WALLPAPERS / second));
    const std::string calls = ReadAll(Calls());
    // Searched for as a part of the log, so further calls of the tool would not matter. The
    // address must name the copy, not the file in the data folder.
    EXPECT_NE(calls.find("set org.gnome.desktop.background picture-uri file://" + copy.string()), std::string::npos) << calls;
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_wallpaper_set_title"));
    std::wstring text = Text("gv_dialog_ca_wallpaper_set_description");
    text.replace(text.find(L"%s"), 2, TVZ::Utf8ToWide(second));
    EXPECT_EQ(ShownText(), text);
    Answer(CConfirmWindow::TAG_SINGLE);

    // No: nothing copied.
    fs::remove(copy);
    Click(*Page(extras, CExtraWindow::PAGE_WALLPAPERS), CExtraWindow::TAG_WALLPAPER_FIRST);
    world.Frames(0.3f);
    Answer(CConfirmWindow::TAG_NO);
    EXPECT_TRUE(fs::is_empty(Documents()) || !fs::exists(Documents()));
}

TEST_F(ExtraWindowTest, AFailingWallpaperToolOrAMissingOneShowsNoSuccess)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    // 1 stands for a tool that runs and reports failure, -1 for no tool to be found.
    for (int exitCode : {1, -1})
    {
        if (exitCode >= 0)
            StandInWallpaperTool(exitCode);
        ScopedEnv path("PATH", exitCode >= 0 ? (Documents().parent_path() / "bin").string() : "/nonexistent");
        ConsoleCapture console;
        EXPECT_FALSE(extras.SetWallpaper(0));
        EXPECT_EQ(ShownMessage(), L"");
        bool said = false;
        for (const std::string& line : console.Lines())
            said = said || line.find("Can't set wallpaper!") != std::string::npos;
        EXPECT_TRUE(said) << exitCode;
    }
    // A variant the item does not list.
    ConsoleCapture console;
    // Variants count from 0, so 2 asks for a third one.
    EXPECT_FALSE(extras.SetWallpaper(2));
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(ExtraWindowTest, TheSuccessTextsFollowTheAppstoreSettingAndReplaceOnlyTheFirstMark)
{
    StandInWallpaperTool(0);
    // Set before the window is created and opened. It selects the texts whose keys end in
    // "_pictures" and "_music" in place of the plain ones.
    world.Config().SetBool("appstore", true);
    CExtraWindow& extras = Extras();
    Open(extras);
    // Called directly, which skips the question and goes straight to the copying and the success
    // notice.
    ASSERT_TRUE(extras.SetWallpaper(0));
    const std::string first = TVZ::SplitString(Page(extras, CExtraWindow::PAGE_WALLPAPERS)->GetChildByTag(1, true)->GetName(), '|')[0];
    std::wstring text = Text("gv_dialog_ca_wallpaper_set_description_pictures");
    // Replaces one mark only; any further %s in the text is expected to appear to the player as it
    // stands.
    text.replace(text.find(L"%s"), 2, TVZ::Utf8ToWide(first));
    EXPECT_EQ(ShownText(), text);
    EXPECT_TRUE(fs::exists(Documents() / first));
    Answer(CConfirmWindow::TAG_SINGLE);

    Click(extras, CExtraWindow::TAB_CONCEPTS);
    ASSERT_TRUE(extras.CopyConcept());
    const std::string conceptName = Page(extras, CExtraWindow::PAGE_CONCEPTS)->GetChildByTag(1, true)->GetName();
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_save_title"));
    text = Text("gv_dialog_ca_save_description_pictures");
    text.replace(text.find(L"%s"), 2, TVZ::Utf8ToWide(conceptName));
    EXPECT_EQ(ShownText(), text);
    EXPECT_TRUE(fs::exists(Documents() / conceptName));
    Answer(CConfirmWindow::TAG_SINGLE);

    Click(extras, CExtraWindow::TAB_SOUNDTRACK);
    // The result is the number of tracks that failed to copy, so 0 means that all of them arrived.
    EXPECT_EQ(extras.CopySoundtrack(), 0);
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_sounds_title"));
    EXPECT_EQ(ShownText(), Text("gv_dialog_ca_sounds_description_music"));
}

TEST_F(ExtraWindowTest, TheConceptAndSoundtrackCopiesLandInTheDocumentsFolder)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    Click(extras, CExtraWindow::TAB_CONCEPTS);
    Click(extras, CExtraWindow::TAG_NEXT);
    // The concept and soundtrack pages use the same tag for their copy buttons, so the page has to
    // be named to reach the right one.
    Click(*Page(extras, CExtraWindow::PAGE_CONCEPTS), CExtraWindow::TAG_COPY);
    world.Frames(0.3f);
    const std::string conceptName = Page(extras, CExtraWindow::PAGE_CONCEPTS)->GetChildByTag(2, true)->GetName();
    EXPECT_EQ(ReadAll(Documents() / conceptName), ReadAll(fs::path(TVZ_TEST_DATA_DIR) / CExtraWindow::CONCEPTS / conceptName));
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_save_title"));
    Answer(CConfirmWindow::TAG_SINGLE);

    Click(extras, CExtraWindow::TAB_SOUNDTRACK);
    Click(*Page(extras, CExtraWindow::PAGE_SOUNDTRACK), CExtraWindow::TAG_COPY);
    world.Frames(0.3f);
    // Here the page itself carries the list of files in its name, parted by '|', and not the
    // single entries.
    const std::vector<std::string> tracks = TVZ::SplitString(Page(extras, CExtraWindow::PAGE_SOUNDTRACK)->GetName(), '|');
    ASSERT_FALSE(tracks.empty());
    for (const std::string& track : tracks)
        EXPECT_EQ(ReadAll(Documents() / track), ReadAll(fs::path(TVZ_TEST_DATA_DIR) / CExtraWindow::TRACKS / track)) << track;
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_sounds_title"));
    EXPECT_EQ(ShownText(), Text("gv_dialog_ca_sounds_description"));
}

TEST_F(ExtraWindowTest, AFailedSoundtrackCopySaysSoAndAFailedConceptShowsNothing)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    const std::vector<std::string> tracks = TVZ::SplitString(Page(extras, CExtraWindow::PAGE_SOUNDTRACK)->GetName(), '|');
    ASSERT_GE(tracks.size(), 2u);
    Click(extras, CExtraWindow::TAB_SOUNDTRACK);
    // A documents folder that cannot be written (a file stands in its place): every copy fails,
    // and nothing is written elsewhere.
    std::ofstream(Documents()) << "not a folder";
    {
        ConsoleCapture console;
        // Every track is tried even after the first failure, so the result equals the full number
        // of tracks.
        EXPECT_EQ(extras.CopySoundtrack(), static_cast<int>(tracks.size()));
        EXPECT_TRUE(console.HasErrors());
    }
    EXPECT_EQ(ShownMessage(), Text("gv_dialog_ca_sounds_failed_title"));
    EXPECT_EQ(ShownText(), Text("gv_dialog_ca_sounds_failed_description"));
    EXPECT_NE(Text("gv_dialog_ca_sounds_failed_description"), L"default_text");
    Answer(CConfirmWindow::TAG_SINGLE);
    // The file in the folder's place must come through untouched, neither replaced nor written
    // into.
    EXPECT_EQ(ReadAll(Documents()), "not a folder");
    for (const std::string& track : tracks)
        EXPECT_FALSE(fs::exists(Documents().parent_path() / track)) << track;

    // A concept that names a file the data folder does not have.
    fs::remove(Documents());
    Click(extras, CExtraWindow::TAB_CONCEPTS);
    Page(extras, CExtraWindow::PAGE_CONCEPTS)->GetChildByTag(1, true)->SetName("stonewake_concept_missing.jpg");
    ConsoleCapture console;
    EXPECT_FALSE(extras.CopyConcept());
    bool said = false;
    for (const std::string& line : console.Lines())
        said = said || line.find("Can't copy concept!") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(ShownMessage(), L"");
}

TEST_F(ExtraWindowTest, ACopyKeepsAnotherFileOfItsNameAndStaysInTheDocumentsFolder)
{
    fs::create_directories(Documents());
    const std::string conceptName = "stonewake_concept_house.jpg";
    const std::string source = std::string(CExtraWindow::CONCEPTS) + conceptName;
    std::ofstream(Documents() / conceptName) << "the user's own picture";
    // The name is taken by a file with other content, so "-2" is put before the extension. The
    // call only chooses a destination and writes nothing itself.
    const std::wstring other = CExtraWindow::DocumentsDestination(source, conceptName);
    EXPECT_EQ(fs::path(TVZ::WideToUtf8(other)), Documents() / "stonewake_concept_house-2.jpg");
    // The same file again: its name is used again.
    fs::copy_file(fs::path(TVZ_TEST_DATA_DIR) / source, Documents() / "stonewake_concept_house-2.jpg");
    // The "-2" file now holds the same bytes as the source, so its name is given again and no
    // third file is started.
    EXPECT_EQ(CExtraWindow::DocumentsDestination(source, conceptName), other);
    EXPECT_EQ(ReadAll(Documents() / conceptName), "the user's own picture");
    // Each of these is refused with an empty result and a console error: names that climb out of
    // the folder, absolute paths, subfolders, and names that are no file name at all.
    for (const char* name : {"../outside.jpg", "/tmp/outside.jpg", "sub/inner.jpg", "..", ""})
    {
        ConsoleCapture console;
        EXPECT_EQ(CExtraWindow::DocumentsDestination(source, name), L"") << name;
        EXPECT_TRUE(console.HasErrors()) << name;
    }
}

TEST_F(ExtraWindowTest, TheGuideButtonOpensTheGuideInPlaceOfTheExtras)
{
    CExtraWindow& extras = Extras();
    Open(extras);
    Click(extras, CExtraWindow::TAG_GUIDE);
    world.Frames(0.1f);
    CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
    EXPECT_TRUE(guide->IsShown());
    // The guide remembers which window it was opened from, which is how closing it can bring the
    // extras back.
    EXPECT_EQ(guide->GetReturnWindow(), &extras);
    EXPECT_FALSE(extras.IsVisible());
    Click(*guide, CStrategyGuideWindow::TAG_CLOSE);
    world.Frames(0.1f);
    EXPECT_TRUE(extras.IsVisible());
    // The extras were only hidden behind the guide and not closed, so they return without being
    // opened again.
    EXPECT_TRUE(extras.IsShown());
    EXPECT_EQ(guide->GetParent(), nullptr);
}

// The notices of finds during play, as a profile asks for them: the sticker and collection
// notices and the message of a cat, each on top of everything, with its texts and sound.
#include "MenuWindows.h"

#include "frontend/windows/CollectionWindow.h"
#include "frontend/windows/StickerWindow.h"
#include "core/StringsManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <string>

namespace
{
using TVZ::tarvel::ui::CBaseWidget;

// Plays finds through the current player and inspects what opens on the root. The fixture fixes
// the totals 12 and 7 for the progress texts. A find is reported to the player, the world runs for
// some frames, and the test then fetches the window from its CKeptWindow holder and reads its
// texts by tag. Stickers and collection pieces each have a notice window of their own, while a cat
// uses the confirm window. The progress text is also tested alone, by swapping the string table
// that the widgets read from.
class FindNoticeWindowsTest : public MenuWindows
{
protected:
    FindNoticeWindowsTest()
    {
        MakePlayers(2, {L"Alda"});
        world.Config().SetInt("gv_stickers_count", 12);
        world.Config().SetInt("gv_collection_count", 7);
    }
    static CBaseWidget* Root() { return CGameServices::GetScenes().GetRoot(); }
    // Shown on the root, in front, on the notices' layer.
    static void ExpectOnTop(CGameWindow* window)
    {
        // ASSERT needs a function that returns void, and on a failure it leaves only this helper:
        // the calling test goes on.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetParent(), Root());
        EXPECT_EQ(Root()->GetChildren().back(), window);
        EXPECT_EQ(window->GetLayer(), CGameWindow::NOTICE_LAYER);
        EXPECT_TRUE(window->IsShown());
    }
};
} // namespace

TEST_F(FindNoticeWindowsTest, AFoundStickerShowsItsPictureAndHowManyAreFound)
{
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    ConsoleCapture console;
    player.FoundSticker("gv_sticker_3");
    world.Frames(0.3f);
    // Get does not make a window, so a null here would mean that the find opened none.
    CStickerWindow* notice = CKeptWindow<CStickerWindow>::Get();
    ExpectOnTop(notice);
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
    EXPECT_EQ(TextOf(*notice, CFindNoticeWindow::TAG_PROGRESS), L"Found so far: 1 of 12");
    auto* picture = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(notice->GetChildByTag(CFindNoticeWindow::TAG_PICTURE, true));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTextureName(), "images/gv/stickers/gv_sticker_3.png");
    EXPECT_GE(Played("game_build_complete"), 1);

    Click(*notice, CFindNoticeWindow::TAG_CLOSE);
    world.Frames(0.3f);
    // Closing takes the notice off the root but does not destroy it, so this pointer and the
    // picture's stay usable for the next find below.
    EXPECT_EQ(notice->GetParent(), nullptr);

    // a repeat shows nothing; the next find refills the same notice
    player.FoundSticker("gv_sticker_3");
    EXPECT_FALSE(notice->IsShown());
    player.FoundSticker("odd id/7");
    world.Frames(0.3f);
    // The same object again: the second sticker changes the texts and picture of the kept window,
    // and no second notice is built.
    EXPECT_EQ(CKeptWindow<CStickerWindow>::Get(), notice);
    ExpectOnTop(notice);
    EXPECT_EQ(TextOf(*notice, CFindNoticeWindow::TAG_PROGRESS), L"Found so far: 2 of 12");
    EXPECT_EQ(picture->GetTextureName(), "images/gv/stickers/odd id/7.png"); // the id goes in unchanged
    EXPECT_TRUE(player.IsStickerFound("odd id/7"));
}

TEST_F(FindNoticeWindowsTest, AFoundCollectionPieceShowsHowManyOfTheCollectionAreFound)
{
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    player.FoundCollectionItem("gv_collection_1");
    // Both pieces are reported before any frame runs, so the second find meets a notice that is
    // already on its way. One notice must remain, and it must carry the later count, 2 of 7.
    player.FoundCollectionItem("gv_collection_2");
    world.Frames(0.3f);
    CCollectionWindow* notice = CKeptWindow<CCollectionWindow>::Get();
    ExpectOnTop(notice);
    EXPECT_EQ(TextOf(*notice, CFindNoticeWindow::TAG_PROGRESS), L"Found so far: 2 of 7");
    // Guards against the notice being added to the root a second time by the second find.
    EXPECT_EQ(std::count(Root()->GetChildren().begin(), Root()->GetChildren().end(), notice), 1);
    EXPECT_EQ(CKeptWindow<CStickerWindow>::Get(), nullptr);
}

TEST_F(FindNoticeWindowsTest, TheProgressTextReplacesOnlyTheFirstMarksOfEachKind)
{
    struct SCase
    {
        const char* text;
        const wchar_t* shown;
    };
    // With 4 found of 9, the first %s becomes 4 and the first %v becomes 9; later marks stay as
    // typed. So "%s and %s of %v" gives "4 and %s of 9".
    const SCase cases[] = {
        {"%s found", L"4 found"},
        {"%s and %s of %v", L"4 and %s of 9"},
        {"%v/%v", L"9/%v"},
    };
    auto* notice = CKeptWindow<CCollectionWindow>::GetOrCreate();
    for (const SCase& c : cases)
    {
        pugi::xml_document texts;
        // A string table with a single key is built in memory, so that each case can bring its own
        // text for the progress line.
        pugi::xml_node file = texts.append_child("strings_file");
        file.append_child("languages").append_child("language").append_attribute("name") = "en";
        pugi::xml_node entry = file.append_child("strings").append_child("s");
        entry.append_attribute("key") = CFindNoticeWindow::PROGRESS_KEY;
        entry.append_attribute("en") = c.text;
        TVZ::CStringsManager strings;
        strings.LoadStringsXml(texts);
        strings.SetLanguage("en");
        // The widgets share one string table. It must be put back before this pass ends, because
        // the local table is destroyed with the loop body and the services would keep a pointer to
        // it.
        TVZ::CStringsManager* shipped = TVZ::tarvel::ui::CWidgetServices::GetStrings();
        TVZ::tarvel::ui::CWidgetServices::SetStrings(&strings);
        notice->SetProgress(4, 9);
        TVZ::tarvel::ui::CWidgetServices::SetStrings(shipped);
        EXPECT_EQ(TextOf(*notice, CFindNoticeWindow::TAG_PROGRESS), c.shown) << c.text;
    }
}

TEST_F(FindNoticeWindowsTest, ACatFoundShowsTheMessageWithTheCountAndTheNeed)
{
    world.SetLargerEdition(true);
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    player.FoundCat("tabby");
    world.Frames(0.3f);
    // A cat has no notice class of its own here: the message is the kept confirm window, so its
    // texts and button go by that window's tags.
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get();
    ExpectOnTop(box);
    EXPECT_EQ(box->GetMode(), CConfirmWindow::MODE_ONE_ANSWER);
    EXPECT_EQ(ShownMessage(), L"A cat!");
    EXPECT_EQ(TextOf(*box, CConfirmWindow::TAG_TEXT), L"You found a hidden cat. Cats found: 1 of 5.");
    Click(*box, CConfirmWindow::TAG_SINGLE);
    world.Frames(0.3f);
    EXPECT_EQ(box->GetParent(), nullptr);
}

// The collectibles: the level numbers of the shipped layout's pictures, paging with its buttons
// and counter, and only the page on screen holding its pictures in the resource cache.
#include "MenuWindows.h"

#include "core/ResourceManager.h"
#include "frontend/windows/CollectiblesWindow.h"
#include "level/CollectiblesDisplay.h"
#include "ui/ImageWidget.h"

#include <string>
#include <vector>

namespace
{
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CImageWidget;

// Checks a paged window of pictures in three respects: how labels are numbered, how paging moves
// the loaded pictures, and how another part of the game opens the window. The window comes from
// its kept instance, is shown through the base fixture and is worked by clicks on tagged buttons.
// Pages count from 1, while the pictures within a page count from 0. A picture's name holds the
// path of its image, so a test can ask the resource cache about pictures whose textures are not
// loaded.
class CollectiblesWindowTest : public MenuWindows
{
protected:
    // The pictures of a page, in child order.
    static std::vector<CImageWidget*> Pictures(const CCollectiblesWindow& window, int page)
    {
        std::vector<CImageWidget*> pictures;
        // A page that does not exist gives an empty list, so tests check sizes before they index
        // into it.
        if (CBaseWidget* shown = window.GetPageWidget(page))
            for (CBaseWidget* child : shown->GetChildren())
                if (auto* picture = dynamic_cast<CImageWidget*>(child))
                    pictures.push_back(picture);
        return pictures;
    }
    static std::wstring Label(const CImageWidget& picture)
    {
        return TextOf(picture, CCollectiblesWindow::TAG_LABEL);
    }
    static bool Cached(const std::string& path)
    {
        // This looks the path up without loading it, as pages not on screen are expected to answer
        // false.
        return TVZ::CResourceManager::GetDefault()->FindResource(path) != nullptr;
    }
    static bool Disabled(const CCollectiblesWindow& window, int tag)
    {
        // The tag must exist in the layout, since the result is followed without a check.
        return window.GetChildByTag(tag, true)->IsDisabled();
    }
};
} // namespace

TEST_F(CollectiblesWindowTest, SixtyPicturesAreNumberedThroughTheMainChapterThenTheBonusChapter)
{
    // The window is built but not opened: numbering is done while the layout is built and does not
    // wait for a page to be shown.
    auto* window = CKeptWindow<CCollectiblesWindow>::GetOrCreate();
    ASSERT_EQ(window->GetPageCount(), 4);
    std::vector<std::wstring> labels;
    for (int page = 1; page <= 4; ++page)
        for (CImageWidget* picture : Pictures(*window, page))
            labels.push_back(Label(*picture));
    ASSERT_EQ(labels.size(), 60u);
    for (int n = 1; n <= 45; ++n)
        EXPECT_EQ(labels[n - 1], L"Level " + std::to_wstring(n));
    // The main chapter fills indexes 0 to 44, so Bonus 1 is at index 45. The count starts again at
    // 1 for the bonus chapter.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(labels[44 + n], L"Bonus " + std::to_wstring(n));
    // each picture is named by its level's picture
    EXPECT_EQ(Pictures(*window, 1)[0]->GetName(), "images/gv/collectibles/rk/1.png");
    EXPECT_EQ(Pictures(*window, 4)[14]->GetName(), "images/gv/collectibles/gv/15.png");
}

TEST_F(CollectiblesWindowTest, PagingLoadsOnlyThePageOnScreen)
{
    auto* window = CKeptWindow<CCollectiblesWindow>::GetOrCreate();
    Open(*window);
    EXPECT_EQ(window->GetPage(), 1);
    EXPECT_EQ(TextOf(*window, CCollectiblesWindow::TAG_COUNTER), L"1/4");
    EXPECT_TRUE(Disabled(*window, CCollectiblesWindow::TAG_PREVIOUS));
    EXPECT_FALSE(Disabled(*window, CCollectiblesWindow::TAG_NEXT));
    for (CImageWidget* picture : Pictures(*window, 1))
    {
        // Showing a page gives each picture the texture that its name points to, and this is what
        // brings it into the cache.
        EXPECT_EQ(picture->GetTextureName(), picture->GetName());
        EXPECT_TRUE(Cached(picture->GetName())) << picture->GetName();
    }

    // Three clicks lead from page 1 to page 4 and pass through pages 2 and 3, which must be let go
    // again on the way.
    for (int click = 0; click < 3; ++click)
        Click(*window, CCollectiblesWindow::TAG_NEXT);
    EXPECT_EQ(window->GetPage(), 4);
    EXPECT_EQ(TextOf(*window, CCollectiblesWindow::TAG_COUNTER), L"4/4");
    EXPECT_TRUE(Disabled(*window, CCollectiblesWindow::TAG_NEXT));
    EXPECT_FALSE(Disabled(*window, CCollectiblesWindow::TAG_PREVIOUS));
    // Visibility and cache go together: leaving a page both hides it and frees its pictures, so
    // memory holds one page's pictures and not all 60.
    for (int page = 1; page <= 4; ++page)
    {
        EXPECT_EQ(window->GetPageWidget(page)->IsVisible(), page == 4) << page;
        for (CImageWidget* picture : Pictures(*window, page))
            EXPECT_EQ(Cached(picture->GetName()), page == 4) << picture->GetName();
    }
    // a click beyond the last page changes nothing
    window->ShowNextPage(nullptr);
    // The method is called directly, past the disabled button, so the limit is shown to be kept by
    // the window itself and not just by its button.
    EXPECT_EQ(window->GetPage(), 4);

    Click(*window, CCollectiblesWindow::TAG_PREVIOUS);
    EXPECT_EQ(TextOf(*window, CCollectiblesWindow::TAG_COUNTER), L"3/4");
    EXPECT_FALSE(Disabled(*window, CCollectiblesWindow::TAG_NEXT));
    // Going back loads page 3 again and frees page 4, so the release works in both directions.
    EXPECT_TRUE(Cached(Pictures(*window, 3)[0]->GetName()));
    EXPECT_FALSE(Cached(Pictures(*window, 4)[0]->GetName()));

    // closing only detaches it; the page stays for the next opening
    Click(*window, CCollectiblesWindow::TAG_CLOSE);
    // The window is detached once its hide has run, hence the frames before the parent is checked.
    world.Frames(0.3f);
    EXPECT_EQ(window->GetParent(), nullptr);
    Open(*window);
    EXPECT_EQ(TextOf(*window, CCollectiblesWindow::TAG_COUNTER), L"3/4");
}

TEST_F(CollectiblesWindowTest, APictureWithoutALabelKeepsNoNumberAndTheCountGoesOn)
{
    world.UseOwnLevels();
    // The middle picture of page 1 has no text child and the first label has two marks, which the
    // shipped pictures are not relied on to cover. Page 2 starts hidden and continues the count.
    world.WriteData(CCollectiblesWindow::LAYOUT, R"(<collectibles>
  <object type="button" tag="108" texture="images/windows/button"/>
  <object type="container" tag="305">
    <object type="container" tag="0">
      <object type="container" tag="1">
        <object type="image" name="images/hud/trophies/trophy_4.png"><object type="text" tag="1" font="sans_20" text="No. %s, %s"/></object>
        <object type="image" name="images/hud/trophies/trophy_5.png"/>
        <object type="image" name="images/hud/trophies/trophy_6.png"><object type="text" tag="1" font="sans_20" text="No. %s"/></object>
      </object>
      <object type="container" tag="2" hide="true">
        <object type="image" name="images/hud/trophies/trophy_7.png"><object type="text" tag="1" font="sans_20" text="%s"/></object>
      </object>
    </object>
  </object>
  <object type="button" tag="110" texture="images/windows/button"/>
  <object type="button" tag="111" texture="images/windows/button"/>
  <object type="text" tag="400" font="sans_20" text=""/>
  <object type="text" tag="401" font="sans_20" text=""/>
</collectibles>)");
    auto* window = CKeptWindow<CCollectiblesWindow>::GetOrCreate();
    ASSERT_EQ(window->GetPageCount(), 2);
    const std::vector<CImageWidget*> first = Pictures(*window, 1);
    // The picture without a label still belongs to the page, but it uses up no number: the labels
    // read 1, then 2 on the third picture, then 3 on the next page.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Label(*first[0]), L"No. 1, %s"); // only the first "%s"
    EXPECT_EQ(Label(*first[2]), L"No. 2");
    EXPECT_EQ(Label(*Pictures(*window, 2)[0]), L"3");
    EXPECT_EQ(TextOf(*window, CCollectiblesWindow::TAG_COUNTER), L"1/2");
}

TEST_F(CollectiblesWindowTest, TheGuideOpensTheKeptWindowOverItself)
{
    // The window is reached through the interface, as callers outside the front end do, without
    // knowing its class.
    ICollectiblesDisplay* display = CGameServices::GetCollectibles();
    ASSERT_NE(display, nullptr); // the front end's registration links it
    display->ShowCollectibles(host);
    CCollectiblesWindow* window = CKeptWindow<CCollectiblesWindow>::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), host);
    world.Frames(0.3f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->IsPersistent());
    display->ShowCollectibles(host);
    // Asking again while the window is up must neither build a second one nor attach the same one
    // twice, so it appears once among the host's children.
    EXPECT_EQ(CKeptWindow<CCollectiblesWindow>::Get(), window);
    EXPECT_EQ(std::count(host->GetChildren().begin(), host->GetChildren().end(), window), 1);
}

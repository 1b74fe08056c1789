/*
 * Loads the gallery window from the built data folder in English and in German, checks that
 * nothing is printed to the console, inspects the widgets and draws one frame into a recording
 * device. SetUp connects files, cache, render, fonts, atlases and strings, then publishes them
 * through the widget services, where the widgets find them. TearDown goes the opposite way:
 * windows first, then the services, then the default cache.
 */
#include "ConsoleCapture.h"
#include "ListEnds.h"
#include "RecordingRenderDevice.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/StringsManager.h"
#include "core/TextureResource.h"
#include "render/AtlasManager.h"
#include "render/FontManager.h"
#include "render/Render.h"
#include "render/TextureManager.h"
#include "ui/AreaWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "ui/WindowWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

// The gallery layout of the built data folder, with the fonts, atlases and texts of the game.
class GalleryLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The file system comes first, because fonts, atlases and strings are read through it or
        // through the cache that uses it.
        m_Files.SetDataFolder(Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        m_Cache.SetFileSystem(&m_Files);
        m_Previous = CResourceManager::GetDefault();
        CResourceManager::SetDefault(&m_Cache);
        // TearDown leaves the loader set, so the texture manager has to outlive the fixture; the
        // static is made once and stays until the process ends.
        static CTextureManager* textures = new CTextureManager();
        CTextureResource::SetLoader(textures);
        auto device = std::make_unique<RecordingRenderDevice>();
        m_Record = device.get();
        m_Render.Init(std::move(device));

        m_Fonts.LoadFonts("xml/fonts.xml", m_Cache);
        m_Atlases.LoadAtlases("atlases", m_Files, m_Cache);
        m_Strings.SetResourceManager(&m_Cache);
        m_Strings.SetFileSystem(&m_Files);
        m_Strings.Load("xml/strings.xml");

        // The services are given pointers to members of this fixture, and the sound player
        // captures it, so TearDown has to reset them before the members are destroyed.
        CWidgetServices::SetResources(&m_Cache);
        CWidgetServices::SetRender(&m_Render);
        CWidgetServices::SetAtlases(&m_Atlases);
        CWidgetServices::SetFonts(&m_Fonts);
        CWidgetServices::SetStrings(&m_Strings);
        CWidgetServices::SetSoundPlayer([this](const std::string& name) { m_Sounds.push_back(name); });
    }

    void TearDown() override
    {
        for (CWindowWidget* window : m_Windows)
        {
            // LoadGallery makes the window persistent, which is taken back before Destroy.
            // DeleteMarked then runs while the cache, the render and the services are still in
            // place for widgets that give up their textures.
            window->SetPersistent(false);
            window->Destroy();
        }
        CWidgetRegistry::GetInstance().DeleteMarked();
        CWidgetServices::Reset();
        CResourceManager::SetDefault(m_Previous);
    }

    CWindowWidget* LoadGallery()
    {
        auto* window = TVZ::tarvel::Create<CWindowWidget>();
        window->SetPersistent(true);
        m_Windows.push_back(window);
        window->LoadFromFile("xml/screens/gallery.xml");
        return window;
    }

    template <class T>
    static T* Find(CWindowWidget& window, const std::string& name)
    {
        // The result is null for a missing name as well as for a widget of another type, so one
        // check covers both.
        return dynamic_cast<T*>(window.GetChildByName(name, false));
    }

    // Members are destroyed from the bottom up, so the strings, atlases and fonts go before the
    // cache and the file system they were loaded from.
    CFileSystem m_Files;
    CResourceManager m_Cache;
    CResourceManager* m_Previous = nullptr;
    CRender m_Render;
    RecordingRenderDevice* m_Record = nullptr;
    CFontManager m_Fonts;
    CAtlasManager m_Atlases;
    CStringsManager m_Strings;
    std::vector<std::string> m_Sounds;
    std::vector<CWindowWidget*> m_Windows;
};

TEST_F(GalleryLayoutTest, LoadsEveryWidgetWithoutAnErrorLine)
{
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        // The language is set before the load, since the texts and the picture paths with a
        // language folder depend on it.
        m_Strings.SetLanguage(language);
        ConsoleCapture console;
        CWindowWidget* window = LoadGallery();
        for (const std::string& line : console.Lines())
            ADD_FAILURE() << line;

        EXPECT_TRUE(window->IsModal());
        EXPECT_TRUE(window->GetDarker());
        ASSERT_NE(Find<CImageWidget>(*window, "frame"), nullptr);
        EXPECT_TRUE(Find<CImageWidget>(*window, "frame")->GetScale9());
        ASSERT_NE(Find<CImageWidget>(*window, "star"), nullptr);
        EXPECT_TRUE(Find<CImageWidget>(*window, "star")->IsFromAtlas());
        ASSERT_NE(Find<CImageWidget>(*window, "sign"), nullptr);
        EXPECT_EQ(Find<CImageWidget>(*window, "sign")->GetTextureResource()->GetPath(),
                  std::string("images/gallery/") + language + "/sign.png");
        for (const char* name : {"plain_button", "round_button", "framed_button"})
            EXPECT_NE(Find<CButtonWidget>(*window, name), nullptr) << name;
        EXPECT_TRUE(Find<CButtonWidget>(*window, "round_button")->GetUseAlpha());
        EXPECT_EQ(Find<CButtonWidget>(*window, "framed_button")->GetSize().x, 240.0f);
        EXPECT_NE(Find<CCheckboxWidget>(*window, "checkbox"), nullptr);
        EXPECT_EQ(Find<CAreaWidget>(*window, "circle_area")->GetAreaType(), CAreaWidget::AREA_CIRCLE);
        EXPECT_EQ(Find<CAreaWidget>(*window, "polygon_area")->GetPolygon().size(), 3u);
        EXPECT_EQ(Find<CAreaWidget>(*window, "rectangle_area")->GetAreaType(), CAreaWidget::AREA_RECTANGLE);
        ASSERT_NE(Find<CTextButtonWidget>(*window, "link"), nullptr);
        EXPECT_EQ(Find<CTextButtonWidget>(*window, "link")->GetCurrent()->GetText(),
                  m_Strings.GetText("gallery_link"));

        // The texts come from the strings file, markup taken out, wrapped inside the frame.
        CTextWidget* about = Find<CTextWidget>(*window, "about");
        ASSERT_NE(about, nullptr);
        // The colour tag leaves the text and lives on as colour runs; one check looks for its
        // absence, the next for the runs.
        EXPECT_EQ(about->GetText().find(L"<color"), std::wstring::npos);
        EXPECT_FALSE(about->GetColorRuns().empty());
        EXPECT_GE(about->GetLines().size(), 2u);
        EXPECT_LE(about->GetSize().x, 840.0f);
        EXPECT_GT(Find<CTextWidget>(*window, "title")->GetUsedGlyphs(), 5);

        // Shown, it fades in, darkens the screen and draws its widgets.
        window->Show();
        // Eight frames of 1/16 s make exactly 0.5 s, enough for the fade to reach full alpha.
        for (int frame = 0; frame < 8; ++frame)
            window->Update(0.0625f);
        EXPECT_EQ(window->GetColor().GetA(), 255u);
        // The recorder serves both languages and is emptied here, so that the counts cover this
        // frame alone.
        m_Record->Reset();
        m_Render.BeginFrame();
        window->DrawChildren();
        m_Render.Flush(true);
        ASSERT_FALSE(m_Record->draws.empty());
        EXPECT_EQ(m_Record->draws[0].texture, nullptr); // the darkening comes first
        int quads = 0;
        for (const RecordedDraw& draw : m_Record->draws)
            quads += draw.Quads();
        EXPECT_GT(quads, 50);
        EXPECT_EQ(Last(m_Sounds), "open_window");
        EXPECT_TRUE(console.Lines().empty());
    }
}

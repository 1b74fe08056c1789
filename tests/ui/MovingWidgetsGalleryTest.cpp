/*
 * Runs the gallery's motion screen from load to draw, with a recording device in place of a real
 * renderer. Fonts and a resource cache are set up first, then the screen is loaded and its widgets
 * are looked up by name. Updates, input and drawing all follow on that same widget tree, so later
 * checks depend on the state left by earlier ones. One console capture spans loading and drawing,
 * and is read after both.
 */
#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"
#include "TestApplication.h"
#include "WidgetProbe.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "render/FontManager.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A missing name and a widget of another type both give null, since dynamic_cast of null is null.
// The failure is not fatal, so the lookups that follow still run and report their own names.
template <class T>
T* Find(CBaseWidget* root, const char* name)
{
    auto* widget = dynamic_cast<T*>(root->GetChildByName(name, true));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
} // namespace

// The gallery's moving widgets load from the built data without an error line, play, take
// rows and input, and draw.
TEST(MovingWidgetsGallery, LoadsPlaysAndDraws)
{
    TestApplication app;
    auto device = std::make_unique<RecordingRenderDevice>(1366, 768);
    // The renderer takes the device over by move, so this plain pointer is kept to read the
    // recorded draws later.
    RecordingRenderDevice* record = device.get();
    app.App().m_Render.Init(std::move(device));
    TVZ::CFileSystem files;
    files.SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    TVZ::CResourceManager cache(&files);
    TVZ::CResourceManager* previous = TVZ::CResourceManager::GetDefault();
    TVZ::CResourceManager::SetDefault(&cache);
    app.App().m_FontManager.LoadFonts("xml/fonts.xml", cache);
    {
        // The scope sits in an inner block so that the widgets are gone before the former default
        // cache is put back and this one is destroyed.
        CWidgetScope scope;
        CBaseWidget* root = scope.Root(Create<CBaseWidget>());
        root->SetCatchTouch(true);
        ConsoleCapture console;
        root->LoadFromFile("xml/screens/gallery_motion.xml");
        EXPECT_FALSE(console.HasErrors()) << ::testing::PrintToString(console.Lines());

        auto* fire = Find<CSpriteAnimationWidget>(root, "fire");
        auto* flag = Find<CSpriteAnimationWidget>(root, "flag");
        auto* box = Find<CClipWidget>(root, "box");
        auto* volume = Find<CSliderWidget>(root, "volume");
        auto* progress = Find<CSliderWidget>(root, "progress");
        auto* name = Find<CInputTextWidget>(root, "name_field");
        auto* rows = Find<CListViewWidget>(root, "rows");
        auto* bar = Find<CSliderWidget>(root, "rows_bar");
        // Stops the test here on a null, because the lines below dereference these pointers.
        ASSERT_TRUE(fire && flag && box && volume && progress && name && rows && bar);
        EXPECT_EQ(fire->GetSize(), Vector(48, 64)) << "the frames were found";
        EXPECT_EQ(box->GetParts().size(), 2u);
        EXPECT_NE(volume->GetButton(), nullptr);
        EXPECT_EQ(progress->GetButton(), nullptr);
        EXPECT_EQ(volume->GetPercent(), 0.6f);

        for (int i = 0; i < 20; ++i)
            rows->AddItem(CreateImageWidget("images/list/row.png"));
        rows->SetSlider(bar);
        // The thumb takes the share of the bar that the view takes of the rows: 240 / (20 * 40) =
        // 0.3, and 0.3 of 240 is 72.
        EXPECT_FLOAT_EQ(bar->GetButton()->GetSize().x, 240.0f * 240.0f / (20 * 40.0f));

        const int flagFrame = flag->GetIndex();
        for (int frame = 0; frame < 50; ++frame)
            root->Update(0.04f);
        EXPECT_NE(flag->GetIndex(), flagFrame);
        EXPECT_FALSE(box->IsStopped());

        // A name typed into the field.
        const Vector field = name->GetCorners()[0] + Vector(5, 5);
        root->OnMouseUp(field, 0);
        EXPECT_TRUE(name->IsFocused());
        // The character is placed in the input state before the key event, because the event
        // itself carries just a key code.
        app.App().m_InputState.SetTypedChar(L'Ю');
        root->OnKeyDown(0xDE);
        EXPECT_EQ(name->GetText(), L"Ю");

        app.App().m_Render.BeginFrame();
        root->DrawChildren();
        app.App().m_Render.EndFrame();
        EXPECT_GT(record->draws.size(), 10u);
        EXPECT_FALSE(console.HasErrors()) << ::testing::PrintToString(console.Lines());
    }
    TVZ::CResourceManager::SetDefault(previous);
}

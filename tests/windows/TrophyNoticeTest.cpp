// The shipped trophy notice: its layout has every part, and each trophy of the shipped table
// shows its own title, description and picture.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/TrophyWindow.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

// One notice is reused for every trophy, so each SetTrophy must replace what the one before left
// behind.
TEST(TrophyNotice, EveryShippedTrophyHasItsTextsAndPicture)
{
    using namespace TVZ::tarvel::ui;
    GameWorld world;
    world.LoadTexts();
    // Starts after the texts are loaded, so only lines from building the notice and setting
    // trophies can fail the test.
    ConsoleCapture console;
    auto* notice = TVZ::tarvel::Create<CTrophyWindow>();
    notice->Init();
    auto* title = dynamic_cast<CTextWidget*>(notice->GetChildByTag(CTrophyWindow::TITLE_TAG, true));
    auto* description = dynamic_cast<CTextWidget*>(notice->GetChildByTag(CTrophyWindow::DESCRIPTION_TAG, true));
    auto* picture = dynamic_cast<CImageWidget*>(notice->GetChildByTag(CTrophyWindow::PICTURE_TAG, true));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(description, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(notice->GetChildByTag(CTrophyWindow::CLOSE_TAG, true), nullptr);

    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((std::string(TVZ_TEST_DATA_DIR) + "/xml/config/trophies.xml").c_str()));
    int trophies = 0;
    for (const pugi::xml_node& trophy : table.child("trophies").children("trophy"))
    {
        const std::string id = trophy.attribute("id").as_string();
        notice->SetTrophy(id);
        EXPECT_FALSE(title->GetText().empty()) << id;
        // A title equal to its own key means that the text is missing: for an id "x" the title
        // must not read "x_title". The description is checked the same way.
        EXPECT_NE(TVZ::WideToUtf8(title->GetText()), id + "_title");
        EXPECT_NE(TVZ::WideToUtf8(description->GetText()), id + "_description");
        EXPECT_TRUE(std::filesystem::exists(std::string(TVZ_TEST_DATA_DIR) + "/images/hud/trophies/" + id + ".png")) << id;
        ++trophies;
    }
    // An empty table would run the loop zero times and pass every check in it.
    EXPECT_GT(trophies, 0);
    EXPECT_FALSE(console.HasErrors()) << (console.Lines().empty() ? "" : console.Lines().front());
    // Destroy is followed by DeleteMarked so that the notice is freed while the world still
    // exists.
    notice->Destroy();
    CWidgetRegistry::GetInstance().DeleteMarked();
}

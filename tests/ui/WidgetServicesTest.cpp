/*
 * Checks where widgets get their services from: the running application by default, or a
 * replacement set by a test until Reset removes it. The replacements are static, so each use has
 * to end with Reset before the replacing object goes out of scope.
 */
#include "TestApplication.h"

#include "core/ResourceManager.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TVZ::tarvel::ui::CWidgetServices;

// Without replacements the widgets use the application's own services.
TEST(WidgetServices, ApplicationServicesByDefault)
{
    CWidgetServices::Reset();
    // With neither a replacement nor an application there is no renderer to return.
    EXPECT_EQ(CWidgetServices::GetRender(), nullptr);
    {
        TestApplication application;
        TVZ::CGameApplication& app = application.App();
        EXPECT_EQ(CWidgetServices::GetRender(), &app.m_Render);
        EXPECT_EQ(CWidgetServices::GetAtlases(), &app.m_AtlasManager);
        EXPECT_EQ(CWidgetServices::GetFonts(), &app.m_FontManager);
        EXPECT_EQ(CWidgetServices::GetStrings(), &app.m_Strings);
        EXPECT_EQ(CWidgetServices::GetResourcesMap(), &app.m_ResourcesMap);
        EXPECT_EQ(CWidgetServices::GetResources(), TVZ::CResourceManager::GetDefault());
        app.m_ResourcesMap.SetRedirect("images/a.png", "images/b.png");
        EXPECT_EQ(CWidgetServices::GetRealPath("images/a.png"), "images/b.png");
        EXPECT_EQ(CWidgetServices::GetText("no_such_key"), L"default_text");
        EXPECT_EQ(CWidgetServices::FindFrame("no_such_frame"), nullptr);

        TVZ::CRender other;
        // The replacement wins over the application's renderer, and Reset brings that one back.
        CWidgetServices::SetRender(&other);
        EXPECT_EQ(CWidgetServices::GetRender(), &other);
        CWidgetServices::Reset();
        EXPECT_EQ(CWidgetServices::GetRender(), &app.m_Render);
    }
    // Sounds go to the player when one is set; an empty name plays nothing.
    std::vector<std::string> played;
    CWidgetServices::SetSoundPlayer([&](const std::string& name) { played.push_back(name); });
    CWidgetServices::PlaySound("");
    CWidgetServices::PlaySound("button_click");
    // The player captures played by reference and must not outlive it. After this call the second
    // click is no longer recorded.
    CWidgetServices::Reset();
    CWidgetServices::PlaySound("button_click");
    EXPECT_EQ(played, std::vector<std::string>{"button_click"});
}

// The splash: the logos found and their order, each logo's fade in, standing time and fade out,
// the releases that skip ahead, and the next scene.
#include "FrontFixture.h"

#include "ImageFiles.h"

#include "frontend/scenes/SceneSplash.h"
#include "helpers/ActionQueue.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <string>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
class SplashTest : public FrontFixture
{
protected:
    SplashTest()
    {
        world.UseOwnLevels();
        world.Config().SetString("after_splash_scene", "after_splash");
        Scenes().RegisterScene("after_splash", [] {
            auto* next = TVZ::tarvel::Create<CBaseWidget>();
            next->SetName("after_splash");
            return next;
        });
    }
    static std::string Png()
    {
        const std::vector<uint8_t> bytes = ImageFiles::Png(2, 2, 6, 8, std::vector<uint16_t>(16, 200));
        return std::string(bytes.begin(), bytes.end());
    }
    static bool After() { return Scenes().GetCurrentScene() && Scenes().GetCurrentScene()->GetName() == "after_splash"; }
    static int Alpha(const CBaseWidget* logo) { return static_cast<int>(logo->GetColor().GetA()); }
};
} // namespace

TEST_F(SplashTest, EveryLogoFileIsShownInTheOrderOfItsNumberAndExtension)
{
    // The shipped logos, and a PNG beside the second one's JPEG.
    world.WriteData("Branch/2.png", Png());
    world.WriteData("Branch/5.jpeg", Png());
    CSceneSplash* splash = Open<CSceneSplash>("splash");
    ASSERT_NE(splash, nullptr);
    std::vector<std::string> found;
    for (const TVZ::tarvel::ui::CImageWidget* logo : splash->GetLogos())
    {
        found.push_back(logo->GetTextureName());
        EXPECT_EQ(Alpha(logo), 0);
        EXPECT_EQ(logo->GetParent(), splash);
    }
    // (A ".jpeg" logo is found, but the texture cache reads no pictures of that extension.)
    ASSERT_EQ(found.size(), 4u);
    found.pop_back();
    EXPECT_EQ(found, (std::vector<std::string>{"Branch/1.png", "Branch/2.jpg", "Branch/2.png"}));
}

TEST_F(SplashTest, EachLogoFadesInStandsAndFadesOutThenTheNextSceneFollows)
{
    CSceneSplash* splash = Open<CSceneSplash>("splash");
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->GetLogos().size(), 2u);
    const CBaseWidget* first = splash->GetLogos()[0];
    const CBaseWidget* second = splash->GetLogos()[1];
    struct Sample
    {
        float at;
        int first, second;
    } samples[] = {
        {0.5f, 127, 0}, {1.1f, 255, 0}, {3.2f, 255, 0}, {3.8f, 127, 0}, {4.4f, 0, 25}, {4.8f, 0, 127}, {6.0f, 0, 255},
    };
    float now = 0.0f;
    for (const Sample& s : samples)
    {
        world.Frames(s.at - now, 0.01f);
        now = s.at;
        EXPECT_NEAR(Alpha(first), s.first, 20) << "at " << s.at;
        EXPECT_NEAR(Alpha(second), s.second, 20) << "at " << s.at;
        EXPECT_FALSE(After()) << "at " << s.at;
    }
    // Two logos of 4.3 s each (the queue takes a frame to pass each step).
    world.Frames(8.5f - now, 0.01f);
    EXPECT_FALSE(After());
    EXPECT_TRUE(world.FramesUntil(After, 0.5f, 0.01f));
}

TEST_F(SplashTest, AReleaseEndsTheCurrentFadeOrWait)
{
    CSceneSplash* splash = Open<CSceneSplash>("splash");
    ASSERT_NE(splash, nullptr);
    const CBaseWidget* first = splash->GetLogos()[0];
    const CBaseWidget* second = splash->GetLogos()[1];
    world.Frames(0.3f);
    ASSERT_LT(Alpha(first), 200);
    // During the fade-in: opaque at once, and its standing time starts.
    splash->OnMouseUp(TVZ::Vector(), 0);
    EXPECT_EQ(Alpha(first), 255);
    world.Frames(2.0f);
    EXPECT_EQ(Alpha(first), 255);
    world.Frames(0.5f);
    EXPECT_LT(Alpha(first), 255);
    // The fade-out, skipped: the next logo comes.
    splash->OnMouseUp(TVZ::Vector(), 0);
    EXPECT_EQ(Alpha(first), 0);
    world.Frames(0.1f);
    EXPECT_GT(Alpha(second), 0);
    // Three releases pass a logo; the fourth skips the last action, which changes the scene.
    for (int release = 0; release < 3; ++release)
        splash->OnMouseUp(TVZ::Vector(), 0);
    EXPECT_EQ(Alpha(second), 0);
    EXPECT_NE(splash->GetQueue(), nullptr);
    splash->OnMouseUp(TVZ::Vector(), 0);
    EXPECT_EQ(splash->GetQueue(), nullptr);
    EXPECT_TRUE(After());
    // Once the queue has run empty a release does nothing more.
    world.Frames(0.1f);
    EXPECT_TRUE(After());
}

TEST_F(SplashTest, WithoutALogoTheNextSceneFollowsAtOnce)
{
    world.RemoveData("Branch/1.png");
    world.RemoveData("Branch/2.jpg");
    CSceneSplash* splash = Open<CSceneSplash>("splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->GetLogos().empty());
    ASSERT_NE(splash->GetQueue(), nullptr);
    EXPECT_EQ(splash->GetQueue()->GetActions().size(), 1u);
    EXPECT_TRUE(
        console.Contains("ERROR: The splash has no logo (Branch/1 to Branch/5, .jpg, .png or .jpeg): the next scene follows"));
    world.Frames(0.02f);
    EXPECT_TRUE(After());
}

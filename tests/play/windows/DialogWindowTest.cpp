// The dialog window of a level: the remarks one after another with their panels and portraits,
// the click that hurries a remark, the show after a delay, its sound, its script calls and its
// life with the level.
#include "../SceneFixture.h"

#include "core/StringsManager.h"
#include "play/windows/DialogWindow.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel::ui;

namespace
{
const char* const HERO = "images/dialog/portrait_hero.png";
const char* const HERO_GLAD = "images/dialog/portrait_hero_glad.png";
const char* const WARRIOR = "images/dialog/portrait_warrior.png";

class DialogWindowTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        scene = &Open(3);
        Begin(*scene);
        dialog = scene->GetDialogWindow();
        ASSERT_NE(dialog, nullptr);
        console.Clear();
    }
    static std::wstring Text(const std::string& key) { return CWidgetServices::GetText(key); }
    std::wstring PanelText(bool left) const
    {
        auto* text = dynamic_cast<CTextWidget*>(dialog->GetPanel(left)->GetChildByTag(CDialogWindow::TAG_PANEL_TEXT, false));
        return text ? text->GetText() : L"";
    }
    // The panel that is visible now: 'L', 'R' or '-'.
    char VisiblePanel() const
    {
        if (dialog->GetPanel(true)->IsVisible())
            return 'L';
        return dialog->GetPanel(false)->IsVisible() ? 'R' : '-';
    }
    std::string Portrait(bool left) const
    {
        CImageWidget* portrait = dialog->GetPortrait(left);
        return portrait->IsVisible() ? portrait->GetTextureName() : "";
    }
    // A three-remark conversation: the warrior, the hero (who turns glad), the warrior again (and
    // the hero back to his first look).
    void Converse(float duration)
    {
        dialog->InitDialog(HERO, WARRIOR);
        dialog->AddRemark(false, "level_3_dialog_1", duration, "");
        dialog->AddRemark(true, "level_3_dialog_2", duration, HERO_GLAD);
        dialog->AddRemarkWithOppositeChange(false, "level_3_dialog_3", duration, "", HERO);
    }

    CSceneDuskhollow* scene = nullptr;
    CDialogWindow* dialog = nullptr;
};
} // namespace

TEST_F(DialogWindowTest, TheRemarksFollowEachOtherInTheirOrderAndTime)
{
    Converse(1.0f);
    dialog->ShowDelayed(0.5f);
    world.Frames(0.4f);
    EXPECT_FALSE(dialog->IsShown());
    // The shown texts as they change, with the time each panel began.
    std::vector<std::pair<char, std::wstring>> seen;
    std::vector<float> starts;
    float time = 0.4f;
    const float step = 0.02f;
    bool soundWhenShown = false;
    while (time < 8.0f)
    {
        world.Frames(step, step);
        time += step;
        if (dialog->IsShown() && !soundWhenShown)
            soundWhenShown = std::count(world.sounds.begin(), world.sounds.end(), CDialogWindow::OPEN_SOUND) == 1;
        const char side = VisiblePanel();
        if (side == '-')
            continue;
        const std::wstring text = PanelText(side == 'L');
        if (seen.empty() || seen.back().second != text)
        {
            seen.emplace_back(side, text);
            starts.push_back(time);
        }
    }
    const std::vector<std::pair<char, std::wstring>> expected = {
        {'R', Text("level_3_dialog_1")}, {'L', Text("level_3_dialog_2")}, {'R', Text("level_3_dialog_3")}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(soundWhenShown);
    // After the delay, the 0.7 s opening; then each remark takes 0.3 + 1 + 0.3 s (and a frame
    // for each step of its queue).
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 0.5f + 0.7f, 0.1f);
    EXPECT_NEAR(starts[1] - starts[0], 1.6f, 0.16f);
    EXPECT_NEAR(starts[2] - starts[1], 1.6f, 0.16f);
    // The queue ran out: the window closed; the portraits are those of the last remark.
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(Portrait(true), HERO);
    EXPECT_EQ(Portrait(false), WARRIOR);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(DialogWindowTest, APanelSlidesFromItsHeightAboveToItsRestAndBack)
{
    dialog->InitDialog(HERO, WARRIOR);
    dialog->AddRemark(true, "level_3_dialog_2", 1.0f, "");
    dialog->Show();
    CBaseWidget* panel = dialog->GetPanel(true);
    EXPECT_FALSE(world.FramesUntil([&] { return panel->IsVisible(); }, 0.6f, 0.01f));
    ASSERT_TRUE(world.FramesUntil([&] { return panel->IsVisible(); }, 0.3f, 0.01f));
    const TVZ::Vector rest = dialog->GetPanelRest(true);
    const float height = panel->GetSize().y;
    ASSERT_GT(height, 0.0f);
    EXPECT_NEAR(panel->GetPosition().y, rest.y - height, 0.5f);
    EXPECT_NEAR(panel->GetPosition().x, rest.x, 0.5f);
    // Half-way down after half its move, at rest after it.
    world.Frames(0.15f, 0.01f);
    EXPECT_NEAR(panel->GetPosition().y, rest.y - height * 0.5f, height * 0.1f);
    world.Frames(0.2f, 0.01f);
    EXPECT_NEAR(panel->GetPosition().y, rest.y, 0.5f);
    // It stays the remark's second, then goes up again and the window closes.
    world.Frames(0.9f, 0.01f);
    EXPECT_NEAR(panel->GetPosition().y, rest.y, 0.5f);
    world.Frames(0.5f, 0.01f);
    EXPECT_NEAR(panel->GetPosition().y, rest.y - height, 0.5f);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(DialogWindowTest, EachClickSkipsOneRemarkAndThePortraitsEndWithTheLastOnes)
{
    Converse(30.0f);
    dialog->Show();
    world.Frames(0.8f);
    ASSERT_EQ(PanelText(false), Text("level_3_dialog_1"));
    const struct
    {
        char side;
        const char* key;
        const char* left;
        const char* right;
    } steps[] = {
        {'L', "level_3_dialog_2", HERO_GLAD, WARRIOR},
        {'R', "level_3_dialog_3", HERO, WARRIOR},
    };
    for (const auto& s : steps)
    {
        dialog->OnMouseUp(TVZ::Vector(), 0);
        // The portraits take their new pictures at the next click at the latest; a frame is enough
        // for the panel to show the remark.
        world.Frames(0.02f);
        EXPECT_EQ(VisiblePanel(), s.side) << s.key;
        EXPECT_EQ(PanelText(s.side == 'L'), Text(s.key)) << s.key;
    }
    // The last click hurries the running cross-fade too, then the window closes.
    dialog->OnMouseUp(TVZ::Vector(), 0);
    EXPECT_EQ(Portrait(true), HERO);
    EXPECT_EQ(Portrait(false), WARRIOR);
    EXPECT_EQ(dialog->GetPortrait(true)->GetColor().GetA(), 255);
    EXPECT_FALSE(dialog->GetSpare(true)->IsVisible());
    world.Frames(0.3f);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(dialog->GetRemarks().empty());
}

TEST_F(DialogWindowTest, ThePortraitCrossFadesThroughItsSparePicture)
{
    dialog->InitDialog(HERO, WARRIOR);
    dialog->AddRemark(true, "level_3_dialog_2", 5.0f, HERO_GLAD);
    dialog->Show();
    world.Frames(0.7f + 0.08f);
    CImageWidget* portrait = dialog->GetPortrait(true);
    CImageWidget* spare = dialog->GetSpare(true);
    // Under way: the spare shows the new picture over the old one, which fades out after it.
    EXPECT_TRUE(spare->IsVisible());
    EXPECT_EQ(spare->GetTextureName(), HERO_GLAD);
    EXPECT_EQ(portrait->GetTextureName(), HERO);
    EXPECT_GT(spare->GetColor().GetA(), 0);
    world.Frames(0.6f);
    EXPECT_EQ(portrait->GetTextureName(), HERO_GLAD);
    EXPECT_EQ(portrait->GetColor().GetA(), 255);
    EXPECT_FALSE(spare->IsVisible());
    EXPECT_EQ(Portrait(false), WARRIOR);
}

TEST_F(DialogWindowTest, AnEmptyPathHidesAPortraitUntilAnOppositeChangeGivesItOne)
{
    dialog->InitDialog(HERO, "");
    EXPECT_EQ(Portrait(true), HERO);
    EXPECT_EQ(Portrait(false), "");
    dialog->AddRemark(true, "level_3_dialog_1", 30.0f, "");
    dialog->AddRemarkWithOppositeChange(true, "level_3_dialog_2", 30.0f, "", WARRIOR);
    dialog->Show();
    world.Frames(0.8f);
    // A remark without pictures keeps both portraits.
    EXPECT_EQ(Portrait(true), HERO);
    EXPECT_EQ(Portrait(false), "");
    dialog->OnMouseUp(TVZ::Vector(), 0);
    world.Frames(0.7f);
    EXPECT_EQ(Portrait(true), HERO);
    EXPECT_EQ(Portrait(false), WARRIOR);
}

TEST_F(DialogWindowTest, WithoutRemarksTheWindowClosesAfterItOpened)
{
    dialog->InitDialog(HERO, WARRIOR);
    dialog->Show();
    world.Frames(0.5f);
    EXPECT_TRUE(dialog->IsShown());
    world.Frames(0.4f);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(DialogWindowTest, ANewConversationDropsTheRemarksNotShownYet)
{
    Converse(30.0f);
    dialog->Show();
    world.Frames(0.8f);
    ASSERT_TRUE(dialog->IsRemarkRunning());
    dialog->InitDialog(WARRIOR, HERO);
    EXPECT_TRUE(dialog->GetRemarks().empty());
    EXPECT_FALSE(dialog->IsRemarkRunning());
    EXPECT_EQ(VisiblePanel(), '-');
    dialog->AddRemark(true, "level_3_dialog_3", 30.0f, "");
    dialog->Show();
    world.Frames(0.8f);
    EXPECT_EQ(VisiblePanel(), 'L');
    EXPECT_EQ(PanelText(true), Text("level_3_dialog_3"));
    EXPECT_EQ(Portrait(true), WARRIOR);
}

TEST_F(DialogWindowTest, ARemarkKeepsTheTextOfTheLanguageItWasAddedIn)
{
    TVZ::CStringsManager* strings = CWidgetServices::GetStrings();
    ASSERT_NE(strings, nullptr);
    const std::string language = strings->GetLanguage();
    dialog->InitDialog(HERO, WARRIOR);
    dialog->AddRemark(true, "level_3_dialog_1", 30.0f, "");
    const std::wstring added = Text("level_3_dialog_1");
    strings->SetLanguage(language == "de" ? "en" : "de");
    ASSERT_NE(Text("level_3_dialog_1"), added);
    dialog->Show();
    world.Frames(0.8f);
    EXPECT_EQ(PanelText(true), added);
    strings->SetLanguage(language);
}

TEST_F(DialogWindowTest, BadRemarksAndAWindowWithoutParentGiveErrorLines)
{
    // A key without a text: an error line, and the conversation goes on.
    dialog->InitDialog(HERO, WARRIOR);
    dialog->AddRemark(true, "no_such_remark_key", 0.2f, "");
    dialog->AddRemark(false, "level_3_dialog_1", -5.0f, "");
    EXPECT_EQ(console.ErrorCount(), 1);
    EXPECT_EQ(dialog->GetRemarks().size(), 2u);
    EXPECT_EQ(dialog->GetRemarks().back().duration, 0.0f);
    dialog->Show();
    world.Frames(3.0f);
    EXPECT_FALSE(dialog->IsShown());
    // A window a script made is in no parent: showing it later has nothing to run in.
    console.Clear();
    auto* loose = TVZ::tarvel::Create<CDialogWindow>();
    loose->AddRemark(true, "level_3_dialog_1", 1.0f, "");
    loose->ShowDelayed(0.1f);
    EXPECT_EQ(console.ErrorCount(), 1);
    EXPECT_TRUE(loose->GetChildren().size() > 0);
    world.Frames(0.5f);
    EXPECT_FALSE(loose->IsShown());
    EXPECT_EQ(loose->GetRemarks().size(), 1u);
    loose->Destroy();
}

TEST_F(DialogWindowTest, ScriptsBuildAndShowAConversation)
{
    TVZ::CLuaManager::GetInstance().RunWithThis(
        nullptr, "g_DialogWindow:SetBG('images/dialog/background.png')"
                 " g_DialogWindow:InitDialog('images/dialog/portrait_hero.png', '')"
                 " g_DialogWindow:AddRemark(true, 'level_3_dialog_1', 10, '')"
                 " g_DialogWindow:AddRemarkWithOppositeChange(false, 'level_3_dialog_2', 10, 'images/dialog/portrait_warrior.png', '')"
                 " g_DialogWindow:ShowDelayed(0.1)");
    EXPECT_FALSE(console.HasErrors());
    EXPECT_EQ(dialog->GetBackground()->GetTextureName(), "images/dialog/background.png");
    ASSERT_EQ(dialog->GetRemarks().size(), 2u);
    EXPECT_FALSE(dialog->GetRemarks()[1].left);
    ASSERT_TRUE(world.FramesUntil([&] { return dialog->GetPanel(true)->IsVisible(); }, 1.5f));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(PanelText(true), Text("level_3_dialog_1"));
    // The window's own Show and Hide are the scripts' too.
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_DialogWindow:Hide()");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(DialogWindowTest, EachLevelHasAWindowOfItsOwnThatGoesWithIt)
{
    EXPECT_FALSE(dialog->IsPersistent());
    EXPECT_EQ(dialog->GetParent(), scene->GetLayout().GetBlockedUpdateContainer());
    const CWidgetRef<CDialogWindow> former(dialog);
    scene->RestartLevel();
    ASSERT_TRUE(world.FramesUntil([&] { return GameWorld::CurrentScene() != scene; }, 2.0f));
    auto* next = dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene());
    ASSERT_NE(next, nullptr);
    Ready(*next);
    world.Frames(0.1f);
    EXPECT_EQ(former.Get(), nullptr);
    ASSERT_NE(next->GetDialogWindow(), nullptr);
    EXPECT_FALSE(next->GetDialogWindow()->IsShown());
}

// Crafting in the shipped bonus level 1 with the mouse alone: the program object as the
// program's main sets it up, on a fixed time step, with clicks sent through the window's event
// path. The player gets food and wood, brews a healing potion through the HUD's herbalist panel
// and saws planks through the craft window's carpenter tab; the counters, the inventory bar, the
// window's places and the pixels drawn there are read back.
#include "ChildTest.h"
#include "FrameReadback.h"
#include "FixedStepGame.h"
#include "Handlers.h"
#include "StagedPlayer.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "play/GameCraftManager.h"
#include "play/GameInventoryManager.h"
#include "play/GameResources.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/CraftWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
constexpr int STEP_MS = 20;
constexpr int MAX_TURNS = 3000;

std::wstring NumberText(CSceneDuskhollow& scene, int resource)
{
    const TVZ::tarvel::ui::CTextWidget* number = scene.GetResources().GetNumber(resource);
    return number ? number->GetText() : L"?";
}

// What the player does, turn by turn, and what the test reads back.
class CCrafter : public CStagedPlayer<CCrafter>
{
public:
    enum EStage
    {
        LOADING,
        STARTING,
        GIVEN,
        PANEL_OPENING,
        PANEL_CRAFTING,
        PANEL_CLOSING,
        WINDOW_OPENING,
        TAB_CHOSEN,
        WINDOW_CRAFTING,
        DONE
    };

    // One turn before the frame's update; false once everything was seen.
    bool Turn(int turn)
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (turn == 1)
            scene->StartLevel(1, true);
        ++m_Wait;
        CGameCraftManager& crafting = CGameCraftManager::GetInstance();
        CCraftWindow* window = scene->GetCraftWindow();
        switch (m_Stage)
        {
        case LOADING:
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            break;
        case STARTING:
            if (!scene->IsPaused())
            {
                scene->GetResources().Add(E_RESOURCE_FOOD, 30);
                scene->GetResources().Add(E_RESOURCE_WOOD, 30);
                m_FoodGiven = scene->GetResources().Get(E_RESOURCE_FOOD);
                m_WoodGiven = scene->GetResources().Get(E_RESOURCE_WOOD);
                Next(nullptr);
            }
            else if (!scene->GetPreloader() && m_Wait % 20 == 0)
            {
                Click(TVZ::Vector()); // the start board
            }
            break;
        case GIVEN:
            if (m_Wait == 5)
                m_Sample = [this, scene] {
                    m_SlotBefore = CountRed(SampleFrameGrid(SlotCentre(*scene), 12.0f));
                    m_FieldBefore = SampleFrame(FIELD_POINT);
                };
            if (m_Wait == 10)
                Next([] { Click(CentreOf(CGameCraftManager::GetInstance().GetProfessions()[0].button.Get())); });
            break;
        case PANEL_OPENING:
            // The panel slides in; its rows take clicks once it stands.
            if (m_Wait == 38)
                m_Sample = [this] { m_FieldDimmed = SampleFrame(FIELD_POINT); };
            if (crafting.IsPanelOpen() && m_Wait == 40)
            {
                // The panel stands beside its button, on the screen.
                const TVZ::Vector panel = CentreOf(crafting.GetPanel()->GetChildByTag(CGameCraftManager::TAG_FIRST_ROW + 1, false));
                m_PanelOffset = panel.y - CentreOf(crafting.GetProfessions()[0].button.Get()).y;
                Next([&crafting] { Click(CentreOf(crafting.GetProfessions()[0].rows[0].row.Get())); });
            }
            break;
        case PANEL_CRAFTING:
            if (scene->GetInventory().GetItemCount("healing_potion") == 1 && m_Wait > 40)
            {
                m_FoodAfterPanel = scene->GetResources().Get(E_RESOURCE_FOOD);
                m_FoodText = NumberText(*scene, E_RESOURCE_FOOD);
                m_BarCount = scene->GetInventoryManager()->GetShownCount("healing_potion");
                m_Sample = [this, scene] {
                    m_SlotAfter = CountRed(SampleFrameGrid(SlotCentre(*scene), 12.0f));
                    ShootFrame("craft_panel");
                };
                Next([&crafting] { Click(CentreOf(crafting.GetProfessions()[0].button.Get())); });
            }
            break;
        case PANEL_CLOSING:
            if (!crafting.IsPanelOpen() && m_Wait > 30)
            {
                auto* button = scene->GetLayout().FindPart<TVZ::tarvel::ui::CButtonWidget>(CSceneLayout::TAG_CRAFT_BUTTON);
                m_CraftButtonShown = button && button->IsVisible();
                if (button)
                    Next([button] { Click(CentreOf(button)); });
            }
            break;
        case WINDOW_OPENING:
            if (window && window->IsShown() && !window->GetAnimation() && m_Wait > 5)
                Next([window] { Click(CentreOf(window->GetChildByTag(CCraftWindow::TAG_FIRST_TAB + 1, true))); });
            break;
        case TAB_CHOSEN:
            if (window && window->GetCurrentProfession() == 1 && m_Wait > 5)
            {
                m_Sample = [this, window] { m_PlaceBefore = CountWarm(SampleFrameGrid(PlaceCentre(*window, 1), 20.0f)); };
                Next([window] { Click(CentreOf(window->GetCraftButton(0))); });
            }
            break;
        case WINDOW_CRAFTING:
            if (scene->GetInventory().GetItemCount("plank") == 2 && m_Wait > 50)
            {
                m_WoodAfterWindow = scene->GetResources().Get(E_RESOURCE_WOOD);
                m_WoodText = NumberText(*scene, E_RESOURCE_WOOD);
                m_FoodAfterWindow = scene->GetResources().Get(E_RESOURCE_FOOD);
                m_Places = window->GetPlaces().size() > 1 ? window->GetPlaces()[0].id + "," + window->GetPlaces()[1].id : "";
                m_Sample = [this, window] {
                    m_PlaceAfter = CountWarm(SampleFrameGrid(PlaceCentre(*window, 1), 20.0f));
                    ShootFrame("craft_window");
                };
                Next(nullptr);
            }
            break;
        case DONE:
            return m_Wait < 3;
        }
        return true;
    }

    EStage m_Stage = LOADING;
    int m_FoodGiven = -1;
    int m_WoodGiven = -1;
    int m_FoodAfterPanel = -1;
    int m_FoodAfterWindow = -1;
    int m_WoodAfterWindow = -1;
    int m_BarCount = -1;
    // A point of the field, before and while the panel dims it.
    static constexpr TVZ::Vector FIELD_POINT{-300.0f, 150.0f, 0.0f};
    SRgb m_FieldBefore, m_FieldDimmed;
    float m_PanelOffset = 1e9f;
    bool m_CraftButtonShown = false;
    std::wstring m_FoodText;
    std::wstring m_WoodText;
    std::string m_Places;
    // The red points drawn over the bar's first slot, the warm ones over the window's second place.
    int m_SlotBefore = -1, m_SlotAfter = -1, m_PlaceBefore = -1, m_PlaceAfter = -1;

private:

    // The middle of the inventory bar's first slot's icon.
    static TVZ::Vector SlotCentre(CSceneDuskhollow& scene)
    {
        const auto& slots = scene.GetInventoryManager()->GetSlots();
        return slots.empty() ? TVZ::Vector() : CentreOf(slots[0].icon.Get());
    }
    // The middle of a place of the craft window's strip of items held.
    static TVZ::Vector PlaceCentre(CCraftWindow& window, size_t place)
    {
        const auto& places = window.GetPlaces();
        return place < places.size() ? CentreOf(places[place].place.Get()) : TVZ::Vector();
    }

};

} // namespace

TEST(CraftByClicks, BonusLevelOneCraftsThroughThePanelAndThroughTheWindow)
{
    ExpectPassedInChild("CraftByClicks.DISABLED_ChildBonusLevelOne");
}

TEST(CraftByClicks, DISABLED_ChildBonusLevelOne)
{
    CCrafter player;
    const int turns = PlayFixedStep(player, "tvz_craft", STEP_MS, MAX_TURNS);

    ASSERT_EQ(player.m_Stage, CCrafter::DONE) << "stopped at stage " << player.m_Stage << " after " << turns << " turns";
    // The panel's healing potion: 10 food; the HUD number and the bar's slot show it.
    ASSERT_GE(player.m_FoodGiven, 30);
    EXPECT_EQ(player.m_FoodAfterPanel, player.m_FoodGiven - 10);
    EXPECT_EQ(player.m_FoodText, std::to_wstring(player.m_FoodGiven - 10));
    EXPECT_EQ(player.m_BarCount, 1);
    EXPECT_EQ(player.m_SlotBefore, 0);
    EXPECT_GE(player.m_SlotAfter, 2);
    EXPECT_TRUE(player.m_CraftButtonShown);
    // The open panel dims the field behind it.
    EXPECT_LT(player.m_FieldDimmed.r + player.m_FieldDimmed.g + player.m_FieldDimmed.b + 20,
              player.m_FieldBefore.r + player.m_FieldBefore.g + player.m_FieldBefore.b)
        << player.m_FieldBefore.g << " " << player.m_FieldDimmed.g;
    // The panel's middle row is at its profession button's height.
    EXPECT_LT(std::abs(player.m_PanelOffset), 5.0f);
    // The window's planks: 10 wood; the food stays; the window's places hold the potion and the
    // planks, and the planks' place now shows an icon.
    ASSERT_GE(player.m_WoodGiven, 30);
    EXPECT_EQ(player.m_WoodAfterWindow, player.m_WoodGiven - 10);
    EXPECT_EQ(player.m_WoodText, std::to_wstring(player.m_WoodGiven - 10));
    EXPECT_EQ(player.m_FoodAfterWindow, player.m_FoodGiven - 10);
    EXPECT_EQ(player.m_Places, "healing_potion,plank");
    EXPECT_EQ(player.m_PlaceBefore, 0);
    EXPECT_GE(player.m_PlaceAfter, 2);
}

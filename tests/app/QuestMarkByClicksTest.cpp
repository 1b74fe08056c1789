// Level 2's quest mark and a resource pop-up in the program: the program object as the program's
// main sets it up, on a fixed time step, with clicks through the window's event path. The bridge's
// mark shows unready while the wood is short, turns ready with its burst once the wood is at hand,
// the click on the bridge pays its wood with a "-20" pop-up rising from the bridge, and the mark
// vanishes once the bridge is mended; the pixels drawn there are read back.
#include "ChildTest.h"
#include "FixedStepGame.h"
#include "FrameReadback.h"
#include "Handlers.h"
#include "StagedPlayer.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "play/GameResources.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int MAX_TURNS = 4000;

// The gold of the ready picture, unlike the unready one's dark panel colour.
int CountGold(const std::vector<SRgb>& colours)
{
    int gold = 0;
    for (const SRgb& c : colours)
        gold += c.r > 180 && c.g > 120 && c.b < 110 ? 1 : 0;
    return gold;
}

class CMarkWatcher : public CStagedPlayer<CMarkWatcher>
{
public:
    enum EStage
    {
        LOADING,
        STARTING,
        SHORT_OF_WOOD,
        WOOD_GIVEN,
        BRIDGE_CLICKED,
        MENDING,
        VANISHING,
        DONE
    };

    bool Turn(int turn)
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (turn == 1)
            scene->StartLevel(2, false);
        ++m_Wait;
        switch (m_Stage)
        {
        case LOADING:
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            break;
        case STARTING:
            if (!scene->IsPaused())
            {
                m_Bridge = Bridge(*scene);
                if (!m_Bridge)
                    return false;
                // The wood is short: the mark shows unready.
                scene->GetResources().Init(60, 5, 0, 0, 10);
                scene->GetField().RefreshReadyMarks(false);
                Next(nullptr);
            }
            else if (!scene->GetPreloader() && m_Wait % 20 == 0)
            {
                Click(TVZ::Vector()); // the start board
            }
            break;
        case SHORT_OF_WOOD:
            if (m_Wait == 30)
            {
                CQuestMark* mark = m_Bridge->GetQuestMark();
                m_UnreadyShown = mark->GetUnreadyPicture()->IsVisible() && !mark->GetReadyPicture()->IsVisible();
                m_MarkCentre = CentreOf(mark->GetUnreadyPicture());
                m_Sample = [this] {
                    m_Unready = SampleFrameGrid(m_MarkCentre, 8.0f);
                    m_GoldBefore = CountGold(m_Unready);
                    ShootFrame("quest_mark_unready");
                };
            }
            if (m_Wait == 32)
            {
                scene->GetResources().Add(E_RESOURCE_WOOD, 25);
                Next(nullptr);
            }
            break;
        case WOOD_GIVEN:
            if (m_Wait == 6)
            {
                CQuestMark* mark = m_Bridge->GetQuestMark();
                m_ReadyShown = mark->GetReadyPicture()->IsVisible() && !mark->GetUnreadyPicture()->IsVisible();
                m_Sample = [this, mark] {
                    m_GoldReady = CountGold(SampleFrameGrid(CentreOf(mark->GetReadyPicture()), 8.0f));
                    ShootFrame("quest_mark_ready");
                };
            }
            if (m_Wait == 40)
                Next([this] { Click(CentreOf(m_Bridge)); });
            break;
        case BRIDGE_CLICKED:
            // The pop-up has grown and faded in over its first 0.3 s.
            if (m_Wait == 20)
            {
                m_WoodAfterClick = scene->GetResources().Get(E_RESOURCE_WOOD);
                TVZ::tarvel::ui::CBaseWidget* icon = PopUp(*scene);
                if (icon)
                {
                    m_PopUpAbove = CentreOf(icon).y < CentreOf(m_Bridge).y + 1.0f;
                    m_Sample = [this, icon] {
                        m_PopUpWarm = CountWarm(SampleFrameGrid(CentreOf(icon), 8.0f));
                        ShootFrame("pop_up");
                    };
                }
                Next(nullptr);
            }
            break;
        case MENDING:
            if (m_Bridge->IsTaked() && m_Wait > 60)
            {
                m_Complete = m_Bridge->GetQuestMark()->IsComplete();
                Next(nullptr);
            }
            break;
        case VANISHING:
            // The pictures have faded out (0.4 s): the sign is no longer drawn where it stood.
            if (m_Wait == 40)
            {
                m_Sample = [this] {
                    const std::vector<SRgb> after = SampleFrameGrid(m_MarkCentre, 8.0f);
                    m_GoldAfter = CountGold(after);
                    m_Changed = 0;
                    for (size_t i = 0; i < after.size() && i < m_Unready.size(); ++i)
                        m_Changed += after[i].DistanceTo(m_Unready[i]) > 60 ? 1 : 0;
                    ShootFrame("quest_mark_complete");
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
    bool m_UnreadyShown = false, m_ReadyShown = false, m_Complete = false, m_PopUpAbove = false;
    int m_GoldBefore = -1, m_GoldReady = -1, m_GoldAfter = -1, m_PopUpWarm = -1;
    int m_WoodAfterClick = -1;
    // The points of the unready sign that look otherwise once the mark has vanished.
    int m_Changed = -1;
    std::string m_PopUpText;

private:

    static CBasePathObject* Bridge(CSceneDuskhollow& scene)
    {
        for (CBasePathObject* object : scene.GetField().GetObjects())
        {
            if (object->GetResourceId() == "obstacle_bridge")
                return object;
        }
        return nullptr;
    }

    // The newest wood pop-up's icon in the scene, with its text.
    TVZ::tarvel::ui::CBaseWidget* PopUp(CSceneDuskhollow& scene)
    {
        TVZ::tarvel::ui::CBaseWidget* found = nullptr;
        for (TVZ::tarvel::ui::CBaseWidget* child : scene.GetSceneWidget()->GetChildren())
        {
            auto* icon = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(child);
            if (!icon || icon->GetTextureName() != "images/hud/tools/wood_big.png")
                continue;
            for (TVZ::tarvel::ui::CBaseWidget* part : icon->GetChildren())
            {
                if (auto* text = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(part))
                    m_PopUpText = TVZ::WideToUtf8(text->GetMarkupText());
            }
            found = icon;
        }
        return found;
    }

    CBasePathObject* m_Bridge = nullptr;
    TVZ::Vector m_MarkCentre;
    std::vector<SRgb> m_Unready;
};
} // namespace

TEST(QuestMarkByClicks, LevelTwosBridgeMarkTurnsReadyPaysWithAPopUpAndVanishes)
{
    ExpectPassedInChild("QuestMarkByClicks.DISABLED_ChildLevelTwo");
}

TEST(QuestMarkByClicks, DISABLED_ChildLevelTwo)
{
    CMarkWatcher player;
    const int turns = PlayFixedStep(player, "tvz_quest", STEP_MS, MAX_TURNS);

    ASSERT_EQ(player.m_Stage, CMarkWatcher::DONE) << "stopped at stage " << player.m_Stage << " after " << turns << " turns";
    // Short of wood: the unready sign, no gold drawn there.
    EXPECT_TRUE(player.m_UnreadyShown);
    EXPECT_EQ(player.m_GoldBefore, 0);
    // The wood at hand: the gold ready sign.
    EXPECT_TRUE(player.m_ReadyShown);
    EXPECT_GE(player.m_GoldReady, 5);
    // The click paid the bridge's 20 wood, shown by a rising "-20" with the wood's icon.
    EXPECT_EQ(player.m_WoodAfterClick, 10);
    EXPECT_EQ(player.m_PopUpText, "-20");
    EXPECT_TRUE(player.m_PopUpAbove);
    EXPECT_GE(player.m_PopUpWarm, 3);
    // Mended: the mark is complete and no longer drawn.
    EXPECT_TRUE(player.m_Complete);
    EXPECT_EQ(player.m_GoldAfter, 0);
    EXPECT_GE(player.m_Changed, 8);
}

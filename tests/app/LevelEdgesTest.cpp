// The edges of the screen on every shipped level, in the 1366 x 768 window: once the preloader
// has gone, the top row of pixels is the HUD's bar across the whole width and the leftmost column
// below it is the level's picture, none of them the black of the cleared screen.
#include "ChildTest.h"
#include "FixedStepGame.h"
#include "Handlers.h"
#include "TemporaryHome.h"

#include "core/GameApplication.h"
#include "platform/OperatingSystem.h"
#include "platform/RenderDevice.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "render/Render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
constexpr int MAX_TURNS = 2000;
// The bar's height: below it the left column shows the level.
constexpr int HUD_ROWS = 64;

struct SEdges
{
    int width = 0;
    int height = 0;
    std::vector<int> blackInTopRow;    // x of each black pixel
    std::vector<int> blackInLeftColumn; // y of each black pixel
    bool read = false;
};

SEdges EdgesOfLevel(int level, bool gv)
{
    const TemporaryHome home("tvz_edges");
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);
    // A screen larger than the window: the game plays in its 1366 x 768 window.
    if (auto* os = dynamic_cast<TVZ::COperatingSystem*>(app.m_OperatingSystem))
        os->m_ScreenQuery = [] {
            TVZ::SScreenInfo screen;
            screen.width = 1920;
            screen.height = 1080;
            return screen;
        };

    SEdges edges;
    int turn = 0;
    int shownFor = 0; // turns since the preloader went
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        ++turn;
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (scene && turn == 1)
        {
            app.SetFullscreen(false);
            scene->StartLevel(level, gv);
        }
        HandleUpdate();
        if (scene && scene->GetPreloader() && scene->GetPreloader()->IsReady())
            scene->GetPreloader()->OnMouseUp(TVZ::Vector(), 0);
        if (scene && !scene->GetPreloader())
            ++shownFor;
        if (edges.read || turn > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    // The frame is read before it is shown, once the preloader's fade is well over.
    app.SetDrawHandler([&] {
        HandleDraw();
        if (shownFor < 30 || edges.read)
            return;
        TVZ::CRender& render = app.m_Render;
        render.Flush(true);
        render.GetDevice()->GetOutputSize(edges.width, edges.height);
        std::vector<uint8_t> row(static_cast<size_t>(edges.width) * 3);
        std::vector<uint8_t> column(static_cast<size_t>(edges.height) * 3);
        if (!render.ReadPixels(0, 0, edges.width, 1, row.data()) || !render.ReadPixels(0, 0, 1, edges.height, column.data()))
            return;
        const auto black = [](const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; };
        for (int x = 0; x < edges.width; ++x)
            if (black(&row[static_cast<size_t>(x) * 3]))
                edges.blackInTopRow.push_back(x);
        for (int y = HUD_ROWS; y < edges.height; ++y)
            if (black(&column[static_cast<size_t>(y) * 3]))
                edges.blackInLeftColumn.push_back(y);
        edges.read = true;
    });
    app.Run();
    return edges;
}

void ExpectCovered(int level, bool gv = false)
{
    const SEdges edges = EdgesOfLevel(level, gv);
    ASSERT_TRUE(edges.read) << "the level's frame was not read back";
    EXPECT_EQ(edges.width, 1366);
    EXPECT_EQ(edges.height, 768);
    EXPECT_TRUE(edges.blackInTopRow.empty())
        << edges.blackInTopRow.size() << " black pixels in the top row, the first at x " << edges.blackInTopRow.front();
    EXPECT_TRUE(edges.blackInLeftColumn.empty()) << edges.blackInLeftColumn.size()
                                                 << " black pixels in the left column, the first at y "
                                                 << edges.blackInLeftColumn.front();
}
} // namespace

TEST(LevelEdges, EveryShippedLevelCoversTheTopRowAndTheLeftColumn)
{
    for (const char* child : {"LevelEdges.DISABLED_ChildLevelOne", "LevelEdges.DISABLED_ChildLevelTwo",
                              "LevelEdges.DISABLED_ChildLevelThree", "LevelEdges.DISABLED_ChildLevelFifteen",
                              "LevelEdges.DISABLED_ChildBonusLevelOne"})
    {
        SCOPED_TRACE(child);
        ExpectPassedInChild(child);
    }
}

TEST(LevelEdges, DISABLED_ChildLevelOne)
{
    ExpectCovered(1);
}

TEST(LevelEdges, DISABLED_ChildLevelTwo)
{
    ExpectCovered(2);
}

TEST(LevelEdges, DISABLED_ChildLevelThree)
{
    ExpectCovered(3);
}

TEST(LevelEdges, DISABLED_ChildLevelFifteen)
{
    ExpectCovered(15);
}

TEST(LevelEdges, DISABLED_ChildBonusLevelOne)
{
    ExpectCovered(1, true);
}

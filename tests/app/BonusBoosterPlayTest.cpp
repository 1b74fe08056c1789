// Level 3 played with its bonuses and boosters by the mouse alone, through the window's event
// path, on the shipped data: the player swaps the crown for the hat, builds the companion's
// barracks (which bring the pocket clock and its window, closed by its button), takes the
// walking bonus once it is ready, brings the sawmill's waiting goods in with the hat and then
// finishes its next goods with the gloves. The counters, the profile and the drawn screen are
// read back. With the variable TVZ_SHOTS set to a folder, the frames of the bonus bar and of the
// booster window are written there (PPM) to be looked at.
#include "ChildTest.h"
#include "LevelVisit.h"

#include "objects/buildings/ProducingBuilding.h"
#include "persons/orders/GameActionManager.h"
#include "play/FindTagged.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/windows/BoosterWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using TVZ::Vector;
using TVZ::tarvel::ui::CBaseWidget;
using Boosters = CGameBoosterManager;
using Bonuses = CGameBonusManager;

namespace
{
// Longer than any wait of the run: a step that waits this long has failed.
constexpr int PATIENCE = 4000;

// The middle of a widget's drawn rectangle, in design units.
Vector Middle(const CBaseWidget& widget)
{
    Vector sum;
    for (const Vector& corner : widget.GetCorners())
        sum = sum + corner;
    return TVZ::Vector(sum.x * 0.25f, sum.y * 0.25f, 0.0f);
}

struct SRgb
{
    int r = -1, g = -1, b = -1;
};

// The pixel of a frame at a design point (all -1 off the frame).
SRgb At(const LevelVisit::SFrame& frame, const Vector& design)
{
    const SDL_Point p = ToWindow(design);
    if (!frame.Inside(p.x, p.y))
        return {};
    const uint8_t* c = frame.At(p.x, p.y);
    return {c[0], c[1], c[2]};
}

void Save(const LevelVisit::SFrame& frame, const char* name)
{
    const char* folder = std::getenv("TVZ_SHOTS");
    if (!folder || !*folder || frame.rgb.empty())
        return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
        std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), file);
        std::fclose(file);
    }
}

Boosters::SBooster* Booster(CSceneDuskhollow& scene, const char* id)
{
    Boosters* boosters = scene.GetBoosterManager();
    return boosters ? boosters->FindBooster(id) : nullptr;
}

CProducingBuilding* Sawmill(CSceneDuskhollow& scene)
{
    for (CBasePathObject* object : scene.GetField().GetBuildings())
    {
        if (auto* building = dynamic_cast<CProducingBuilding*>(object))
            return building;
    }
    return nullptr;
}

CBasePathObject* Building(CSceneDuskhollow& scene, const std::string& type)
{
    for (CBasePathObject* object : scene.GetField().GetBuildings())
    {
        if (object->GetResourceId() == type)
            return object;
    }
    return nullptr;
}

// Whether a golden pixel lies on the frame along a short vertical line (a ring's edge).
bool GoldenAlong(const LevelVisit::SFrame& frame, const Vector& from, float length, SRgb& seen)
{
    for (float dy = 0.0f; dy <= length; dy += 1.0f)
    {
        seen = At(frame, from + Vector(0, dy, 0));
        if (seen.r > 180 && seen.g > seen.b + 60)
            return true;
    }
    return false;
}

// What the run saw, read after it.
struct SSeen
{
    bool hatWorn = false;
    bool barracksOrdered = false;
    int barracksLevel = 0;
    bool windowShown = false;
    std::string windowBooster;
    SRgb windowPanel, windowPicture;
    bool windowClosed = false;
    bool clockOnOffer = false;
    bool pairShown = false;
    bool bonusWorking = false;
    float walkEffect = 1.0f;
    bool bonusRingGolden = false;
    SRgb bonusRing;
    bool handsUsed = false;
    bool productWaits = false;
    bool hatUsed = false;
    int woodBefore = -1, woodAfter = -1;
    std::wstring woodText;
    std::string wornHead, wornRightHand;
    int trophy4 = 0;
    bool done = false;
};

// One step of the visit: it acts on its first turn (or when its condition holds) and is done
// when `check` says so or its patience runs out.
LevelVisit::SStep Step(std::function<bool(CSceneDuskhollow&, int)> turn, std::function<void(CSceneDuskhollow&)> drawn = nullptr)
{
    return {[turn = std::move(turn)](CSceneDuskhollow& scene, int t) { return turn(scene, t) || t > PATIENCE; }, std::move(drawn)};
}

bool Visit(SSeen& seen)
{
    LevelVisit visit(3, false);
    auto frame = std::make_shared<LevelVisit::SFrame>();
    const auto keepFrame = [frame](CSceneDuskhollow&) { *frame = LevelVisit::ReadFrame(); };
    auto clickedAt = std::make_shared<int>(-1);

    // The pair button swaps the crown worn at the start for the hat.
    visit.WhilePlaying(Step([&seen](CSceneDuskhollow& scene, int turn) {
        CBaseWidget* layer = scene.GetLayout().GetFullScreenLayer();
        CBaseWidget* pair = layer ? layer->GetChildByName("0_1", false) : nullptr;
        if (pair && turn == 5)
            Click(Middle(*pair));
        const Boosters::SBooster* hat = Booster(scene, "hat");
        seen.hatWorn = hat && hat->worn;
        return seen.hatWorn;
    }));
    // The companion's barracks are ordered; once built they announce the clock.
    visit.WhilePlaying(Step([&seen](CSceneDuskhollow& scene, int turn) {
        CBasePathObject* barracks = Building(scene, "building_warrior");
        if (!barracks)
            return true;
        if (turn % 100 == 0 && !seen.barracksOrdered)
            Click(barracks->GetWorldTransform().position + Vector(0, -8, 0));
        seen.barracksOrdered = seen.barracksOrdered || CGameActionManager::GetSceneQueue().HasAction(barracks);
        if (const auto* building = dynamic_cast<const CBaseBuilding*>(barracks))
            seen.barracksLevel = building->GetLevel();
        const CBoosterWindow* window = CKeptWindow<CBoosterWindow>::Get();
        return window && window->IsShown();
    }));
    // The window once its opening is over: read back, then closed by its button.
    visit.WhilePlaying(Step(
        [&seen, frame](CSceneDuskhollow& scene, int turn) {
            CBoosterWindow* window = CKeptWindow<CBoosterWindow>::Get();
            if (!window)
                return true;
            if (turn == 30)
            {
                seen.windowShown = window->IsShown();
                seen.windowBooster = window->GetBoosterId();
                Save(*frame, "booster_window");
                seen.windowPanel = At(*frame, Middle(*window) + Vector(-210, 0, 0));
                if (CBaseWidget* picture = window->GetChildByTag(CBoosterWindow::TAG_IMAGE, true))
                    seen.windowPicture = At(*frame, Middle(*picture) + Vector(-30, 0, 0));
                if (CBaseWidget* close = window->GetChildByTag(CBoosterWindow::TAG_CLOSE, true))
                    Click(Middle(*close));
            }
            const Boosters::SBooster* clock = Booster(scene, "clock");
            seen.clockOnOffer = clock && clock->unlocked;
            CBaseWidget* layer = scene.GetLayout().GetFullScreenLayer();
            CBaseWidget* pair = layer ? layer->GetChildByName("4_3", false) : nullptr;
            seen.pairShown = pair && pair->IsVisible();
            seen.windowClosed = turn > 30 && !window->IsShown() && !window->GetParent();
            return seen.windowClosed;
        },
        keepFrame));
    // The walking bonus, clicked once it is ready; the bar read back while it works.
    visit.WhilePlaying(Step(
        [&seen, frame, clickedAt](CSceneDuskhollow& scene, int turn) {
            Bonuses* bonuses = scene.GetBonusManager();
            Bonuses::SBonusMarker* walk = bonuses ? bonuses->GetMarker(Bonuses::KIND_WALK) : nullptr;
            if (!walk || !walk->button.Get())
                return true;
            if (walk->state == Bonuses::STATE_READY && *clickedAt < 0)
            {
                Click(Middle(*walk->button.Get()));
                *clickedAt = turn;
            }
            if (*clickedAt < 0 || turn < *clickedAt + 10)
                return false;
            seen.bonusWorking = walk->state == Bonuses::STATE_WORKING;
            seen.walkEffect = bonuses->GetWorkingEffect(Bonuses::KIND_WALK);
            // The ready ring around the medallion, across its top edge.
            seen.bonusRingGolden = GoldenAlong(*frame, Middle(*walk->button.Get()) + Vector(0, -36, 0), 10.0f, seen.bonusRing);
            Save(*frame, "bonus_bar");
            return true;
        },
        keepFrame));
    // The hat brings the goods waiting at the sawmill in.
    visit.WhilePlaying(Step([&seen](CSceneDuskhollow& scene, int turn) {
        Boosters::SBooster* hat = Booster(scene, "hat");
        CProducingBuilding* sawmill = Sawmill(scene);
        if (!hat || !hat->slot.Get() || !sawmill)
            return true;
        const bool waiting = sawmill->GetProductionTimer() < 0.0f && sawmill->GetCurrentProduct();
        if (!seen.hatUsed && waiting && hat->state == E_BOOSTER_READY && turn % 20 == 0)
        {
            seen.woodBefore = scene.GetResources().Get(E_RESOURCE_WOOD);
            Click(Middle(*hat->slot.Get()));
        }
        seen.hatUsed = scene.GetBoosterManager()->GetUsedIds().count("hat") != 0;
        if (!seen.hatUsed)
            return false;
        seen.woodAfter = scene.GetResources().Get(E_RESOURCE_WOOD);
        // The wood counter of the HUD's counters.
        if (CBaseWidget* counters = scene.GetLayout().FindPart(CSceneDuskhollow::TAG_HUD_TOGGLE))
        {
            if (auto* counter = FindTagged<TVZ::tarvel::ui::CTextWidget>(*counters, 401))
                seen.woodText = counter->GetText();
        }
        return seen.woodAfter > seen.woodBefore && seen.woodText == std::to_wstring(seen.woodAfter);
    }));
    // Once the hat's effect is over, the gloves finish the sawmill's next goods, which come out
    // and wait.
    visit.WhilePlaying(Step([&seen](CSceneDuskhollow& scene, int turn) {
        Boosters::SBooster* hands = Booster(scene, "hands");
        CProducingBuilding* sawmill = Sawmill(scene);
        if (!hands || !hands->slot.Get() || !sawmill)
            return true;
        const bool producing = sawmill->GetProductionTimer() > 0.0f;
        const bool hatInEffect = scene.GetBoosterManager()->IsBoosterActive("hat");
        if (!seen.handsUsed && producing && !hatInEffect && hands->state == E_BOOSTER_READY && turn % 20 == 0)
            Click(Middle(*hands->slot.Get()));
        seen.handsUsed = scene.GetBoosterManager()->GetUsedIds().count("hands") != 0;
        seen.productWaits = seen.handsUsed && sawmill->GetProductionTimer() < 0.0f && sawmill->GetCurrentProduct();
        return seen.productWaits;
    }));
    visit.WhilePlaying(Step([&seen](CSceneDuskhollow&, int) {
        if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        {
            seen.wornHead = player->GetWornBooster(Boosters::SlotIndex("head"));
            seen.wornRightHand = player->GetWornBooster(Boosters::SlotIndex("right_hand"));
            seen.trophy4 = player->GetTrophies()["trophy_4"].count;
        }
        seen.done = true;
        return true;
    }));
    return visit.Run();
}
} // namespace

TEST(BonusBoosterPlay, LevelThreeWithABonusAndBoostersByTheMouse)
{
    ExpectPassedInChild("BonusBoosterPlay.DISABLED_ChildLevelThree");
}

TEST(BonusBoosterPlay, DISABLED_ChildLevelThree)
{
    SSeen seen;
    EXPECT_TRUE(Visit(seen));
    EXPECT_TRUE(seen.done);
    // The pair's button put the hat on.
    EXPECT_TRUE(seen.hatWorn);
    // The barracks brought the clock's window, whose button closed it; the clock is on offer
    // now and its pair's button shows.
    EXPECT_TRUE(seen.barracksOrdered);
    EXPECT_EQ(seen.barracksLevel, 1);
    EXPECT_TRUE(seen.windowShown);
    EXPECT_EQ(seen.windowBooster, "clock");
    EXPECT_TRUE(seen.windowClosed);
    EXPECT_TRUE(seen.clockOnOffer);
    EXPECT_TRUE(seen.pairShown);
    // The window's dark blue panel, and the clock's golden case in its picture.
    EXPECT_GT(seen.windowPanel.b, seen.windowPanel.r) << seen.windowPanel.r << " " << seen.windowPanel.g << " " << seen.windowPanel.b;
    EXPECT_LT(seen.windowPanel.r, 110);
    EXPECT_GT(seen.windowPicture.r, 180) << seen.windowPicture.r << " " << seen.windowPicture.g << " " << seen.windowPicture.b;
    EXPECT_GT(seen.windowPicture.r, seen.windowPicture.b + 80);
    // The walking bonus works at its factor, its medallion ringed in gold.
    EXPECT_TRUE(seen.bonusWorking);
    EXPECT_FLOAT_EQ(seen.walkEffect, 1.6f);
    EXPECT_TRUE(seen.bonusRingGolden) << seen.bonusRing.r << " " << seen.bonusRing.g << " " << seen.bonusRing.b;
    // The hat brought the waiting goods in: the counter shows the new stock; the gloves finished
    // the next ones.
    EXPECT_TRUE(seen.hatUsed);
    EXPECT_GT(seen.woodAfter, seen.woodBefore);
    EXPECT_EQ(seen.woodText, std::to_wstring(seen.woodAfter));
    EXPECT_TRUE(seen.handsUsed);
    EXPECT_TRUE(seen.productWaits);
    // What is worn stays in the profile; the boosters acted on buildings.
    EXPECT_EQ(seen.wornHead, "hat");
    EXPECT_EQ(seen.wornRightHand, "hands");
    EXPECT_GE(seen.trophy4, 2);
}

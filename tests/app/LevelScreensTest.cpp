// What a player sees on each shipped level, read back from the frames the program object draws:
// the information panel stays below the start board and the HUD; nothing of the level lies
// under the HUD or the board's hints; no goal is met when the level starts; the pointer on the
// middle of each object's picture selects that object, whose click area covers its picture, and
// opens a panel that names the object and says what it needs or gives; a click there orders it;
// once the goals are met the hero and the workers walk to the finish along the roads.
#include "ChildTest.h"
#include "LevelVisit.h"

#include "core/StringsManager.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameActionManager.h"
#include "play/GameTasks.h"
#include "play/InfoPanel.h"
#include "play/windows/WinWindow.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using TVZ::Vector;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// The summed difference of two pixels' channels.
int Distance(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// A pixel of the frame at a design point (null off the frame).
const uint8_t* PixelAt(const LevelVisit::SFrame& frame, const Vector& design)
{
    const SDL_Point at = ToWindow(design);
    return frame.Inside(at.x, at.y) ? frame.At(at.x, at.y) : nullptr;
}

// The information panel shows a message and is moved with its bottom centre to a point, its
// background tinted red so that its pixels tell. The frames before and after are compared at
// two points: `covered` lies on what must stay in front of the panel, `open` on a part of the
// panel that nothing covers.
LevelVisit::SStep PanelBehind(const char* what, Vector bottomCentre, Vector covered, Vector open)
{
    struct SState
    {
        LevelVisit::SFrame without, with;
    };
    auto state = std::make_shared<SState>();
    return {[=](CSceneDuskhollow& scene, int turn) {
                CInfoPanel* panel = scene.GetInfoPanel();
                if (!panel)
                {
                    ADD_FAILURE() << "no information panel";
                    return true;
                }
                if (turn == 1)
                    panel->ShowMessage("info_panel_gives");
                if (turn == 30)
                {
                    panel->SetPosition(bottomCentre);
                    if (TVZ::tarvel::ui::CImageWidget* background = panel->GetBackground())
                        background->SetColor(TVZ::Color(background->GetOwnColor().GetA(), 255, 0, 0), true);
                }
                if (turn < 32)
                    return false;
                SCOPED_TRACE(what);
                const uint8_t* before = PixelAt(state->without, open);
                const uint8_t* after = PixelAt(state->with, open);
                const uint8_t* frontBefore = PixelAt(state->without, covered);
                const uint8_t* frontAfter = PixelAt(state->with, covered);
                EXPECT_TRUE(before && after && frontBefore && frontAfter) << "points off the frame";
                if (before && after && frontBefore && frontAfter)
                {
                    // The panel is there where nothing covers it ...
                    EXPECT_GT(Distance(before, after), 80);
                    // ... and behind what must stay in front of it.
                    EXPECT_LT(Distance(frontBefore, frontAfter), 60)
                        << "before " << int(frontBefore[0]) << "," << int(frontBefore[1]) << "," << int(frontBefore[2])
                        << " after " << int(frontAfter[0]) << "," << int(frontAfter[1]) << "," << int(frontAfter[2]);
                }
                panel->Hide();
                return true;
            },
            [=](CSceneDuskhollow& scene) {
                // The frame of turn 0 (no panel yet), then those with the panel in its place.
                const CInfoPanel* panel = scene.GetInfoPanel();
                if (state->without.rgb.empty())
                    state->without = LevelVisit::ReadFrame();
                else if (panel && panel->GetPosition() == bottomCentre)
                    state->with = LevelVisit::ReadFrame();
            }};
}

// One object's pictures drawn alone: the window pixels they cover (at least half opaque).
struct SPicture
{
    std::vector<SDL_Point> pixels;
    SDL_Point low{0, 0}, high{-1, -1};

    bool Empty() const { return pixels.empty(); }
    void Add(int x, int y)
    {
        if (pixels.empty())
            low = high = {x, y};
        pixels.push_back({x, y});
        low = {std::min(low.x, x), std::min(low.y, y)};
        high = {std::max(high.x, x), std::max(high.y, y)};
    }
    // The pixel of the picture nearest to the middle of its box, as a design point.
    Vector Middle() const
    {
        const int mx = (low.x + high.x) / 2, my = (low.y + high.y) / 2;
        SDL_Point best = pixels.front();
        long bestDistance = -1;
        for (const SDL_Point& p : pixels)
        {
            const long d = static_cast<long>(p.x - mx) * (p.x - mx) + static_cast<long>(p.y - my) * (p.y - my);
            if (bestDistance < 0 || d < bestDistance)
            {
                bestDistance = d;
                best = p;
            }
        }
        return ToDesign(best.x, best.y);
    }
};

// Draws a widget alone, once on black and once on white; a pixel is its picture's where it
// hides at least half of what lies behind it. The frame is drawn again after.
SPicture DrawAlone(CBaseWidget* widget)
{
    TVZ::CRender& render = g_Application->m_Render;
    LevelVisit::SFrame onBlack, onWhite;
    for (uint32_t clear : {0xFF000000u, 0xFFFFFFFFu})
    {
        render.SetClearColor(clear);
        render.BeginFrame();
        if (widget)
            widget->DrawChildren();
        (clear == 0xFF000000u ? onBlack : onWhite) = LevelVisit::ReadFrame();
    }
    render.SetClearColor(0xFF000000u);
    render.BeginFrame();
    HandleDraw();
    SPicture picture;
    if (onBlack.rgb.empty() || onWhite.rgb.size() != onBlack.rgb.size())
        return picture;
    for (int y = 0; y < onBlack.height; ++y)
    {
        for (int x = 0; x < onBlack.width; ++x)
        {
            const uint8_t* b = onBlack.At(x, y);
            const uint8_t* w = onWhite.At(x, y);
            // How much of the background shows through, in three channels of 255.
            const int through = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
            if (through <= 3 * 255 / 2)
                picture.Add(x, y);
        }
    }
    return picture;
}

// The window rectangle (low and high corners) of a widget.
struct SBox
{
    SDL_Point low{0, 0}, high{-1, -1};
    bool Contains(const SDL_Point& p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
};
SBox BoxOf(const CBaseWidget& widget)
{
    SBox box;
    bool first = true;
    for (const Vector& corner : widget.GetCorners())
    {
        const SDL_Point p = ToWindow(corner);
        box.low = first ? p : SDL_Point{std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = first ? p : SDL_Point{std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
        first = false;
    }
    return box;
}

// What the level draws (its decor, path objects and persons; not its ground, which fills the
// screen, nor its fog) stays clear of the HUD and of the start board's hints: each of its
// widgets is drawn alone, and none of its pixels lies in their rectangles.
LevelVisit::SStep NothingUnderTheHud()
{
    struct SState
    {
        std::vector<CBaseWidget*> widgets;
        size_t index = 0;
        std::vector<SBox> hud;
    };
    auto state = std::make_shared<SState>();
    return {[state](CSceneDuskhollow& scene, int turn) {
                if (turn == 0)
                {
                    // Every visible part of the HUD (the top bar's container) and of the start
                    // board's hints, with their visible parts.
                    const auto addBoxes = [&state](const CBaseWidget& part, int depth, auto&& self) -> void {
                        if (!part.IsVisible())
                            return;
                        // A plain container draws nothing of its own: only its parts count.
                        const bool container = typeid(part) == typeid(CBaseWidget);
                        if (!container && part.GetSize().x > 0.0f && part.GetSize().y > 0.0f)
                            state->hud.push_back(BoxOf(part));
                        if (depth > 0)
                        {
                            for (const CBaseWidget* child : part.GetChildren())
                                self(*child, depth - 1, self);
                        }
                    };
                    const CBaseWidget* bar = scene.GetLayout().FindPart(CSceneDuskhollow::TAG_TOP_BAR);
                    EXPECT_TRUE(bar && bar->GetParent()) << "no top bar";
                    if (bar && bar->GetParent())
                        addBoxes(*bar->GetParent(), 3, addBoxes);
                    for (int tag : {int(CSceneDuskhollow::TAG_START_ITEMS_A), int(CSceneDuskhollow::TAG_START_ITEMS_B)})
                    {
                        if (const CBaseWidget* hints = scene.GetLayout().FindPart(tag))
                            addBoxes(*hints, 2, addBoxes);
                    }
                    const CField& field = scene.GetField();
                    CBaseWidget* objects = field.GetObjectsLayer();
                    CBaseWidget* level = objects ? objects->GetParent() : nullptr;
                    const Vector half = TVZ::tarvel::ui::GetWidgetScreenSize().Scale(0.5f);
                    const int screenWidth = ToWindow(half).x - ToWindow(half.Scale(-1.0f)).x;
                    for (CBaseWidget* part : level ? level->GetChildren() : std::vector<CBaseWidget*>{})
                    {
                        const SBox box = BoxOf(*part);
                        const bool ground = box.high.x - box.low.x >= screenWidth * 9 / 10;
                        const bool fog = part->GetName() == "fog";
                        if (!part->IsVisible() || ground || fog)
                            continue;
                        // Containers (the decor, the objects layer) by their children.
                        if (part->GetSize().x == 0.0f && !part->GetChildren().empty())
                        {
                            for (CBaseWidget* child : part->GetChildren())
                            {
                                if (child->IsVisible())
                                    state->widgets.push_back(child);
                            }
                        }
                        else
                        {
                            state->widgets.push_back(part);
                        }
                    }
                    EXPECT_FALSE(state->widgets.empty());
                    return false;
                }
                return state->index >= state->widgets.size();
            },
            [state](CSceneDuskhollow&) {
                if (state->index >= state->widgets.size())
                    return;
                CBaseWidget* widget = state->widgets[state->index++];
                const SPicture picture = DrawAlone(widget);
                size_t under = 0;
                for (const SDL_Point& p : picture.pixels)
                {
                    under += std::any_of(state->hud.begin(), state->hud.end(), [&p](const SBox& box) { return box.Contains(p); })
                                 ? 1
                                 : 0;
                }
                auto* object = dynamic_cast<CBasePathObject*>(widget);
                EXPECT_EQ(under, 0u) << (object ? object->GetConfigKey() : widget->GetName()) << " at "
                                     << widget->GetPosition().x << "," << widget->GetPosition().y;
            }};
}

// Every goal that the level's scripts set is still open when the level starts: none is met by
// what the level starts with (a met goal leaves the goals line at once).
LevelVisit::SStep EveryGoalOpen(int level, bool gv)
{
    return {[level, gv](CSceneDuskhollow& scene, int) {
                pugi::xml_document path;
                const std::string file = std::string(TVZ_TEST_DATA_DIR) + (gv ? "/xml/levels_gv/" : "/xml/levels/") +
                                         std::to_string(level) + "/path.xml";
                EXPECT_TRUE(path.load_file(file.c_str())) << file;
                const std::string script = path.child("settings").attribute("after_init").value();
                size_t goals = 0;
                for (size_t at = script.find("g_Tasks:Add("); at != std::string::npos; at = script.find("g_Tasks:Add(", at + 1))
                    ++goals;
                EXPECT_GT(goals, 0u);
                const CGameTasks* tasks = scene.GetTasks();
                if (!tasks)
                {
                    ADD_FAILURE() << "no goals";
                    return true;
                }
                EXPECT_EQ(tasks->GetTasks().size(), goals);
                for (const CGameTasks::STask& task : tasks->GetTasks())
                    EXPECT_LT(task.current, task.required) << "goal of kind " << task.kind;
                return true;
            },
            nullptr};
}

// What was found for one object.
struct SObjectSeen
{
    CBasePathObject* object = nullptr;
    std::string key;
    bool hasInfo = true;
    bool complete = false;
    SPicture picture;
    float covered = 0.0f; // the share of the picture's pixels that the click area covers
    bool selected = false;
    bool panelShown = false;
    std::string caption;
    int lines = 0; // visible lines with items or a text of their own
    bool ordered = false;
    bool acted = false;   // ordered, or taken at once, or done taking clicks
    std::string refusal; // the message of a refused order
};

size_t TakenCount(CSceneDuskhollow& scene)
{
    const std::vector<CBasePathObject*>& objects = scene.GetField().GetObjects();
    return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](const CBasePathObject* o) { return o->IsTaked(); }));
}

// Every clickable object in turn: its picture is drawn alone and its click area measured; the
// pointer goes to the middle of the picture (two moves, as a hand on the mouse makes), which
// selects the object, and its panel opens. Then, with the developer keys S (no road barred) and
// T (every need covered) held, each object is clicked at that middle point.
LevelVisit::SStep EveryObject(std::vector<SObjectSeen>& seen)
{
    struct SState
    {
        size_t index = 0;
        int turn = 0;
        bool clicking = false;
        size_t takenBefore = 0;
    };
    auto state = std::make_shared<SState>();
    return {[state, &seen](CSceneDuskhollow& scene, int turn) {
                if (turn == 0)
                {
                    for (CBasePathObject* object : scene.GetField().GetObjects())
                    {
                        if (object->IsVisible() && object->GetCatchTouch() && !object->IsTaked())
                        {
                            SObjectSeen& entry = seen.emplace_back();
                            entry.object = object;
                            entry.key = object->GetConfigKey();
                            entry.hasInfo = object->HasInfo();
                            entry.complete = object->IsComplete();
                        }
                    }
                    return false;
                }
                if (state->index >= seen.size())
                {
                    if (state->clicking)
                        return true;
                    state->clicking = true;
                    state->index = 0;
                    g_Application->m_Config.SetBool("cheats", true);
                    g_Application->m_InputState.m_Keys['S'] = g_Application->m_InputState.m_Keys['T'] = true;
                }
                SObjectSeen& entry = seen[state->index];
                const int step = state->turn++;
                const auto next = [&] {
                    ++state->index;
                    state->turn = 0;
                    return false;
                };
                if (entry.picture.Empty())
                    return step == 0 ? false : next(); // its picture is drawn after this turn's frame
                const Vector middle = entry.picture.Middle();
                CGameActionManager& orders = CGameActionManager::GetSceneQueue();
                if (state->clicking)
                {
                    CInfoPanel* panel = scene.GetInfoPanel();
                    if (step == 0)
                    {
                        // A refusal puts its message into the panel at once (the panel that the
                        // pointer's move asks for fills only half a second later).
                        if (panel)
                            panel->SetCaption("");
                        state->takenBefore = TakenCount(scene);
                        Click(middle);
                    }
                    // The order is in the queue once the click is through (a guard's look may
                    // send its worker home soon after).
                    if (step == 4)
                        entry.ordered = orders.HasAction(entry.object);
                    if (step < 15)
                        return false;
                    // What takes no order acts at once: objects are taken, or it takes no more
                    // clicks.
                    entry.acted = entry.ordered || TakenCount(scene) > state->takenBefore || !entry.object->GetCatchTouch();
                    if (panel && panel->GetCaption().rfind("error_", 0) == 0)
                        entry.refusal = panel->GetCaption();
                    return next();
                }
                if (step == 1)
                {
                    size_t hit = 0;
                    for (const SDL_Point& p : entry.picture.pixels)
                        hit += entry.object->HitTest(ToDesign(p.x, p.y)) ? 1 : 0;
                    entry.covered = static_cast<float>(hit) / static_cast<float>(entry.picture.pixels.size());
                    MovePointer(middle);
                }
                if (step == 2)
                    MovePointer(middle + Vector(1, 0, 0));
                if (step == 4)
                    entry.selected = scene.GetField().GetSelectedObject() == entry.object;
                // The panel waits half a second, then fades in.
                if (step < 45)
                    return false;
                if (const CInfoPanel* panel = scene.GetInfoPanel())
                {
                    entry.panelShown = panel->GetColor().GetA() > 0;
                    entry.caption = panel->GetCaption();
                    for (const CInfoPanel::SLine& line : panel->GetLines())
                    {
                        if (line.visible && (!line.items.empty() || line.kind == E_INFO_LINE_CUSTOM))
                            ++entry.lines;
                    }
                }
                return next();
            },
            [state, &seen](CSceneDuskhollow&) {
                if (!state->clicking && state->turn == 1 && state->index < seen.size())
                    seen[state->index].picture = DrawAlone(seen[state->index].object->GetObjectContainer());
            }};
}

// The distance from a point to the nearest road of the level (an edge of its waypoint graph).
float DistanceToRoad(const CField& field, const Vector& at)
{
    float best = 1e9f;
    for (const SGamePoint* point : field.GetPoints())
    {
        for (const SGamePoint* next : point ? point->neighbours : std::vector<SGamePoint*>{})
        {
            const Vector a = point->position, d = next->position - a;
            const float length2 = d.x * d.x + d.y * d.y;
            float t = length2 > 0.0f ? ((at.x - a.x) * d.x + (at.y - a.y) * d.y) / length2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const Vector on = a + d.Scale(t);
            best = std::min(best, (at - on).GetLength());
        }
    }
    return best;
}

// The goals are met (by script) while the workers are out on their orders and the pointer rests
// on an object: the hero and the workers walk to the finish along the roads (each goes back onto
// its road first, the first leg of its walk, and is on a road from then on) until the win window
// shows, and the object's panel is gone.
LevelVisit::SStep WalkToTheFinish(std::vector<std::string>& offRoad)
{
    auto shownFor = std::make_shared<int>(0);
    return {[&offRoad, shownFor](CSceneDuskhollow& scene, int turn) {
                if (turn == 0)
                    TVZ::CLuaManager::GetInstance().RunWithThis(
                        nullptr, "for kind = E_TASK_FOOD, E_TASK_IRON do g_Tasks:Complete(kind, 1000) end");
                const CField& field = scene.GetField();
                std::vector<CPerson*> persons;
                for (CWorker* worker : field.GetPersons().GetWorkers())
                {
                    if (worker->IsActive())
                        persons.push_back(worker);
                }
                if (CZarvokh* hero = field.GetPersons().GetZarvokh())
                    persons.push_back(hero);
                for (CPerson* person : persons)
                {
                    if (!person->IsVisible() || person->GetState() != CPerson::STATE_WALKING || person->GetRouteIndex() < 0)
                        continue;
                    const float off = DistanceToRoad(field, person->GetPosition());
                    if (off > 3.0f && offRoad.size() < 20)
                        offRoad.push_back((person == field.GetPersons().GetZarvokh() ? "the hero" : "a worker") + std::string(" ") +
                                          std::to_string(static_cast<int>(off)) + " units off the road at " +
                                          std::to_string(static_cast<int>(person->GetPosition().x)) + "," +
                                          std::to_string(static_cast<int>(person->GetPosition().y)));
                }
                const bool won = scene.GetWinWindow() && scene.GetWinWindow()->IsShown();
                EXPECT_TRUE(won || turn < 60 * 50) << "no win a minute after the goals were met";
                if (won && ++*shownFor == 30)
                {
                    // The panel of the object under the pointer went when the goals were met.
                    const CInfoPanel* panel = scene.GetInfoPanel();
                    EXPECT_TRUE(panel && panel->GetColor().GetA() == 0 && !panel->IsShowPending());
                }
                return *shownFor >= 30 || turn >= 60 * 50;
            },
            nullptr};
}

// Orders that may be refused at a level's start: the performer is not on the level yet (the
// companion and the master come with their buildings), or a guard stands on the road.
bool RefusedForWhoWouldGo(const std::string& refusal)
{
    return refusal.find("companion") != std::string::npos || refusal.find("master") != std::string::npos ||
           refusal == "error_guard_on_road";
}

void CheckLevel(int level, bool gv)
{
    LevelVisit visit(level, gv);
    // The start board (its middle band) and the top bar stay in front of the panel, which
    // reaches past the board's right end and below the top bar.
    visit.WhileBoardShows(PanelBehind("the start board", Vector(260, 60, 0), Vector(230, 30, 0), Vector(310, 30, 0)));
    visit.WhileBoardShows(PanelBehind("the top bar", Vector(-400, -290, 0), Vector(-400, -328, 0), Vector(-400, -305, 0)));
    visit.WhileBoardShows(NothingUnderTheHud());
    visit.WhileBoardShows(EveryGoalOpen(level, gv));
    std::vector<SObjectSeen> seen;
    visit.WhilePlaying(EveryObject(seen));
    std::vector<std::string> offRoad;
    visit.WhilePlaying(WalkToTheFinish(offRoad));
    ASSERT_TRUE(visit.Run()) << "after " << visit.GetTurns() << " turns";

    for (const std::string& where : offRoad)
        ADD_FAILURE() << where;
    ASSERT_FALSE(seen.empty());
    TVZ::CStringsManager& strings = g_Application->m_Strings;
    for (const SObjectSeen& entry : seen)
    {
        std::printf("%-26s covered %.2f selected %d panel %d caption %-26s lines %d ordered %d acted %d %s\n",
                    entry.key.c_str(), entry.covered, entry.selected, entry.panelShown, entry.caption.c_str(), entry.lines,
                    entry.ordered, entry.acted, entry.refusal.c_str());
        // A spot of the scripts without a picture of its own.
        if (entry.picture.Empty())
            continue;
        SCOPED_TRACE(entry.key);
        EXPECT_GE(entry.covered, 0.9f);
        EXPECT_TRUE(entry.selected);
        if (entry.hasInfo)
        {
            EXPECT_TRUE(entry.panelShown);
            EXPECT_EQ(entry.caption, entry.key);
            EXPECT_NE(strings.GetText(entry.key), strings.GetDefaultText());
            EXPECT_GE(entry.lines, 1);
        }
        else
        {
            EXPECT_FALSE(entry.panelShown);
        }
        // A building at its highest level takes no more orders.
        if (!entry.complete)
        {
            EXPECT_TRUE(entry.acted || RefusedForWhoWouldGo(entry.refusal)) << entry.refusal;
        }
    }
}
} // namespace

TEST(LevelScreens, LevelOne)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildLevelOne");
}

TEST(LevelScreens, LevelTwo)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildLevelTwo");
}

TEST(LevelScreens, LevelThree)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildLevelThree");
}

TEST(LevelScreens, LevelFifteen)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildLevelFifteen");
}

TEST(LevelScreens, BonusLevelOne)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildBonusLevelOne");
}

// Two made levels of the meadow template, one as it is and one mirrored.
TEST(LevelScreens, MadeLevelFour)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildMadeLevelFour");
}

TEST(LevelScreens, MadeLevelNine)
{
    ExpectPassedInChild("LevelScreens.DISABLED_ChildMadeLevelNine");
}

TEST(LevelScreens, DISABLED_ChildLevelOne)
{
    CheckLevel(1, false);
}

TEST(LevelScreens, DISABLED_ChildLevelTwo)
{
    CheckLevel(2, false);
}

TEST(LevelScreens, DISABLED_ChildLevelThree)
{
    CheckLevel(3, false);
}

TEST(LevelScreens, DISABLED_ChildLevelFifteen)
{
    CheckLevel(15, false);
}

TEST(LevelScreens, DISABLED_ChildBonusLevelOne)
{
    CheckLevel(1, true);
}

TEST(LevelScreens, DISABLED_ChildMadeLevelFour)
{
    CheckLevel(4, false);
}

TEST(LevelScreens, DISABLED_ChildMadeLevelNine)
{
    CheckLevel(9, false);
}

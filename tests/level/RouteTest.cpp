/*
 * Checks on small hand-built fields which route the field picks between two points, what it
 * reports when every road is barred, and which free worker is chosen for an object. Points are
 * added first, because edges and objects name them by id. In the edge text "0-1" is a two-way road
 * and "0>1" a one-way road. FindRoute returns the clean route and leaves the blocker, the barred
 * route, the found routes and the length in the field, so those are read after a search and before
 * the next one.
 */
#include "ConsoleCapture.h"
#include "LevelFixture.h"

#include <gtest/gtest.h>

using fixtures::CLevelField;

namespace
{
// At most one of route and blockedRoute is filled: a clean route leaves the barred one empty, and
// both are empty when no road exists at all. Both lists include the start and the target.
struct RouteCase
{
    const char* name;
    int points;
    // The order of the edges matters, since it sets the order of each point's neighbours and so
    // decides ties.
    const char* edges;
    std::vector<std::pair<int, bool>> objects; // (point, blocking), in the objects list's order
    int start;
    int target;
    std::vector<int> route;
    std::vector<int> blockedRoute;
    int blocker; // index into objects of the first blocker, -1 for none
};

// In "every road barred" the roads are 0-2-4-3 and 0-1-3, each with a blocker. The second is
// shorter, so it is reported, and the blocker is index 1, the object on point 1. In "fewest
// points" 0-1-4-5-3 has five points and 0-2-3 three, so the later neighbour of the start wins.
const RouteCase kRouteCases[] = {
    {"tie: the earlier neighbour of the start wins", 4, "0-1 0-2 1-3 2-3", {}, 0, 3, {0, 1, 3}, {}, -1},
    {"tie: listed the other way round", 4, "0-2 0-1 1-3 2-3", {}, 0, 3, {0, 2, 3}, {}, -1},
    {"tie decided further on", 6, "0-1 1-2 1-4 2-5 4-5", {}, 0, 5, {0, 1, 2, 5}, {}, -1},
    {"fewest points beat the neighbour order", 6, "0-1 1-4 4-5 5-3 0-2 2-3", {}, 0, 3, {0, 2, 3}, {}, -1},
    {"a clean detour beats a shorter barred road", 5, "0-1 1-2 0-3 3-4 4-2", {{1, true}}, 0, 2, {0, 3, 4, 2}, {}, -1},
    {"an object that does not block bars nothing", 3, "0-1 1-2", {{1, false}}, 0, 2, {0, 1, 2}, {}, -1},
    {"start and target are never barred", 3, "0-1 1-2", {{0, true}, {2, true}}, 0, 2, {0, 1, 2}, {}, -1},
    {"every road barred: the shortest barred road", 5, "0-2 2-4 4-3 0-1 1-3", {{2, true}, {1, true}}, 0, 3, {}, {0, 1, 3}, 1},
    {"barred tie: the first found", 4, "0-1 0-2 1-3 2-3", {{2, true}, {1, true}}, 0, 3, {}, {0, 1, 3}, 1},
    {"the blocker nearest to the start", 4, "0-1 1-2 2-3", {{2, true}, {1, true}}, 0, 3, {}, {0, 1, 2, 3}, 1},
    {"the first blocking object on a point", 3, "0-1 1-2", {{1, false}, {1, true}, {1, true}}, 0, 2, {}, {0, 1, 2}, 1},
    {"a one-way road is walked one way", 3, "0>1 1>2", {}, 0, 2, {0, 1, 2}, {}, -1},
    {"and not the other", 3, "0>1 1>2", {}, 2, 0, {}, {}, -1},
    {"a one-way road forces a detour", 4, "2>0 0-1 1>3 3-2", {}, 1, 2, {1, 3, 2}, {}, -1},
    {"which the way back does not need", 4, "2>0 0-1 1>3 3-2", {}, 2, 1, {2, 0, 1}, {}, -1},
    {"an unreachable target", 4, "0-1 2-3", {{1, true}}, 0, 3, {}, {}, -1},
    {"start equal to the target", 3, "0-1 1-2", {}, 1, 1, {}, {}, -1},
    {"unless the point lists itself", 3, "0-1 1-2 1>1", {}, 1, 1, {1, 1}, {}, -1},
    {"a point without neighbours", 2, "", {}, 0, 1, {}, {}, -1},
};

// The class is empty because it only carries the parameter type; each test builds its own field.
class RouteCases : public ::testing::TestWithParam<RouteCase>
{
};
} // namespace

TEST_P(RouteCases, FindsTheRouteOrWhatBarsIt)
{
    const RouteCase& c = GetParam();
    CLevelField level;
    level.AddPoints(c.points);
    level.AddEdges(c.edges);
    // The created objects are kept in table order, so that the blocker index can be turned into a
    // pointer.
    std::vector<CBasePathObject*> objects;
    for (const auto& [point, blocking] : c.objects)
        objects.push_back(level.AddObject(point, blocking));
    CField& field = level.Field();

    // This search must come first, as all checks below read what it leaves behind.
    EXPECT_EQ(field.FindRoute(c.start, c.target), c.route);
    EXPECT_EQ(field.GetBlockedRoute(), c.blockedRoute);
    EXPECT_EQ(field.GetFirstBlocker(), c.blocker < 0 ? nullptr : objects[static_cast<size_t>(c.blocker)]);
    if (c.route.empty())
    {
        EXPECT_TRUE(field.GetFoundRoutes().empty());
        // 9999 stands for no barred route. Otherwise the count leaves out one end, so {0, 1, 3}
        // gives 2.
        EXPECT_EQ(field.GetBlockedRoutePointCount(),
                  c.blockedRoute.empty() ? 9999 : static_cast<int>(c.blockedRoute.size()) - 1);
    }
    else
    {
        ASSERT_EQ(field.GetFoundRoutes().size(), 1u);
        // The kept route lacks the target: {0, 1, 3} is stored as {0, 1}.
        EXPECT_EQ(field.GetFoundRoutes()[0], std::vector<int>(c.route.begin(), c.route.end() - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RouteCases, ::testing::ValuesIn(kRouteCases),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             // The index is used because test names may not contain the spaces and
                             // punctuation of the case names.
                             return "case" + std::to_string(info.index);
                         });

TEST(Route, TheCheatBypassNeedsCheatsAndTheKeyS)
{
    struct Case
    {
        bool cheats;
        bool keyS;
        bool clean;
    };
    // One flag alone must not be enough, so each is also tried without the other. The object
    // stands on the only road, so a route can be found only by the bypass.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}})
    {
        CLevelField level;
        level.AddPoints(3);
        level.AddEdges("0-1 1-2");
        level.AddObject(1);
        level.SetBypass(c.cheats, c.keyS);
        EXPECT_EQ(level.Field().FindRoute(0, 2).empty(), !c.clean) << c.cheats << c.keyS;
        EXPECT_EQ(level.Field().GetFirstBlocker() == nullptr, c.clean);
    }
}

TEST(Route, LengthSumsTheEdgesWalkedOneWayEdgesIncluded)
{
    CLevelField level;
    CField& field = level.Field();
    // The first edge is 50 long (30 across, 40 down) and the second 100, which gives the 150
    // expected below.
    field.AddPoint(TVZ::Vector(0, 0));
    field.AddPoint(TVZ::Vector(30, 40));
    field.AddPoint(TVZ::Vector(30, 140));
    level.AddEdges("0-1 1>2");
    EXPECT_EQ(field.FindRoute(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(field.GetRouteLength(), 150.0f);
    // No route: the length of the last route stays.
    EXPECT_TRUE(field.FindRoute(2, 0).empty());
    EXPECT_FLOAT_EQ(field.GetRouteLength(), 150.0f);
}

TEST(Route, EachSearchReplacesWhatTheLastOneLeft)
{
    CLevelField level;
    level.AddPoints(5);
    level.AddEdges("0-1 1-2 3-4");
    CBasePathObject* block = level.AddObject(1);
    CField& field = level.Field();
    EXPECT_TRUE(field.FindRoute(0, 2).empty());
    EXPECT_EQ(field.GetFirstBlocker(), block);
    // A clean route clears the barred one.
    EXPECT_EQ(field.FindRoute(1, 2), (std::vector<int>{1, 2}));
    // The search from point 1 is clean although the object stands there, because a start is never
    // barred.
    EXPECT_EQ(field.GetFirstBlocker(), nullptr);
    EXPECT_TRUE(field.GetBlockedRoute().empty());
    // So does a target that no road leads to: nothing is left to draw.
    EXPECT_TRUE(field.FindRoute(0, 2).empty());
    // The search just before this one filled the barred route again, so there is something for the
    // unreachable target to clear.
    EXPECT_TRUE(field.FindRoute(0, 4).empty());
    EXPECT_EQ(field.GetFirstBlocker(), nullptr);
    EXPECT_TRUE(field.GetBlockedRoute().empty());
    EXPECT_EQ(field.GetBlockedRoutePointCount(), 9999);
}

TEST(Route, AskedBetweenPointsThatDoNotExist)
{
    CLevelField level;
    level.AddPoints(2);
    level.AddEdges("0-1");
    ConsoleCapture console;
    // An unknown target, a negative start, and two unknown ends.
    for (auto [start, target] : {std::pair{0, 2}, std::pair{-1, 1}, std::pair{5, 9}})
    {
        // Cleared for each pair, so that an error from an earlier pair cannot satisfy the check.
        console.Clear();
        EXPECT_TRUE(level.Field().FindRoute(start, target).empty());
        EXPECT_TRUE(console.HasErrors()) << start << " -> " << target;
        EXPECT_EQ(level.Field().GetFirstBlocker(), nullptr);
    }
}

TEST(Route, ANeighbourThatIsNoPointOfTheFieldIsNotWalked)
{
    CLevelField level;
    level.AddPoints(3);
    level.AddEdges("0-1 1-2");
    SGamePoint stray;
    stray.id = 2; // the id of a point of the field, but another point
    // The stray goes to the front of the list with a matching length, keeping both lists parallel.
    // A search that compared ids only would take it for the target and return {0, 2}.
    level.Field().FindPoint(0)->neighbours.insert(level.Field().FindPoint(0)->neighbours.begin(), &stray);
    level.Field().FindPoint(0)->lengths.insert(level.Field().FindPoint(0)->lengths.begin(), 1.0f);
    SGamePoint far;
    far.id = 7;
    // This one has an id the field does not know, and it is met on the way rather than at the
    // start.
    level.Field().FindPoint(1)->AddNeighbour(&far);
    EXPECT_EQ(level.Field().FindRoute(0, 2), (std::vector<int>{0, 1, 2}));
}

TEST(Route, AGoneObjectBarsNothing)
{
    CLevelField level;
    level.AddPoints(3);
    level.AddEdges("0-1 1-2");
    level.AddObject(1);
    EXPECT_TRUE(level.Field().FindRoute(0, 2).empty());
    // The field is not told of this; emptying the fixture's list is all that changes between the
    // two searches.
    level.objects.clear();
    EXPECT_EQ(level.Field().FindRoute(0, 2), (std::vector<int>{0, 1, 2}));
}

TEST(NearestWorker, Choices)
{
    struct Case
    {
        const char* name;
        std::vector<int> workers;  // the point each stands on
        std::vector<int> inactive; // indices
        std::vector<int> busy;     // indices
        int objectPoint;
        int chosen; // index, -1 for none
    };
    // A line 0-1-2-3-4 and a point 5 reached by nothing; 6 behind a blocker on 7.
    const Case cases[] = {
        {"the nearest", {0, 3}, {}, {}, 4, 1},
        {"a tie goes to the first", {2, 2}, {}, {}, 4, 0},
        {"standing on the object's point", {3, 4}, {}, {}, 4, 1},
        {"an earlier worker there too", {4, 4}, {}, {}, 4, 0},
        {"inactive workers are passed over", {3, 0}, {0}, {}, 4, 1},
        {"busy workers are passed over", {3, 0}, {}, {0}, 4, 1},
        {"nobody free", {3}, {}, {0}, 4, -1},
        {"a cut-off worker is never chosen", {5, 0}, {}, {}, 4, 1},
        {"not behind a blocker either", {6, 0}, {}, {}, 4, 1},
        {"only cut-off workers", {5}, {}, {}, 4, -1},
    };
    for (const Case& c : cases)
    {
        CLevelField level;
        level.AddPoints(8);
        level.AddEdges("0-1 1-2 2-3 3-4 6-7 7-4");
        level.AddObject(7);
        std::vector<CWorker*> workers;
        for (int point : c.workers)
            workers.push_back(level.AddWorker(point));
        // Inactive and busy are separate flags, and either one alone rules a worker out.
        for (int i : c.inactive)
            workers[static_cast<size_t>(i)]->SetActive(false);
        for (int i : c.busy)
            workers[static_cast<size_t>(i)]->SetFree(false);
        // This object does not block, and it is added after the one on point 7, which stays the
        // only obstacle.
        fixtures::CTestObject* object = level.AddObject(c.objectPoint, false);
        // A short route just searched must not count for a worker without a route.
        level.Field().FindRoute(3, 4);
        // From point 3 the object on point 4 is one step away, from point 0 four, so workers on
        // {0, 3} give index 1.
        CWorker* expected = c.chosen < 0 ? nullptr : workers[static_cast<size_t>(c.chosen)];
        EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(object), expected) << c.name;
    }
}

TEST(NearestWorker, WithoutAnObjectTheFirstFreeWorker)
{
    CLevelField level;
    level.AddPoints(2);
    CWorker* out = level.AddWorker(0);
    CWorker* busy = level.AddWorker(0);
    CWorker* free = level.AddWorker(1);
    // The two workers ahead in the list are ruled out for different reasons, so the third is the
    // first that fits.
    out->SetActive(false);
    busy->SetFree(false);
    EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(nullptr), free);
    EXPECT_EQ(level.Field().GetPersons().GetFreeWorker(), free);
    free->SetFree(false);
    // With the last worker busy the answer is null, so callers must allow for that.
    EXPECT_EQ(level.Field().GetPersons().GetFreeWorker(), nullptr);
}

TEST(NearestWorker, AnObjectOnNoPointGetsNoWorker)
{
    CLevelField level;
    level.AddPoints(2);
    level.AddWorker(0);
    // Never given a point, so no route can lead to it. The worker is free, so the null result
    // comes from the object alone.
    fixtures::CTestObject loose;
    ConsoleCapture console;
    EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(&loose), nullptr);
    // The refusal must also be reported, not just returned as null.
    EXPECT_TRUE(console.HasErrors());
}

// The field's route search against the exhaustive one on many small random fields.
#include "ExhaustiveRouteSearch.h"
#include "LevelFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace
{
// One random field: up to 8 points at random places, random one-way and two-way edges (with
// now and then an edge listed twice or a point listing itself), and objects that block or not.
struct RandomField
{
    fixtures::CLevelField level;
    std::string description;

    // Everything is drawn from the caller's generator, so a field depends on all draws made before
    // it. Adding, removing or reordering a draw here changes this field and the ones after it.
    explicit RandomField(std::mt19937& random)
    {
        std::uniform_int_distribution<int> count(2, 8);
        std::uniform_real_distribution<float> place(0.0f, 1000.0f);
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        const int points = count(random);
        // The density lies between 0.15 and 0.65, so the fields range from sparse ones with
        // unreachable points to ones with many competing routes.
        const float density = 0.15f + 0.5f * chance(random);
        std::ostringstream text;
        text << points << " points:";
        for (int i = 0; i < points; ++i)
            level.Field().AddPoint(TVZ::Vector(std::floor(place(random)), std::floor(place(random))));
        for (int a = 0; a < points; ++a)
        {
            for (int b = 0; b < points; ++b)
            {
                const bool loop = a == b;
                // Each direction is drawn separately: a two-way road arises when both a to b and b
                // to a pass. With a density of 0.4, a draw of 0.3 makes the edge and 0.5 does not;
                // a point lists itself only below 0.04.
                if (chance(random) >= (loop ? 0.04f : density))
                    continue;
                const int times = chance(random) < 0.05f ? 2 : 1;
                for (int t = 0; t < times; ++t)
                    Point(a)->AddNeighbour(Point(b));
                text << " " << a << ">" << b << (times > 1 ? "x2" : "");
            }
        }
        // Shuffle each neighbour list so that the listing order is not the id order.
        for (SGamePoint* point : level.Field().GetPoints())
        {
            // One permutation of indices is applied to both lists, because lengths[i] belongs to
            // neighbours[i]. An order of 2, 0, 1 puts the third neighbour first and brings its
            // length along.
            std::vector<size_t> order(point->neighbours.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::shuffle(order.begin(), order.end(), random);
            std::vector<SGamePoint*> neighbours;
            std::vector<float> lengths;
            for (size_t i : order)
            {
                neighbours.push_back(point->neighbours[i]);
                lengths.push_back(point->lengths[i]);
            }
            point->neighbours = neighbours;
            point->lengths = lengths;
        }
        std::uniform_int_distribution<int> objects(0, 4);
        std::uniform_int_distribution<int> where(0, points - 1);
        const int made = objects(random);
        text << "; objects:";
        for (int i = 0; i < made; ++i)
        {
            // Points may repeat, so several objects can share one point, blocking and non-blocking
            // ones mixed.
            const int point = where(random);
            const bool blocking = chance(random) < 0.75f;
            fixtures::CTestObject* object = level.AddObject(point, blocking);
            if (chance(random) < 0.1f)
                object->SetPoint(nullptr);
            // The point is read back from the object, so one that was just taken off its point is
            // described as "none".
            text << " " << (object->GetPoint() ? std::to_string(point) : "none") << (blocking ? "B" : "");
        }
        description = text.str();
    }

    SGamePoint* Point(int id) { return level.Field().FindPoint(id); }
};
} // namespace

TEST(RouteEquivalence, TheFieldFindsWhatTheExhaustiveSearchFinds)
{
    // The seed is fixed, so a failing field comes up again on the next run with the same standard
    // library.
    std::mt19937 random(20240515u);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    int barred = 0;
    int clean = 0;
    int none = 0;
    for (int round = 0; round < 5000; ++round)
    {
        RandomField field(random);
        CField& target = field.level.Field();
        const bool bypass = chance(random) < 0.1f;
        field.level.SetBypass(bypass, bypass);
        const std::vector<CBasePathObject*> objects = target.GetObjects();
        // The reference gets the same points, objects and bypass flag as the field, so a
        // difference can only come from the search.
        fixtures::CExhaustiveRouteSearch reference(target.GetPoints(), objects, bypass);
        const int points = static_cast<int>(target.GetPointCount());
        for (int start = 0; start < points; ++start)
        {
            // Every ordered pair is tried, start equal to goal included, since one-way edges can
            // make the way back differ.
            for (int goal = 0; goal < points; ++goal)
            {
                const SRouteResult expected = reference.Find(start, goal);
                const std::vector<int> route = target.FindRoute(start, goal);
                const std::string where = field.description + "; " + std::to_string(start) + " -> " +
                                          std::to_string(goal) + (bypass ? " (bypass)" : "");
                // An assertion ends the test at the first mismatch, and the text attached to it
                // describes the field well enough to rebuild its edges and objects.
                ASSERT_EQ(route, expected.route) << where;
                if (!route.empty())
                {
                    ++clean;
                    // The lengths are compared exactly, not nearly, so both searches must arrive
                    // at the same float.
                    ASSERT_EQ(target.GetRouteLength(), expected.length) << where;
                    ASSERT_EQ(target.GetFirstBlocker(), nullptr) << where;
                    ASSERT_TRUE(target.GetBlockedRoute().empty()) << where;
                    continue;
                }
                (expected.firstBlocker ? barred : none) += 1;
                // These three checks serve both remaining outcomes: with a barred road they
                // compare the blocker and its route, and without any road they compare what the
                // two searches report for "nothing".
                ASSERT_EQ(target.GetFirstBlocker(), expected.firstBlocker) << where;
                ASSERT_EQ(target.GetBlockedRoute(), expected.blockedRoute) << where;
                ASSERT_EQ(target.GetBlockedRoutePointCount(), expected.blockedCount) << where;
            }
        }
    }
    // The random fields cover every outcome well.
    EXPECT_GT(clean, 10000);
    // Without these lower bounds a change to the generator could leave an outcome almost untested
    // while all comparisons still pass.
    EXPECT_GT(barred, 3000);
    EXPECT_GT(none, 10000);
}

TEST(RouteEquivalence, TheReferenceKeepsEveryCleanRouteTheFieldKeepsOnlyTheChosenOne)
{
    fixtures::CLevelField level;
    level.AddPoints(4);
    level.AddEdges("0-1 0-2 1-3 2-3 1-2");
    const std::vector<CBasePathObject*> objects;
    fixtures::CExhaustiveRouteSearch reference(level.Field().GetPoints(), objects, false);
    reference.Find(0, 3);
    // Found routes are kept without the target, so {0, 1} stands for 0-1-3. The order follows the
    // neighbour lists: point 1 lists 3 before 2, so {0, 1} comes before {0, 1, 2}.
    EXPECT_EQ(reference.Found(), (std::vector<std::vector<int>>{{0, 1}, {0, 1, 2}, {0, 2}, {0, 2, 1}}));
    level.Field().FindRoute(0, 3);
    // 0-1-3 and 0-2-3 have equally many points; the field keeps the first, as point 0 lists 1
    // before 2.
    EXPECT_EQ(level.Field().GetFoundRoutes(), (std::vector<std::vector<int>>{{0, 1}}));
}

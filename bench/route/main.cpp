// bench/route [POINTS...]
// Generated levels of 50, 200 and 1,000 points (or the sizes given): a grid of waypoints with
// walls that force detours, one-way edges and blocking objects; times one route search from a
// far corner to the opposite one, on a level where a clean detour exists and on one where a
// line of blockers bars every route. Prints one line per level and case.
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{
class CBlock : public CBasePathObject
{
public:
    bool IsBlocking() override { return true; }
};

struct Level
{
    CField field;
    std::vector<std::unique_ptr<CBlock>> blocks;
    int edges = 0;
    int start = 0;
    int target = 0;
};

void Link(Level& level, int a, int b, bool bothWays)
{
    level.field.FindPoint(a)->AddNeighbour(level.field.FindPoint(b));
    ++level.edges;
    if (!bothWays)
        return;
    level.field.FindPoint(b)->AddNeighbour(level.field.FindPoint(a));
    ++level.edges;
}

void Block(Level& level, int point)
{
    level.blocks.push_back(std::make_unique<CBlock>());
    level.blocks.back()->SetPoint(level.field.FindPoint(point));
    level.field.AddObject(level.blocks.back().get());
}

// The grid's height: the largest divisor of the point count that keeps the grid at least 1.6
// times as wide as high (counts without one get the nearest grid below them).
int GridHeight(int points)
{
    const int most = std::max(2, static_cast<int>(std::sqrt(points / 1.6)));
    for (int height = most; height >= 2; --height)
    {
        if (points % height == 0 && points / height >= 2)
            return height;
    }
    return most;
}

// A grid of the given size. One edge in ten is missing (a wall), one in eight is one-way, one
// point in twelve holds a blocking object; start and target are kept free. With barred set, a
// column of blockers in the middle cuts every route.
void Build(Level& level, int points, bool barred, unsigned seed)
{
    const int height = GridHeight(points);
    const int width = std::max(2, points / height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> die(0, 119);
    for (int i = 0; i < width * height; ++i)
        level.field.AddPoint(TVZ::Vector(static_cast<float>((i % width) * 80), static_cast<float>((i / width) * 60)));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int id = y * width + x;
            for (const int next : {x + 1 < width ? id + 1 : -1, y + 1 < height ? id + width : -1})
            {
                if (next < 0)
                    continue;
                const int roll = die(random);
                if (roll < 12)
                    continue; // wall
                if (roll < 27)
                    Link(level, roll % 2 ? id : next, roll % 2 ? next : id, false);
                else
                    Link(level, id, next, true);
            }
        }
    }
    level.start = 0;
    level.target = width * height - 1;
    for (int id = 1; id < level.target; ++id)
    {
        if (die(random) < 10)
            Block(level, id);
    }
    if (barred)
    {
        for (int y = 0; y < height; ++y)
            Block(level, y * width + width / 2);
    }
}

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Run(int points, bool barred)
{
    // The first seed whose level has what the case needs: a clean route, or a barred one.
    std::unique_ptr<Level> built;
    std::vector<int> route;
    for (unsigned seed = 1; seed < 1000; ++seed)
    {
        built = std::make_unique<Level>();
        Build(*built, points, barred, static_cast<unsigned>(points) * 7919u + seed);
        route = built->field.FindRoute(built->start, built->target);
        if (barred ? built->field.GetFirstBlocker() != nullptr : !route.empty())
            break;
    }
    Level& level = *built;
    int searches = 0;
    const double begin = Seconds();
    double elapsed = 0.0;
    while (elapsed < 0.3 || searches < 20)
    {
        route = level.field.FindRoute(level.start, level.target);
        ++searches;
        elapsed = Seconds() - begin;
    }
    const double microseconds = elapsed * 1e6 / searches;
    const int count = static_cast<int>(level.field.GetPointCount());
    const size_t walked = route.empty() ? level.field.GetBlockedRoute().size() : route.size();
    std::printf("peer=route points=%d edges=%d blockers=%zu case=%s route_points=%zu us_per_search=%.2f "
                "ns_per_point_and_edge=%.2f\n",
                count, level.edges, level.blocks.size(), route.empty() ? (level.field.GetFirstBlocker() ? "barred" : "none") : "clean",
                walked, microseconds, microseconds * 1000.0 / (count + level.edges));
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
    {
        const int size = std::atoi(argv[i]);
        if (size < 4)
        {
            std::fprintf(stderr, "route: a level needs at least 4 points, not \"%s\"\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {50, 200, 1000};
    for (int size : sizes)
    {
        Run(size, false);
        Run(size, true);
    }
    return 0;
}

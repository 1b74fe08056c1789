/*
 * Plays a level through on paper to find an order of paid work that wins it, or to check a given
 * one. The constructor builds the road graph; a run then keeps its own stock, building levels and
 * standing barriers, and alternates between taking everything free within reach and giving one
 * paid order. Each order can open roads, bring goods or give a performer a place to start from, so
 * reach is worked out anew each time. The planner holds references to the level and the records,
 * which must outlive it; runs change neither, so they can be repeated with other start resources.
 */
#include "Planner.h"

#include <algorithm>
#include <deque>

namespace
{
// Stands in for objects without a record. It lives at namespace scope because lookups return a
// reference to it.
const SObjectRecord NO_RECORD;

// Tells whether the stock pays for the needs and leaves in `shortfall` what is missing: a stock of
// 3 wood against a need of 5 gives wood 2. The old content of `shortfall` is dropped first, so it
// must not be the same map as either input.
bool Covers(const Items& stock, const Items& needs, Items& shortfall)
{
    shortfall.clear();
    for (const auto& [id, count] : needs)
    {
        const auto have = stock.find(id);
        const int held = have == stock.end() ? 0 : have->second;
        if (held < count)
            shortfall[id] = count - held;
    }
    return shortfall.empty();
}

void Add(Items& to, const Items& what, int times = 1)
{
    for (const auto& [id, count] : what)
        to[id] += count * times;
}

// Does not check the stock, so the caller has to make sure beforehand that it covers the needs.
void Take(Items& from, const Items& what)
{
    for (const auto& [id, count] : what)
        from[id] -= count;
}

bool IsBuilding(const SLevelObject& object)
{
    return object.type.rfind("building_", 0) == 0;
}

// These are the types whose products a run counts. Other buildings can be raised, but bring no
// harvest.
bool IsProducer(const SLevelObject& object)
{
    static const char* const PRODUCERS[] = {"building_food", "building_wood", "building_stone", "building_iron",
                                            "building_gold", "building_market"};
    return std::find_if(std::begin(PRODUCERS), std::end(PRODUCERS),
                        [&](const char* type) { return object.type == type; }) != std::end(PRODUCERS);
}

std::string Describe(const SLevelObject& object, int index)
{
    return object.type + " (object " + std::to_string(index) + ")";
}
} // namespace

// Gives each object a point in the graph. Points are addressed by their position in the level's
// list, so a point's id must equal its index there.
CPlanner::CPlanner(const SLevel& level, const std::map<std::string, SObjectRecord>& records)
    : m_Level(level), m_Records(records)
{
    // The graph as the level loader leaves it: objects on a segment get points of their own,
    // chained in the objects' order between the segment's two points.
    m_Edges.resize(level.points.size());
    for (size_t i = 0; i < level.points.size(); ++i)
        m_Edges[i] = level.points[i].neighbours;
    // An object that stands on no point and matches no listed segment keeps -1 and counts as
    // unreachable.
    m_ObjectPoint.assign(level.objects.size(), -1);
    for (size_t i = 0; i < level.objects.size(); ++i)
        if (level.objects[i].point >= 0)
            m_ObjectPoint[i] = level.objects[i].point;
    std::vector<std::pair<int, int>> additions, removals;
    for (size_t p = 0; p < level.points.size(); ++p)
    {
        for (int q : level.points[p].neighbours)
        {
            // The point before the next object in the chain: first the segment's start, then the
            // object inserted last.
            int r = static_cast<int>(p);
            for (size_t i = 0; i < level.objects.size(); ++i)
            {
                const SLevelObject& object = level.objects[i];
                // Compares the direction as well, so a road listed from both its ends still
                // inserts each object once.
                if (object.point >= 0 || object.p1 != static_cast<int>(p) || object.p2 != q)
                    continue;
                const int n = static_cast<int>(m_Edges.size());
                m_Edges.emplace_back();
                // Objects A and B on the segment 0-1 of a two-point level become points 2 and 3. A
                // replaces the edge 0-1 by 0-2 and 2-1, then B replaces 2-1 by 2-3 and 3-1, which
                // leaves the chain 0-2-3-1.
                removals.emplace_back(r, q);
                removals.emplace_back(q, r);
                additions.emplace_back(q, n);
                additions.emplace_back(r, n);
                additions.emplace_back(n, r);
                additions.emplace_back(n, q);
                m_ObjectPoint[i] = n;
                r = n;
            }
        }
    }
    // Additions go first, because a later object on a segment removes edges that an earlier one
    // added. The other way round those edges would not be found and would stay as a way past the
    // later object.
    for (const auto& [from, to] : additions)
        m_Edges[static_cast<size_t>(from)].push_back(to);
    for (const auto& [from, to] : removals)
    {
        std::vector<int>& list = m_Edges[static_cast<size_t>(from)];
        const auto found = std::find(list.begin(), list.end(), to);
        if (found != list.end())
            list.erase(found);
    }
}

// Tells whether an object of this kind blocks the road where it stands. The funicular does,
// although it is a building, and a scripted resource does only if its init script contains exactly
// "SetObstacle(true)". For the rest the prefix of the type decides.
bool CPlanner::IsBarrier(const SLevelObject& object)
{
    if (object.type == "building_funicular")
        return true;
    if (object.type == "resource_scripted")
        return object.init.find("SetObstacle(true)") != std::string::npos;
    if (object.type == "ifrit" || object.type.rfind("gv_", 0) == 0)
        return false;
    return object.type.rfind("resource_", 0) == 0 || object.type.rfind("obstacle_", 0) == 0;
}

// The barriers at the start of a level. A building that blocks, the funicular, does so only while
// its level is 0, so one that is already built at load leaves the road open.
std::vector<bool> CPlanner::Standing() const
{
    std::vector<bool> standing(m_Level.objects.size(), false);
    for (size_t i = 0; i < m_Level.objects.size(); ++i)
        standing[i] = IsBarrier(m_Level.objects[i]) && !(IsBuilding(m_Level.objects[i]) && m_Level.objects[i].level > 0);
    return standing;
}

// A breadth-first search over the points. Points with a standing barrier can be arrived at but not
// passed: in a chain 0-2-3-1 with barriers on 2 and 3, a search from 0 reaches 2 but not 3. A
// start or target of -1 is never reached.
bool CPlanner::Reaches(int start, int target, const std::vector<bool>& standing) const
{
    if (start < 0 || target < 0)
        return false;
    if (start == target)
        return true;
    std::vector<bool> barred(m_Edges.size(), false);
    for (size_t i = 0; i < standing.size(); ++i)
        if (standing[i] && m_ObjectPoint[i] >= 0)
            barred[static_cast<size_t>(m_ObjectPoint[i])] = true;
    std::vector<bool> seen(m_Edges.size(), false);
    std::deque<int> open{start};
    seen[static_cast<size_t>(start)] = true;
    while (!open.empty())
    {
        const int point = open.front();
        open.pop_front();
        for (int next : m_Edges[static_cast<size_t>(point)])
        {
            // Tested before the barrier check, since the target is often a barrier itself: the
            // performer must be able to walk up to what is to be cleared.
            if (next == target)
                return true;
            if (seen[static_cast<size_t>(next)] || barred[static_cast<size_t>(next)])
                continue;
            seen[static_cast<size_t>(next)] = true;
            open.push_back(next);
        }
    }
    return false;
}

// The key of an object's record. For a building the level is the one it stands at, so
// "building_food_0" holds the price of raising it from 0 to 1.
std::string CPlanner::ConfigKey(const SLevelObject& object, int level)
{
    if (IsBuilding(object))
        return object.type + "_" + std::to_string(level);
    if (object.type == "obstacle_bridge" || object.type == "obstacle_plant_bridge")
        return object.type + "_" + std::to_string(std::max(object.bridgeType, 0));
    if (object.type == "resource_box")
    {
        static const char* const BOXES[] = {"wood", "stone", "iron", "gold", "rope"};
        // The type is an index into the list, so 2 gives "box_resource_iron". Clamping makes an
        // unset type of -1 count as wood.
        return std::string("box_resource_") + BOXES[std::clamp(object.boxType, 0, 4)];
    }
    return object.type;
}

const SObjectRecord& CPlanner::Record(int object, int level) const
{
    const auto found = m_Records.find(ConfigKey(m_Level.objects[static_cast<size_t>(object)], level));
    return found == m_Records.end() ? NO_RECORD : found->second;
}

// Buildings are paid orders whatever their record says, except the guard tower, which is always
// free. Other objects are paid when their record lists needs, so one without a record is free.
bool CPlanner::IsPaid(int object) const
{
    const SLevelObject& o = m_Level.objects[static_cast<size_t>(object)];
    return IsBuilding(o) ? o.type != "building_guard_tower" : !Record(object, 0).needs.empty();
}

// Where a performer sets out from. Masters and companions start at their building, and only once
// it stands; until then the result is -1 and nothing of theirs can be reached. The levels are
// those of the run, so raising such a building opens up its performer's work.
int CPlanner::StartOf(const std::string& performer, const std::vector<int>& levels) const
{
    if (performer == "worker")
        return m_Level.house;
    if (performer == "hero")
        return m_Level.hero;
    const char* building = performer == "master" ? "building_master" : performer == "companion" ? "building_warrior" : "";
    for (size_t i = 0; i < m_Level.objects.size(); ++i)
        if (m_Level.objects[i].type == building && levels[i] > 0)
            return m_ObjectPoint[i];
    return -1;
}

// With a sequence, its steps are carried out as given and the first that cannot be is the failure.
// With an empty one the run chooses the orders itself. `start` follows the order of RESOURCES, and
// `products` is how many products each producer yields. On failure the result keeps what had been
// done until then, with `done` left unset.
CPlanner::SResult CPlanner::Run(const int start[5], const std::vector<SStep>& sequence, int products) const
{
    SResult result;
    for (int i = 0; i < 5; ++i)
        result.stock[RESOURCES[i]] = start[i];
    const size_t count = m_Level.objects.size();
    std::vector<bool> standing = Standing();
    std::vector<bool> done(count, false);
    std::vector<int> levels(count, 0);
    // Kept apart from `done`, because a building already at its planned level needs no order but
    // still brings its products.
    std::vector<bool> harvested(count, false);
    for (size_t i = 0; i < count; ++i)
        levels[i] = std::max(m_Level.objects[i].level, 0);

    auto reachable = [&](size_t i) {
        const SLevelObject& object = m_Level.objects[i];
        // Objects that are clicked need nobody to walk to them, so roads and barriers do not
        // matter.
        if (object.performer == "click")
            return true;
        const int from = StartOf(object.performer, levels);
        return from >= 0 && m_ObjectPoint[i] >= 0 && Reaches(from, m_ObjectPoint[i], standing);
    };
    auto wanted = [&](size_t i) {
        const SLevelObject& object = m_Level.objects[i];
        // Objects without a performer are not part of the work and cannot make a run fail.
        if (object.performer.empty() || done[i])
            return false;
        return IsBuilding(object) ? levels[i] < object.targetLevel : true;
    };
    // Takes everything that costs nothing, pass after pass, until a pass changes nothing.
    // Repeating is needed because a cleared barrier may open the way to an object earlier in the
    // list. It ends because each object is taken once and harvested once.
    auto gather = [&] {
        for (bool progress = true; progress;)
        {
            progress = false;
            for (size_t i = 0; i < count; ++i)
            {
                if (!wanted(i) || IsPaid(static_cast<int>(i)) || !reachable(i))
                    continue;
                const SLevelObject& object = m_Level.objects[i];
                Add(result.stock, Record(static_cast<int>(i), levels[i]).gives);
                Add(result.gained, Record(static_cast<int>(i), levels[i]).gives);
                if (IsBuilding(object))
                    levels[i] = object.targetLevel;
                // Marking it done and its barrier fallen at once lets objects later in this same
                // pass already use the open road.
                done[i] = true;
                standing[i] = false;
                if (object.lifts >= 0 && static_cast<size_t>(object.lifts) < count)
                {
                    standing[static_cast<size_t>(object.lifts)] = false;
                    // The lifted object is settled along with its barrier, so it is not ordered on
                    // its own later.
                    done[static_cast<size_t>(object.lifts)] = true;
                }
                result.freeOrder.push_back(static_cast<int>(i));
                progress = true;
            }
            // What the producing buildings make once they stand at their planned level.
            for (size_t i = 0; i < count; ++i)
            {
                const SLevelObject& object = m_Level.objects[i];
                // Waits for the planned level, since the products are counted once and with the
                // record of the level reached; levels on the way yield nothing. A building the
                // plan does not raise must still stand at level 1 at least.
                if (!IsProducer(object) || harvested[i] || levels[i] < std::max(object.targetLevel, 1))
                    continue;
                harvested[i] = true;
                if (object.type == "building_market")
                {
                    // The market brings one of each good, from the front of its list: with
                    // `products` at 2 and three goods listed, the third is not counted. Goods
                    // without a record add nothing.
                    for (size_t k = 0; k < m_Level.spec->market.size() && static_cast<int>(k) < products; ++k)
                    {
                        const auto record = m_Records.find("market_resource_" + m_Level.spec->market[k]);
                        if (record != m_Records.end())
                        {
                            Add(result.stock, record->second.gives);
                            Add(result.gained, record->second.gives);
                        }
                    }
                }
                else
                {
                    // A record that gives 3 food adds 6 to the stock when `products` is 2.
                    Add(result.stock, Record(static_cast<int>(i), levels[i]).gives, products);
                    Add(result.gained, Record(static_cast<int>(i), levels[i]).gives, products);
                }
                progress = true;
            }
        }
    };

    size_t next = 0;
    // Each round gives one paid order at most, after the free work, so that what was just gathered
    // can pay for it. The limit bounds the number of rounds.
    for (int guard = 0; guard < 10000; ++guard)
    {
        gather();
        int chosen = -1;
        Items shortfall;
        if (!sequence.empty())
        {
            if (next >= sequence.size())
                break;
            const SStep& step = sequence[next];
            const size_t i = static_cast<size_t>(step.object);
            // The range is tested before IsPaid, which indexes the objects without a check.
            if (step.object < 0 || i >= count || !IsPaid(step.object))
            {
                result.failure = "the plan names object " + std::to_string(step.object) + ", which takes no paid order";
                return result;
            }
            // A plan must raise a building one level at a time: one that stands at level 1 can
            // only be named with level 2. For other objects the step's level is not looked at.
            if (IsBuilding(m_Level.objects[i]) && step.level != levels[i] + 1)
            {
                result.failure = Describe(m_Level.objects[i], step.object) + " stands at level " +
                                 std::to_string(levels[i]) + " when the plan raises it to " + std::to_string(step.level);
                return result;
            }
            if (!reachable(i))
            {
                result.failure = Describe(m_Level.objects[i], step.object) + " cannot be reached";
                return result;
            }
            // Comes after the test for reach, so a shortfall is reported only for an order that
            // could otherwise be given. It goes straight into the result, and is left empty when
            // the stock suffices.
            if (!Covers(result.stock, Record(step.object, levels[i]).needs, result.shortfall))
            {
                result.failure = Describe(m_Level.objects[i], step.object) + " cannot be paid for";
                return result;
            }
            chosen = step.object;
            ++next;
        }
        else
        {
            int firstReachable = -1;
            std::vector<size_t> candidates(count);
            for (size_t i = 0; i < count; ++i)
                candidates[i] = i;
            // Stable, so objects of equal priority keep the order of the level and a run gives the
            // same plan each time.
            std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
                return m_Level.objects[a].priority < m_Level.objects[b].priority;
            });
            for (size_t i : candidates)
            {
                if (chosen >= 0)
                    break;
                if (!wanted(i) || !IsPaid(static_cast<int>(i)) || !reachable(i))
                    continue;
                if (firstReachable < 0)
                    firstReachable = static_cast<int>(i);
                // The first order in this sequence that can be paid is given. Priority is a
                // preference and not a barrier: an affordable order of priority 2 goes ahead of
                // one of priority 1 that the stock does not cover yet.
                if (Covers(result.stock, Record(static_cast<int>(i), levels[i]).needs, shortfall))
                    chosen = static_cast<int>(i);
            }
            if (chosen < 0)
            {
                if (firstReachable >= 0)
                {
                    // The first order that lacks only resources tells what the start must hold; an
                    // item (a rope, a seed) comes only from the level.
                    int lacking = firstReachable;
                    for (size_t i : candidates)
                    {
                        if (!wanted(i) || !IsPaid(static_cast<int>(i)) || !reachable(i))
                            continue;
                        Covers(result.stock, Record(static_cast<int>(i), levels[i]).needs, shortfall);
                        // True when no missing item is an inventory item. If every reachable order
                        // lacks one, the first reachable order stays as the one reported.
                        if (std::none_of(shortfall.begin(), shortfall.end(),
                                         [](const auto& need) { return need.first.rfind("inventory:", 0) == 0; }))
                        {
                            lacking = static_cast<int>(i);
                            break;
                        }
                    }
                    // Worked out once more, because the local shortfall belongs to whichever order
                    // was tried last.
                    Covers(result.stock, Record(lacking, levels[static_cast<size_t>(lacking)]).needs, result.shortfall);
                    result.failure = Describe(m_Level.objects[static_cast<size_t>(lacking)], lacking) + " cannot be paid for";
                    return result;
                }
                // No paid order is within reach. If some work is still wanted, free or paid, its
                // way is blocked for good, as nothing is left that could open it; otherwise the
                // level is complete and the loop ends.
                for (size_t i = 0; i < count; ++i)
                {
                    if (wanted(i))
                    {
                        result.failure = Describe(m_Level.objects[i], static_cast<int>(i)) + " cannot be reached";
                        return result;
                    }
                }
                break;
            }
        }
        const size_t i = static_cast<size_t>(chosen);
        // Looked up before the level rises, so that the price and the goods are those of the level
        // the building stands at.
        const SObjectRecord& record = Record(chosen, levels[i]);
        Take(result.stock, record.needs);
        Add(result.stock, record.gives);
        // Counts what the level has given in total. Neither the start resources nor the costs
        // enter into it.
        Add(result.gained, record.gives);
        // Stores the level reached, in the form the check of a given sequence expects, so this
        // list can be passed back as a sequence.
        result.order.push_back(SStep{chosen, levels[i] + 1});
        if (IsBuilding(m_Level.objects[i]))
        {
            ++levels[i];
            // A building stops blocking as soon as it reaches level 1, even if the plan raises it
            // further.
            standing[i] = standing[i] && levels[i] == 0;
            done[i] = levels[i] >= m_Level.objects[i].targetLevel;
        }
        else
        {
            done[i] = true;
            standing[i] = false;
        }
    }
    // Both ways out of the loop come right after a gathering that left nothing to take, so this
    // one matters only when the round limit ends the loop after an order.
    gather();
    // Catches what a given sequence leaves out: it may run to its end without a failure and still
    // not finish the level.
    for (size_t i = 0; i < count; ++i)
    {
        if (wanted(i))
        {
            result.failure = Describe(m_Level.objects[i], static_cast<int>(i)) + " is never ordered";
            return result;
        }
    }
    result.done = true;
    return result;
}

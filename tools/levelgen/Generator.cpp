/*
 * Builds a whole playable level from one table row, a road template and a seed, and throws with
 * the level's name when the row cannot be met. CBuilder fills one SLevel step by step: roads
 * first, then objects on points and road segments, then a planner's run that fixes the start
 * resources and tasks, and last the Lua scripts. The steps share sets of used points, occupied
 * segments and segments kept free, so their order matters. The functions after the class describe
 * finished levels: what decor covers, which mechanics a level shows, and whether new ones arrive
 * one at a time.
 */
#include "Generator.h"

#include "Inputs.h"
#include "Planner.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <stdexcept>

namespace
{
// One row of the tables below: the word used in the level table, the object type written to the
// level, and who does the work. Entries are looked up by name, so their order is free.
struct SKind
{
    const char* name;
    const char* type;
    const char* performer;
};

// The obstacles by their table names: their object type and who clears them.
const SKind OBSTACLES[] = {
    {"boulder", "obstacle_boulder", "worker"},         {"dead_tree", "obstacle_dead_tree", "worker"},
    {"cobble", "obstacle_cobble", "worker"},           {"rock", "obstacle_rock", "worker"},
    {"snag", "obstacle_snag", "worker"},               {"boulder_gold", "obstacle_boulder_gold", "worker"},
    {"breakdown", "obstacle_breakdown", "worker"},     {"grass", "obstacle_grass", "worker"},
    {"prickle", "obstacle_prickle", "worker"},         {"garlic", "obstacle_garlic", "worker"},
    {"acid", "obstacle_acid", "worker"},               {"acid_gv", "obstacle_acid_gv", "worker"},
    {"pit", "obstacle_pit", "worker"},                 {"mirror", "obstacle_mirror", "worker"},
    {"sand", "obstacle_sand", "worker"},               {"swamp", "obstacle_swamp", "worker"},
    {"bridge", "obstacle_bridge", "worker"},           {"foottrap", "obstacle_foottrap", "master"},
    {"plant_bridge", "obstacle_plant_bridge", "hero"},
};

// The buildings by their table names.
const SKind BUILDINGS[] = {
    {"food", "building_food", "worker"},         {"wood", "building_wood", "worker"},
    {"stone", "building_stone", "worker"},       {"iron", "building_iron", "worker"},
    {"gold", "building_gold", "worker"},         {"market", "building_market", "worker"},
    {"master", "building_master", "worker"},     {"warrior", "building_warrior", "worker"},
    {"tower", "building_guard_tower", "companion"}, {"funicular", "building_funicular", "master"},
    {"main", "building_main", "worker"},
};

// The order is data: a box's boxType is its index here, from wood at 0 to rope at 4.
const char* const BOXES[] = {"wood", "stone", "iron", "gold", "rope"};
// These names and the resource names are indexed by ResourceIndex, so both must keep the order of
// RESOURCES.
const char* const TASK_NAMES[] = {"E_TASK_FOOD", "E_TASK_WOOD", "E_TASK_STONE", "E_TASK_IRON", "E_TASK_GOLD"};
const char* const RESOURCE_NAMES[] = {"E_RESOURCE_FOOD", "E_RESOURCE_WOOD", "E_RESOURCE_STONE", "E_RESOURCE_IRON",
                                      "E_RESOURCE_GOLD"};

// Gives null for an unknown name. Check runs this over the row's obstacles and buildings first, so
// the placing code uses the result without testing it.
const SKind* Find(const SKind* begin, const SKind* end, const std::string& name)
{
    const SKind* found = std::find_if(begin, end, [&](const SKind& kind) { return name == kind.name; });
    return found == end ? nullptr : found;
}

// Besides finding the index it serves as the test for a resource: -1 marks things like rope, which
// cannot be stocked at the start.
int ResourceIndex(const std::string& name)
{
    for (int i = 0; i < 5; ++i)
        if (name == RESOURCES[i])
            return i;
    return -1;
}

// Walks from the end and swaps each entry with a random one at or before it, which gives each
// order the same chance if the draws are even. A list of none or one draws nothing.
template <class T>
void Shuffle(std::vector<T>& list, CRandom& random)
{
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
}

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

// Appends a line of Lua to a script.
void AddLine(std::string& script, const std::string& line)
{
    if (!script.empty())
        script += "\n";
    script += line;
}

// Rounds down to a multiple of five.
int Floor5(float value)
{
    return static_cast<int>(std::floor(value / 5.0f)) * 5;
}

// Holds the level under construction for a single Build call. The steps add to the same members
// and nothing resets them, so a builder makes one level.
class CBuilder
{
public:
    CBuilder(const SLevelSpec& spec, const SGeneratorInputs& inputs)
        : m_Spec(spec), m_Inputs(inputs), m_Random(spec.seed), m_Where(LevelName(spec))
    {
        const auto found = inputs.templates.find(spec.templateName);
        if (found == inputs.templates.end())
            Fail("the template \"" + spec.templateName + "\" does not exist");
        m_Template = &found->second;
        // The level keeps pointers to the caller's row and to the template inside the inputs. Both
        // must outlive the level, including the copy that Build returns.
        m_Level.spec = &spec;
        m_Level.shape = m_Template;
    }

    // The persons come before the piles so that the roads they walk are reserved first, and
    // obstacles come after what they may guard. Planning needs the objects in place, and the
    // scripts need the tasks the plan has set. The mechanics are read last, when extra piles have
    // been added too.
    SLevel Build()
    {
        Check();
        MakeRoads();
        PlaceHouse();
        PlaceBuildings();
        PlacePersons();
        PlacePiles();
        PlaceObstacles();
        PlaceSpecials();
        PlaceFinds();
        PlaceDecor();
        Plan();
        WriteScripts();
        m_Level.mechanics = MechanicsOf(m_Level);
        return m_Level;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(m_Where + ": " + what); }

    bool Has(const std::vector<std::string>& list, const char* word) const
    {
        return std::find(list.begin(), list.end(), word) != list.end();
    }
    // What comes back is the level the row asks for, not how many such buildings there are; 0
    // stands for a building the row does not name.
    int BuildingCount(const char* name) const
    {
        for (const auto& [building, level] : m_Spec.buildings)
            if (building == name)
                return level;
        return 0;
    }
    // Rows may name the same obstacle more than once, so the counts are added up.
    int ObstacleCount(const char* name) const
    {
        int count = 0;
        for (const auto& [obstacle, n] : m_Spec.obstacles)
            count += obstacle == name ? n : 0;
        return count;
    }

    // What the row asks for must exist and fit together.
    void Check() const
    {
        // Names are checked before anything is placed, because the later steps index tables and
        // dereference lookups with them.
        for (const auto& [name, count] : m_Spec.obstacles)
            if (!Find(std::begin(OBSTACLES), std::end(OBSTACLES), name))
                Fail("unknown obstacle \"" + name + "\"");
        for (const auto& [name, level] : m_Spec.buildings)
            if (!Find(std::begin(BUILDINGS), std::end(BUILDINGS), name))
                Fail("unknown building \"" + name + "\"");
        for (const auto& [name, count] : m_Spec.piles)
            if (ResourceIndex(name) < 0)
                Fail("unknown pile \"" + name + "\"");
        for (const auto& [name, count] : m_Spec.boxes)
            if (std::find_if(std::begin(BOXES), std::end(BOXES), [&](const char* box) { return name == box; }) ==
                std::end(BOXES))
                Fail("unknown box \"" + name + "\"");
        for (const std::string& task : m_Spec.tasks)
            if (ResourceIndex(task) < 0)
                Fail("unknown task \"" + task + "\"");
        for (const std::string& item : m_Spec.market)
            if (ResourceIndex(item) < 0)
                Fail("unknown market product \"" + item + "\"");
        for (const auto& [name, count] : m_Spec.persons)
            if (name != "townsfolk" && name != "guard" && name != "mummy")
                Fail("unknown person \"" + name + "\"");
        for (const std::string& special : m_Spec.specials)
            if (special != "ifrit" && special != "search_place")
                Fail("unknown special \"" + special + "\"");
        // These pairs depend on each other: a worker of the needed kind exists only with its
        // building, so the plan would otherwise stall much later with a less clear message.
        if ((ObstacleCount("foottrap") > 0 || BuildingCount("funicular") > 0) && BuildingCount("master") == 0)
            Fail("the master's work (a foot trap or the funicular) needs the master's building");
        if (BuildingCount("tower") > 0 && BuildingCount("warrior") == 0)
            Fail("the guard tower needs the companion's barracks");
        if (!m_Spec.market.empty() && BuildingCount("market") == 0)
            Fail("market products without a market");
        // The house is built once more where the configuration says the level starts without it.
        const std::string key = std::string(m_Spec.bonus ? "stable_workers_mode_gv_" : "stable_workers_mode_") +
                                std::to_string(m_Spec.number);
        // The two sources must agree in both directions: a flag without main in the row is
        // refused, and so is main without the flag.
        const bool configured = m_Inputs.configBools.count(key) > 0;
        if (configured != (BuildingCount("main") > 0))
            Fail(configured ? "the configuration has \"" + key + "\": the row must build the house (main:1)"
                            : "the row builds the house: the configuration needs the bool \"" + key + "\"");
    }

    // Mirroring touches x alone; heights stay. Template coordinates go through here once on their
    // way into the level, and points already kept are not mirrored again.
    float X(const STemplatePoint& point) const { return m_Spec.mirror ? -point.x : point.x; }
    float X(float x) const { return m_Spec.mirror ? -x : x; }

    // Gives -1 for a template point that was left out, which callers use as the test before
    // placing anything there.
    int Kept(int templateId) const
    {
        const auto found = m_Ids.find(templateId);
        return found == m_Ids.end() ? -1 : found->second;
    }

    void MakeRoads()
    {
        const bool ladders = Has(m_Spec.roads, "ladder");
        const bool jumps = Has(m_Spec.roads, "jump");
        const bool gorge = BuildingCount("funicular") > 0;
        std::vector<const STemplateRoad*> roads;
        for (const STemplateRoad& road : m_Template->roads)
        {
            // Special roads enter only if the row asks for them. Leaving one out can also cut off
            // the points behind it, which the walk below then drops.
            if ((road.kind == "ladder" && !ladders) || (road.kind == "jump" && !jumps) || (road.kind == "gorge" && !gorge))
                continue;
            roads.push_back(&road);
        }
        if (ladders && std::none_of(roads.begin(), roads.end(), [](auto r) { return r->kind == "ladder"; }))
            Fail("the template \"" + m_Template->name + "\" has no ladder");
        if (jumps && std::none_of(roads.begin(), roads.end(), [](auto r) { return r->kind == "jump"; }))
            Fail("the template \"" + m_Template->name + "\" has no fast road");
        if (gorge && std::none_of(roads.begin(), roads.end(), [](auto r) { return r->kind == "gorge"; }))
            Fail("the template \"" + m_Template->name + "\" has no gorge for the funicular");
        // Only the points that these roads join to the house are kept, in the template's order.
        int house = -1;
        for (const STemplatePoint& point : m_Template->points)
            if (point.role == "house")
                house = point.id;
        // A breadth-first walk over the chosen roads. Without a house point the search starts at
        // -1, joins nothing, and the test for the hero and the finish fails the level.
        std::set<int> reached{house};
        std::deque<int> open{house};
        while (!open.empty())
        {
            const int at = open.front();
            open.pop_front();
            for (const STemplateRoad* road : roads)
            {
                const int other = road->a == at ? road->b : road->b == at ? road->a : -1;
                if (other >= 0 && reached.insert(other).second)
                    open.push_back(other);
            }
        }
        for (const STemplatePoint& point : m_Template->points)
        {
            if (!reached.count(point.id))
                continue;
            // Kept points are numbered afresh without gaps, so a level id is also its index. If
            // template points 0, 2 and 5 survive, they become 0, 1 and 2.
            m_Ids[point.id] = static_cast<int>(m_Level.points.size());
            SLevelPoint kept;
            kept.id = static_cast<int>(m_Level.points.size());
            kept.x = X(point);
            kept.y = point.y;
            m_Level.points.push_back(kept);
            if (point.role == "house")
                m_Level.house = kept.id;
            else if (point.role == "hero")
                m_Level.hero = kept.id;
            else if (point.role == "finish")
                m_Level.finishPoint = kept.id;
        }
        if (m_Level.hero < 0 || m_Level.finishPoint < 0)
            Fail("the hero's point or the finish is not joined to the house");
        for (const STemplateRoad* road : roads)
        {
            const int a = Kept(road->a), b = Kept(road->b);
            if (a < 0 || b < 0)
                continue;
            // Both ends learn of each other, so walks go either way. The special lists keep the
            // template's direction, which matters for ladders (foot first) and gorges (near side
            // first).
            m_Level.points[static_cast<size_t>(a)].neighbours.push_back(b);
            m_Level.points[static_cast<size_t>(b)].neighbours.push_back(a);
            if (road->kind == "ladder")
                m_Level.ladders.emplace_back(a, b);
            else if (road->kind == "jump")
                m_Level.jumps.emplace_back(a, b);
            else if (road->kind == "gorge")
                m_Level.gorges.emplace_back(a, b);
        }
        for (const STemplateGate& gate : m_Template->gates)
        {
            const int a = Kept(gate.a), b = Kept(gate.b);
            if (a < 0 || b < 0)
                continue;
            // Gates are the roads where something may stand. Their direction is kept, since
            // objects are measured from a towards b.
            m_Gates.push_back(SGate{a, b, gate.water});
            if (gate.water)
                m_Level.waterGates.emplace_back(a, b);
        }
        for (int site : m_Template->piles)
            if (Kept(site) >= 0)
                m_Sites.push_back(Kept(site));
        // Shuffled once here; handing out from the front then gives random places without another
        // draw.
        Shuffle(m_Sites, m_Random);
    }

    const SLevelPoint& Point(int id) const { return m_Level.points[static_cast<size_t>(id)]; }

    // The reference is to the newest object. Adding another may move the earlier ones, so callers
    // finish with one object before they add the next.
    SLevelObject& AddObject(const std::string& type, const std::string& kindName)
    {
        m_Level.objects.emplace_back();
        SLevelObject& object = m_Level.objects.back();
        object.type = type;
        object.kindName = kindName;
        return object;
    }

    // Percent 0 and the point's own coordinates mark an object standing on a point, as opposed to
    // one between two points. Marking the point as used keeps later steps away from it.
    SLevelObject& AddOnPoint(const std::string& type, const std::string& kindName, int point)
    {
        SLevelObject& object = AddObject(type, kindName);
        object.point = point;
        object.percent = 0.0f;
        object.x = Point(point).x;
        object.y = Point(point).y;
        object.flip = m_Random.Below(2) == 1;
        m_Used.insert(point);
        return object;
    }

    // Removes the place it gives out. Places that are taken or do not fit stay in the list, since
    // a later call may have another condition.
    int TakeSite(const std::string& what, const std::function<bool(int)>& fits = nullptr)
    {
        for (size_t i = 0; i < m_Sites.size(); ++i)
        {
            const int site = m_Sites[i];
            if (m_Used.count(site) || (fits && !fits(site)))
                continue;
            m_Sites.erase(m_Sites.begin() + static_cast<long>(i));
            return site;
        }
        Fail("the template \"" + m_Template->name + "\" has no place left for " + what);
    }

    void PlaceHouse()
    {
        const STemplateLot* lot = nullptr;
        for (const STemplateLot& candidate : m_Template->lots)
            if (Kept(candidate.point) == m_Level.house)
                lot = &candidate;
        if (!lot)
            Fail("the template \"" + m_Template->name + "\" has no lot at the house");
        SLevelObject& house = AddBuilding("main", *lot);
        const bool bonus = m_Spec.bonus;
        const int top = HouseMaxLevel(bonus ? m_Inputs.bonusHouses : m_Inputs.houses, 0, m_Spec.number);
        house.targetLevel = top;
        // If the highest level here is 3, a row with main starts the house at 2 and has it raised
        // to 3; otherwise it starts finished at 3.
        house.level = BuildingCount("main") > 0 ? top - 1 : top;
        // The clock booster's parachute lands beside the door.
        const SLevelPoint& at = Point(m_Level.house);
        // The offset of 90 goes through X as well, so in a mirrored level the parachute still
        // lands on the door's side.
        house.init = "g_GameHelper:ToMainBuilding(this):SetParachutePos(" + Number(at.x + X(90.0f)) + ", " +
                     Number(at.y - 10.0f) + ")";
    }

    // Whole numbers without a decimal part, for the coordinates written into Lua: -12.4 becomes
    // "-12".
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(std::round(value)));
        return text;
    }

    SLevelObject& AddBuilding(const std::string& name, const STemplateLot& lot)
    {
        const SKind* kind = Find(std::begin(BUILDINGS), std::end(BUILDINGS), name);
        SLevelObject& object = AddObject(kind->type, name);
        object.point = Kept(lot.point);
        object.percent = 0.0f;
        object.x = X(lot.x);
        object.y = lot.y;
        // A picture is turned if exactly one of the two is set: a lot already flipped in the
        // template stands unflipped in a mirrored level.
        object.flip = lot.flip != m_Spec.mirror;
        object.productX = X(lot.productX);
        object.productY = lot.productY;
        object.level = 0;
        object.performer = kind->performer;
        // The house and the other buildings hold their points through this, which keeps piles off
        // and makes them something worth guarding for FindGate.
        m_Used.insert(object.point);
        return object;
    }

    void PlaceBuildings()
    {
        // The funicular stands at its gorge; the others take the lots that are left.
        if (BuildingCount("funicular") > 0)
            PlaceFunicular();
        // The funicular must have been placed by now, because the points it holds at the gorge are
        // ruled out by the used set.
        std::vector<const STemplateLot*> lots;
        for (const STemplateLot& lot : m_Template->lots)
            if (Kept(lot.point) >= 0 && Kept(lot.point) != m_Level.house && !m_Used.count(Kept(lot.point)))
                lots.push_back(&lot);
        Shuffle(lots, m_Random);
        const int bonus = m_Spec.bonus;
        for (const auto& [name, level] : m_Spec.buildings)
        {
            if (name == "main" || name == "funicular")
                continue;
            if (lots.empty())
                Fail("the template \"" + m_Template->name + "\" has no lot left for the building \"" + name + "\"");
            // Taken from the back of the shuffled list, so each lot gets one building at most. The
            // order of the row decides which building chooses first.
            const STemplateLot* lot = lots.back();
            lots.pop_back();
            SLevelObject& building = AddBuilding(name, *lot);
            building.targetLevel = level;
            // The factories may not stand higher than the balance allows on this level.
            static const char* const FACTORIES[] = {"", "food", "wood", "stone", "iron", "gold"};
            // The index is the house number that the balance tables use; 0 is the main house,
            // which PlaceHouse asks for, and so it is blank here.
            for (int house = 1; house < 6; ++house)
            {
                if (name != FACTORIES[house])
                    continue;
                const int top = HouseMaxLevel(bonus ? m_Inputs.bonusHouses : m_Inputs.houses, house, m_Spec.number);
                if (level > top)
                    Fail("the " + name + " building may reach only level " + std::to_string(top) + " here");
            }
            // A tower is won once, so its target is 1 whatever number the row gives.
            if (name == "tower")
                building.targetLevel = 1;
            // The companion comes first where an enemy tower raids the buildings.
            if (name == "warrior" && BuildingCount("tower") > 0)
                building.priority = 0;
        }
    }

    void PlaceFunicular()
    {
        // MakeRoads must have kept a gorge before this runs. Near is the end the template names
        // first, and the building stands there.
        const auto& [near, far] = m_Level.gorges.front();
        SLevelObject& funicular = AddObject("building_funicular", "funicular");
        funicular.point = near;
        funicular.percent = 0.0f;
        funicular.x = Point(near).x;
        funicular.y = Point(near).y - 40.0f;
        funicular.level = 0;
        funicular.targetLevel = 1;
        funicular.performer = "master";
        funicular.init = "g_Funicular = this";
        m_Used.insert(near);
        m_Used.insert(far);
        // The same call at both ends lets the ride start from either side. The step script is set
        // outright, while the init script is appended to because other steps add their own lines.
        m_Level.points[static_cast<size_t>(near)].stepS = "g_GameHelper:StartFunicular(this)";
        m_Level.points[static_cast<size_t>(far)].stepS = "g_GameHelper:StartFunicular(this)";
        AddLine(m_Level.points[static_cast<size_t>(near)].initS, "g_GorgeNear = this");
        AddLine(m_Level.points[static_cast<size_t>(far)].initS, "g_GorgeFar = this");
        // Its cable comes in a box.
        m_RopeNeeded = true;
    }

    // An object at a free place that fits, or else on a side road that nothing holds yet and
    // whose both ends fit (a pile there bars the road until it is taken, as level 1's pile on
    // the road does).
    SLevelObject& PlaceFree(const std::string& type, const std::string& kindName, const std::string& what,
                            const std::function<bool(int)>& fits = nullptr)
    {
        // Tests the places the way TakeSite does, so TakeSite finds the same one. The list changes
        // under the loop, which is fine because the method returns at once.
        for (int site : m_Sites)
            if (!m_Used.count(site) && (!fits || fits(site)))
                return AddOnPoint(type, kindName, TakeSite(what, fits));
        const auto fitsGate = [&](const SGate& g) { return !fits || (fits(g.a) && fits(g.b)); };
        if (const SGate* gate = FindGate(false, fitsGate))
        {
            // The road must be marked as held before the next search, or two objects could be put
            // at the same spot in its middle.
            Cut(*gate);
            return AddOnSegment(type, kindName, gate->a, gate->b, 0.5f);
        }
        // Behind the one object of a side road, further along it (the level loader chains the
        // objects of a segment in their order).
        for (const SGate& gate : m_Gates)
        {
            // Roads of the persons' walks stay empty, and on a road both ends have to fit. A
            // segment is named by its lower id first, so 7-4 and 4-7 are the same one.
            if (gate.water || !fitsGate(gate) || m_Open.count({std::min(gate.a, gate.b), std::max(gate.a, gate.b)}))
                continue;
            int held = 0;
            bool early = true;
            for (const SLevelObject& object : m_Level.objects)
            {
                if (object.point < 0 && std::min(object.p1, object.p2) == std::min(gate.a, gate.b) &&
                    std::max(object.p1, object.p2) == std::max(gate.a, gate.b))
                {
                    ++held;
                    // The new object goes to 0.8, so the first must be measured from the same end
                    // and stand no further than 0.55. An obstacle at 0.6 rules the road out.
                    early = early && object.p1 == gate.a && object.percent <= 0.55f;
                }
            }
            const std::set<int> beyond = Beyond(gate.a, gate.b);
            // Just one object may already stand there, and the finish and the hero must not lie
            // behind it.
            if (held == 1 && early && !beyond.count(m_Level.finishPoint) && !beyond.count(m_Level.hero))
            {
                return AddOnSegment(type, kindName, gate.a, gate.b, 0.8f);
            }
        }
        Fail("the template \"" + m_Template->name + "\" has no place or road left for " + what);
    }

    void PlacePile(const std::string& name, const std::string& what) { PlaceFree("resource_" + name, name, what); }

    void PlacePiles()
    {
        for (const auto& [name, count] : m_Spec.piles)
            for (int i = 0; i < count; ++i)
                PlacePile(name, "a " + name + " pile");
        std::vector<std::pair<std::string, int>> boxes = m_Spec.boxes;
        // The funicular needs a rope, so one box is added unless the row lists rope itself.
        if (m_RopeNeeded && std::none_of(boxes.begin(), boxes.end(), [](auto& b) { return b.first == "rope"; }))
            boxes.emplace_back("rope", 1);
        for (const auto& [name, count] : boxes)
        {
            for (int i = 0; i < count; ++i)
            {
                // The funicular's cable lies on this side of its gorge.
                std::function<bool(int)> fits;
                if (name == "rope")
                {
                    const auto& [near, far] = m_Level.gorges.front();
                    // Boxes with rope must be reachable without the ride they make possible. The
                    // gorge's near point is left out too, as the funicular occupies it.
                    fits = [near_side = ReachedWithout(near, far), near = near](int point) {
                        return near_side.count(point) > 0 && point != near;
                    };
                }
                SLevelObject& box = PlaceFree("resource_box", "box_" + name, "a box", fits);
                box.boxType = static_cast<int>(std::find_if(std::begin(BOXES), std::end(BOXES),
                                                            [&](const char* b) { return name == b; }) -
                                               std::begin(BOXES));
            }
        }
        if (ObstacleCount("plant_bridge") > 0)
        {
            // The seed pods that the plant bridges grow from.
            for (int i = 0; i < ObstacleCount("plant_bridge"); ++i)
            {
                SLevelObject& pod = PlaceFree("obstacle_struchok", "struchok", "a seed pod");
                pod.performer = "hero";
            }
        }
        if (Has(m_Spec.specials, "search_place"))
        {
            SLevelObject& place = PlaceFree("obstacle_search_place", "search_place", "the search place");
            place.performer = "hero";
            place.init = "this:Show(true)";
        }
    }

    struct SGate
    {
        int a, b;
        bool water;
    };

    // The points that no walk from the house reaches once the road a-b is cut.
    std::set<int> Beyond(int a, int b) const
    {
        // Roads cut earlier count here. That is how two parallel roads to the finish are not both
        // barred: with the first cut, the finish shows up beyond the second.
        const std::set<int> reached = Reached(a, b, true);
        std::set<int> beyond;
        for (const SLevelPoint& point : m_Level.points)
            if (!reached.count(point.id))
                beyond.insert(point.id);
        return beyond;
    }

    // The points that a walk from the house reaches without the road a-b (every other road open).
    std::set<int> ReachedWithout(int a, int b) const { return Reached(a, b, false); }

    // The points a walk from the house reaches without the road a-b, and without the roads cut
    // so far when cuts count.
    std::set<int> Reached(int a, int b, bool cuts) const
    {
        // A breadth-first walk; insert succeeds once for a point, so rings in the roads don't keep
        // it going. The house itself is always in the result.
        std::set<int> reached{m_Level.house};
        std::deque<int> open{m_Level.house};
        while (!open.empty())
        {
            const int at = open.front();
            open.pop_front();
            for (int next : Point(at).neighbours)
            {
                if ((at == a && next == b) || (at == b && next == a))
                    continue;
                if (cuts && m_Cut.count({std::min(at, next), std::max(at, next)}))
                    continue;
                if (reached.insert(next).second)
                    open.push_back(next);
            }
        }
        return reached;
    }

    // An object on the middle part of a road segment, p1 to p2.
    SLevelObject& AddOnSegment(const std::string& type, const std::string& kindName, int a, int b, float percent)
    {
        // The point stays at its default, which readers take as below zero for an object on a
        // road. From 0, 0 to 100, 50 a percent of 0.5 gives 50, 25.
        SLevelObject& object = AddObject(type, kindName);
        object.p1 = a;
        object.p2 = b;
        object.percent = percent;
        object.x = std::round(Point(a).x + (Point(b).x - Point(a).x) * percent);
        object.y = std::round(Point(a).y + (Point(b).y - Point(a).y) * percent);
        object.flip = m_Random.Below(2) == 1;
        return object;
    }

    // A free gate of the kind asked for: never on the way to the finish or the hero, and where
    // possible one with something behind it that is not barred yet.
    const SGate* ChooseGate(bool water, const std::string& what, const std::function<bool(const SGate&)>& fits = nullptr)
    {
        const SGate* gate = FindGate(water, fits);
        if (!gate)
            Fail("the template \"" + m_Template->name + "\" has no " + (water ? "crossing" : "road") + " left for " + what);
        return gate;
    }

    const SGate* FindGate(bool water, const std::function<bool(const SGate&)>& fits)
    {
        std::vector<const SGate*> candidates;
        for (const SGate& gate : m_Gates)
            if (gate.water == water && !m_Cut.count({std::min(gate.a, gate.b), std::max(gate.a, gate.b)}) &&
                !m_Open.count({std::min(gate.a, gate.b), std::max(gate.a, gate.b)}) &&
                (!fits || fits(gate)))
                candidates.push_back(&gate);
        Shuffle(candidates, m_Random);
        const SGate* fallback = nullptr;
        for (const SGate* gate : candidates)
        {
            const std::set<int> beyond = Beyond(gate->a, gate->b);
            // Barring this road would close the last open way to the finish or the hero, so it is
            // passed over.
            if (beyond.count(m_Level.finishPoint) || beyond.count(m_Level.hero))
                continue;
            // A road with something placed behind it wins at once. The first one guarding nothing
            // is remembered and used if no better one turns up.
            const bool guards = std::any_of(beyond.begin(), beyond.end(), [&](int p) { return m_Used.count(p) > 0; });
            if (guards)
                return gate;
            if (!fallback)
                fallback = gate;
        }
        return fallback;
    }

    void Cut(const SGate& gate) { m_Cut.insert({std::min(gate.a, gate.b), std::max(gate.a, gate.b)}); }

    void PlaceObstacles()
    {
        for (const auto& [name, count] : m_Spec.obstacles)
        {
            const SKind* kind = Find(std::begin(OBSTACLES), std::end(OBSTACLES), name);
            const bool water = name == "bridge" || name == "plant_bridge";
            for (int i = 0; i < count; ++i)
            {
                // A plant bridge never bars the way to the seed pods it grows from.
                auto podsOnThisSide = [&](const SGate& candidate) {
                    // Other cuts are ignored on purpose: a pod behind another obstacle can still
                    // be reached once that is cleared, but not if it lies behind its own bridge.
                    const std::set<int> reached = ReachedWithout(candidate.a, candidate.b);
                    for (const SLevelObject& pod : m_Level.objects)
                    {
                        const bool near = pod.point >= 0 ? reached.count(pod.point) > 0
                                                         : reached.count(pod.p1) > 0 && reached.count(pod.p2) > 0;
                        if (pod.kindName == "struchok" && !near)
                            return false;
                    }
                    return true;
                };
                const SGate* gate = ChooseGate(water, "the obstacle \"" + name + "\"",
                                               name == "plant_bridge" ? std::function<bool(const SGate&)>(podsOnThisSide) : nullptr);
                Cut(*gate);
                // Gives 0.4 to 0.6 in steps of 0.05. The draw is made for bridges too, although
                // they stand at 0.5 in the middle of the water.
                const float percent = 0.4f + 0.05f * static_cast<float>(m_Random.Below(5));
                SLevelObject& obstacle = AddOnSegment(kind->type, name, gate->a, gate->b, water ? 0.5f : percent);
                obstacle.performer = kind->performer;
                if (name == "bridge")
                    obstacle.bridgeType = m_Random.Below(2);
                if (name == "plant_bridge")
                    obstacle.bridgeType = m_Random.Below(5);
                // AddOnSegment flips at random; a crossing is set back to unflipped.
                if (water)
                    obstacle.flip = false;
            }
        }
    }

    void PlaceSpecials()
    {
        if (!Has(m_Spec.specials, "ifrit"))
            return;
        // The ifrit's curse bars a road until the ifrit is clicked and bursts.
        const SGate* gate = ChooseGate(false, "the ifrit");
        Cut(*gate);
        // Taken before the curse is added, so it is the index the curse will get. The ifrit's
        // lifts refers to it, and an object put in between would break the link.
        const int curse = static_cast<int>(m_Level.objects.size());
        // Curse and ifrit share the middle of one segment. The curse is the part that bars the
        // road, and the ifrit's click script releases it through the shared array entry.
        SLevelObject& spot = AddOnSegment("resource_scripted", "curse", gate->a, gate->b, 0.5f);
        spot.performer = "";
        spot.init = "this:SetObstacle(true)\ng_Array['curse'] = this";
        SLevelObject& ifrit = AddOnSegment("ifrit", "ifrit", gate->a, gate->b, 0.5f);
        ifrit.performer = "click";
        ifrit.flip = false;
        ifrit.click = "this:Crash()\ng_Array['curse']:SetObstacle(false)\ng_Array['curse']:SetTaked(true)";
        ifrit.lifts = curse;
    }

    // The bonus chapter's finds: a sticker on every level, a collection piece on most.
    void PlaceFinds()
    {
        if (!m_Spec.bonus)
            return;
        auto place = [&](const std::string& type, const std::string& id) {
            int site = -1;
            // The loop does not stop at the first free place, so finds take from the end of the
            // list while piles take from the front.
            for (int candidate : m_Sites)
                if (!m_Used.count(candidate))
                    site = candidate;
            SLevelObject* object = nullptr;
            if (site >= 0)
            {
                object = &AddOnPoint(type, type, site);
                m_Sites.erase(std::find(m_Sites.begin(), m_Sites.end(), site));
            }
            else
            {
                // Beside a road: on a segment that no obstacle holds.
                for (const SLevelPoint& point : m_Level.points)
                {
                    for (int next : point.neighbours)
                    {
                        // A segment is tried once, from its lower id. Once an object is placed the
                        // first test fails for the rest, so the loops run out without placing a
                        // second.
                        if (!object && next > point.id && !m_Cut.count({point.id, next}) && !m_Open.count({point.id, next}) &&
                            !m_Used.count(next) &&
                            !m_Used.count(point.id))
                        {
                            object = &AddOnSegment(type, type, point.id, next, 0.5f);
                            // Marks the segment as held, so the second find of the level looks for
                            // another one.
                            m_Cut.insert({point.id, next});
                        }
                    }
                }
            }
            if (!object)
                Fail("no place left for " + id);
            object->performer = "click";
            (type == "gv_sticker" ? object->stickerId : object->collectionId) = id;
        };
        place("gv_sticker", "gv_sticker_" + std::to_string(m_Spec.number));
        // Level 1 gets piece 2 and level 14 gets piece 15; level 15 has a sticker alone.
        if (m_Spec.number + 1 <= 15)
            place("gv_collection", "gv_collection_" + std::to_string(m_Spec.number + 1));
    }

    void PlacePersons()
    {
        // Only walks whose every leg has a road that nothing bars; those roads stay free of
        // what is placed later.
        const CPlanner planner(m_Level, m_Inputs.records);
        const std::vector<bool> standing = planner.Standing();
        std::vector<const std::vector<int>*> walks;
        for (const std::vector<int>& walk : m_Template->walks)
        {
            if (!std::all_of(walk.begin(), walk.end(), [&](int id) { return Kept(id) >= 0; }))
                continue;
            bool open = true;
            for (size_t k = 0; k < walk.size(); ++k)
            {
                // The remainder closes the round: after the last point comes the first. A walk
                // with a point that was left out is skipped before this.
                const int a = Kept(walk[k]), b = Kept(walk[(k + 1) % walk.size()]);
                open = open && planner.Reaches(a, b, standing) && planner.Reaches(b, a, standing);
            }
            if (open)
                walks.push_back(&walk);
        }
        // Each person uses up one walk, so no two share the same entry, though different walks may
        // cross at a point.
        Shuffle(walks, m_Random);
        int townsfolk = 0;
        for (const auto& [name, count] : m_Spec.persons)
        {
            for (int i = 0; i < count; ++i)
            {
                // A mummy walks a round of three points or more.
                const auto walk = std::find_if(walks.begin(), walks.end(),
                                               [&](auto w) { return name != "mummy" || w->size() >= 3; });
                if (walk == walks.end())
                    Fail("the template \"" + m_Template->name + "\" has no walk left for a " + name);
                // Townsfolk alternate between the two skins over the whole level, starting with
                // the baker; guards and mummies get none.
                SPerson person{name, {}, name == "townsfolk" ? (townsfolk++ % 2 == 0 ? "baker" : "farmer") : ""};
                for (int id : **walk)
                {
                    const int point = Kept(id);
                    person.points.push_back(point);
                    const std::string line = "g_Array['walk_" + std::to_string(point) + "'] = this";
                    std::string& initS = m_Level.points[static_cast<size_t>(point)].initS;
                    // Two walks may share a point, which needs its array entry once. The quotes in
                    // the line keep 'walk_1' from matching inside 'walk_11'.
                    if (initS.find(line) == std::string::npos)
                        AddLine(initS, line);
                }
                // Runs after the points have been collected and includes the leg back to the
                // start. Later steps read the reserved roads, which is why persons come before
                // piles and obstacles.
                for (size_t k = 0; k < person.points.size(); ++k)
                    KeepOpen(person.points[k], person.points[(k + 1) % person.points.size()]);
                walks.erase(walk);
                m_Persons.push_back(person);
            }
        }
    }

    // The roads of the shortest walk from a to b are kept free of the objects placed later.
    void KeepOpen(int a, int b)
    {
        // Remembers for each point where the walk came from, with a as its own origin. Following
        // these back from b names the segments; if b was not reached, nothing is reserved.
        std::map<int, int> from{{a, a}};
        std::deque<int> open{a};
        while (!open.empty() && !from.count(b))
        {
            const int at = open.front();
            open.pop_front();
            for (int next : Point(at).neighbours)
                if (from.emplace(next, at).second)
                    open.push_back(next);
        }
        if (!from.count(b))
            return;
        for (int at = b; at != a; at = from[at])
            m_Open.insert({std::min(at, from[at]), std::max(at, from[at])});
    }

    // The tent by the hero's point, and decor on some of the template's places. Decor that would
    // reach under the HUD is a heap of stones there, or left out.
    void PlaceDecor()
    {
        const SDecor tent{"tent", Point(m_Level.hero).x, Point(m_Level.hero).y + 8.0f, 0};
        // Unlike other decor the tent cannot be dropped or moved, so a template with its hero
        // point there fails.
        if (UnderTheHud(tent))
            Fail("the hero's tent at point " + std::to_string(m_Level.hero) + " stands under the HUD");
        m_Level.decor.push_back(tent);
        for (const auto& [x, y] : m_Template->decor)
        {
            // Leaves out about three places in ten, so levels on the same template don't look
            // alike. Trees stand twice in the list below and come up half the time.
            if (m_Random.Below(10) < 3)
                continue;
            static const char* const KINDS[] = {"tree", "tree", "bush", "stones"};
            SDecor item{KINDS[m_Random.Below(4)], X(x), y, m_Random.Below(3)};
            // The stones' box is smaller than a tree's, so a place too close to the HUD for a tree
            // may still take them. The second test drops the item if even those reach under it.
            if (UnderTheHud(item))
                item.type = "stones";
            if (!UnderTheHud(item))
                m_Level.decor.push_back(item);
        }
    }

    // The plan: free orders whenever their object can be reached, the paid ones one after the
    // other; the level starts with what its first paid orders cost before the level gives it.
    // Plays the level in thought from the start resources, raising them by what each paid order
    // lacks until every order of the plan is paid.
    CPlanner::SResult PlanFrom(const CPlanner& planner)
    {
        // Starts from nothing each time, because a pile added since the last call may cover what
        // the earlier run had to be given.
        for (int& amount : m_Level.startResources)
            amount = 0;
        CPlanner::SResult result;
        for (int round = 0; round < 64; ++round)
        {
            result = planner.Run(m_Level.startResources, {}, m_Spec.products);
            // A run that stops without naming a shortfall is blocked by something other than
            // resources, and giving more would not help.
            if (result.done)
                return result;
            if (result.shortfall.empty())
                Fail(result.failure);
            for (const auto& [id, count] : result.shortfall)
            {
                const int resource = ResourceIndex(id);
                if (resource < 0)
                    Fail(result.failure + ": the item \"" + id + "\" is nowhere to be had");
                // Rounded up to a multiple of five: 7 missing adds 10, and 5 missing adds 5. The
                // next round then plays from the raised amounts; 64 rounds are the limit.
                m_Level.startResources[resource] += (count + 4) / 5 * 5;
            }
        }
        Fail(result.failure);
    }

    // The plan: free orders whenever their object can be reached, the paid ones one after the
    // other; the level starts with what its first paid orders cost before the level gives it.
    // A task's resource that the level spends nearly all of gets another pile.
    void Plan()
    {
        {
            // Walks are tested from the house and from the hero before any planning, so a barred
            // finish is reported as such and not as a plan that fails.
            const CPlanner start(m_Level, m_Inputs.records);
            if (!start.Reaches(m_Level.house, m_Level.finishPoint, start.Standing()) ||
                !start.Reaches(m_Level.hero, m_Level.finishPoint, start.Standing()))
                Fail("the way to the finish is barred");
        }
        CPlanner::SResult result;
        for (int round = 0;; ++round)
        {
            // The planner is made anew because PlacePile below changes the objects of the level.
            result = PlanFrom(CPlanner(m_Level, m_Inputs.records));
            // Later levels ask for more: the level gives at least this much beyond what it spends.
            const int least = 10 + Floor5(static_cast<float>(m_Spec.bonus ? m_Spec.number * 3 : m_Spec.number) / 3.0f);
            std::vector<std::string> scarce;
            for (const std::string& task : m_Spec.tasks)
                if (result.stock[task] - m_Level.startResources[ResourceIndex(task)] < least)
                    scarce.push_back(task);
            if (scarce.empty())
                break;
            // Eight rounds may add piles; if a task is still short after them, the level fails.
            // PlacePile itself fails earlier when no place is left.
            if (round >= 8)
                Fail("the task \"" + scarce.front() + "\" cannot be paid for: the level spends what it gives of it");
            for (const std::string& task : scarce)
                PlacePile(task, "another " + task + " pile for its task");
        }
        m_Level.plan = result.order;
        // An enemy tower's guard may take a level off a building before the companion takes the
        // tower: the level starts with what raising each of them once more costs.
        if (BuildingCount("tower") > 0)
        {
            const CPlanner planner(m_Level, m_Inputs.records);
            for (size_t i = 0; i < m_Level.objects.size(); ++i)
            {
                const SLevelObject& object = m_Level.objects[i];
                if (object.type.rfind("building_", 0) != 0 || object.targetLevel <= 0 || object.type == "building_main" ||
                    object.type == "building_guard_tower" || object.type == "building_warrior")
                    continue;
                // The price is that of the last step, from one below the target. It is added after
                // the plan is fixed, so it stays in hand for a repair.
                for (const auto& [id, count] : planner.Record(static_cast<int>(i), object.targetLevel - 1).needs)
                    if (ResourceIndex(id) >= 0)
                        m_Level.startResources[ResourceIndex(id)] += (count + 4) / 5 * 5;
            }
            // The start has changed, so the same orders are run again; the task amounts below need
            // the stock that this start leads to.
            result = planner.Run(m_Level.startResources, m_Level.plan, m_Spec.products);
        }
        for (const std::string& task : m_Spec.tasks)
        {
            const int index = ResourceIndex(task);
            const int start = m_Level.startResources[index];
            const int end = result.stock[task];
            // At least five more than the start.
            const int required = std::max(start + 5, Floor5(static_cast<float>(start) + static_cast<float>(end - start) * m_Spec.share));
            if (required > end)
                Fail("the task \"" + task + "\" cannot be paid for: the level ends with " + std::to_string(end) + " " +
                     task + " and starts with " + std::to_string(start));
            m_Level.tasks.emplace_back(task, required);
        }
        const CPlanner planner(m_Level, m_Inputs.records);
        // The finished level checked as it stands: the plan taken as written wins it.
        const CPlanner::SResult check = planner.Run(m_Level.startResources, m_Level.plan, m_Spec.products);
        if (!check.done)
            Fail("the plan does not hold: " + check.failure);
        for (const auto& [task, required] : m_Level.tasks)
        {
            const auto have = check.stock.find(task);
            if (have == check.stock.end() || have->second < required)
                Fail("the task \"" + task + "\" cannot be reached");
        }
        // The letters of the strategy guide: the paid orders in their order, then the free ones.
        int letter = 0;
        for (const SStep& step : m_Level.plan)
        {
            SLevelObject& object = m_Level.objects[static_cast<size_t>(step.object)];
            // A building raised several times appears in the plan more than once and keeps its
            // first letter. After 26 letters the remaining objects go unmarked.
            if (object.marker < 0 && letter < 26)
                object.marker = letter++;
        }
    }

    // Runs after planning, as it writes out the tasks. Lines are appended to init scripts that may
    // already hold walk and gorge entries.
    void WriteScripts()
    {
        AddLine(m_Level.points[static_cast<size_t>(m_Level.house)].initS, "g_GameHelper:SetHousePoint(this)");
        AddLine(m_Level.points[static_cast<size_t>(m_Level.hero)].initS, "g_GameHelper:SetZarvokhPoint(this)");
        AddLine(m_Level.points[static_cast<size_t>(m_Level.finishPoint)].initS, "g_GameHelper:SetFinishPoint(this)");
        for (const auto& [foot, top] : m_Level.ladders)
        {
            AddLine(m_Level.points[static_cast<size_t>(foot)].initS, "g_GameHelper:SetLadderPoint(this, false)");
            AddLine(m_Level.points[static_cast<size_t>(top)].initS, "g_GameHelper:SetLadderPoint(this, true)");
        }
        for (const auto& [a, b] : m_Level.jumps)
        {
            for (int point : {a, b})
            {
                std::string& initS = m_Level.points[static_cast<size_t>(point)].initS;
                // A point where several fast roads meet would otherwise be registered once for
                // each of them.
                if (initS.find("SetJumpPoint") == std::string::npos)
                    AddLine(initS, "g_GameHelper:SetJumpPoint(this)");
            }
        }
        std::string& script = m_Level.afterInit;
        for (const auto& [task, required] : m_Level.tasks)
            AddLine(script, "g_Tasks:Add(" + std::string(TASK_NAMES[ResourceIndex(task)]) + ", " + std::to_string(required) + ")");
        for (size_t i = 0; i < m_Persons.size(); ++i)
        {
            const SPerson& person = m_Persons[i];
            // The index makes the name unique, such as "guard_1" and "mummy_2". It is also used as
            // the Lua variable, so a kind has to be a valid identifier.
            const std::string name = person.kind + "_" + std::to_string(i + 1);
            const char* create = person.kind == "guard" ? "Guardian" : person.kind == "mummy" ? "Mummy" : "WalkingNPC";
            AddLine(script, "g_GameHelper:Create" + std::string(create) + "(" + Quote(name) + ")");
            AddLine(script, "local " + name + " = g_GameHelper:Get" + create + "(" + Quote(name) + ")");
            if (!person.skin.empty())
                AddLine(script, name + ":SetSkin(\"xml/screens/game/townsfolk/" + person.skin + ".xml\")");
            for (size_t k = 0; k < person.points.size(); ++k)
            {
                // Mummies go on without a stop; the others wait 2, 3 or 4 at each point.
                const int wait = person.kind == "mummy" ? 0 : 2 + m_Random.Below(3);
                AddLine(script, name + ":AddPoint(g_Array['walk_" + std::to_string(person.points[k]) + "'], " +
                                    std::to_string(wait) + ", " + std::to_string(k) + ")");
            }
            AddLine(script, name + ":Run()");
        }
        if (!m_Level.gorges.empty())
        {
            // The globals used here are set by the funicular's init script and those of its two
            // points, so they must have run before this one.
            const auto& [near, far] = m_Level.gorges.front();
            AddLine(script, "g_GameHelper:CreateFunicularPoint(\"gorge\")");
            AddLine(script, "local gorge = g_GameHelper:GetFunicularPoint(\"gorge\")");
            AddLine(script, "gorge.building = g_Funicular");
            AddLine(script, "gorge.p1 = g_GorgeNear");
            AddLine(script, "gorge.p2 = g_GorgeFar");
            AddLine(script, "gorge.p1Pos = Vector(" + Number(Point(near).x) + ", " + Number(Point(near).y) + ")");
            AddLine(script, "gorge.p2Pos = Vector(" + Number(Point(far).x) + ", " + Number(Point(far).y) + ")");
        }
        for (SLevelObject& object : m_Level.objects)
        {
            if (object.type != "building_market")
                continue;
            // The products are queued in the order of the row. This replaces the market's init
            // text and does not add to it.
            std::string queue = "local market = g_GameHelper:ToMarket(this)";
            for (const std::string& item : m_Spec.market)
                queue += "\nmarket:AddItemToQueue(" + std::string(RESOURCE_NAMES[ResourceIndex(item)]) + ")";
            object.init = queue;
        }
        const SLevelBalanceSounds sounds = Sounds();
        m_Level.ambience = sounds.ambience;
        m_Level.ambience2 = sounds.second;
        m_Level.sound = sounds.own;
    }

    struct SLevelBalanceSounds
    {
        std::string ambience, second, own;
    };
    SLevelBalanceSounds Sounds() const
    {
        SLevelBalanceSounds sounds{m_Template->ambience, "", ""};
        // A level by a river gets a sound name of its own, which also serves as its second
        // ambience; elsewhere both stay empty.
        if (m_Template->river)
        {
            sounds.own = std::string(m_Spec.bonus ? "level_gv_" : "level_") + std::to_string(m_Spec.number) + "_river";
            sounds.second = sounds.own;
        }
        return sounds;
    }

    struct SPerson
    {
        std::string kind;
        std::vector<int> points;
        std::string skin;
    };

    const SLevelSpec& m_Spec;
    const SGeneratorInputs& m_Inputs;
    const STemplate* m_Template = nullptr;
    // One sequence, started from the row's seed, feeds the whole build. An extra draw anywhere
    // shifts those after it and so changes existing levels.
    CRandom m_Random;
    std::string m_Where;
    SLevel m_Level;
    std::map<int, int> m_Ids;         // template point id -> level point id
    std::vector<int> m_Sites;         // free places for piles, in the order they are handed out
    std::set<int> m_Used;             // points that hold an object
    std::vector<SGate> m_Gates;
    // Pairs are stored with the lower id first, here and in m_Open, and lookups must order them
    // the same way or they miss.
    std::set<std::pair<int, int>> m_Cut;  // road segments that hold an object
    std::set<std::pair<int, int>> m_Open; // road segments that the persons' walks keep free
    std::vector<SPerson> m_Persons;
    // Set when the funicular is placed and read by PlacePiles, which runs later.
    bool m_RopeNeeded = false;
};
} // namespace

std::string LevelName(const SLevelSpec& spec)
{
    return (spec.bonus ? "bonus level " : "level ") + std::to_string(spec.number);
}

std::string LevelFolder(int number, bool bonus)
{
    return (bonus ? "xml/levels_gv/" : "xml/levels/") + std::to_string(number);
}

// The point is the middle of a tree or bush but the bottom edge of stones and the tent. An unknown
// type gets the box of the stones.
SDecorBox DecorBox(const SDecor& item)
{
    // The pictures as the level shows them: trees and bushes at three quarters of their size
    // around their point, the stones and the tent standing on theirs.
    if (item.type == "tree")
        return {item.x - 45.0f, item.y - 68.0f, item.x + 45.0f, item.y + 68.0f};
    if (item.type == "bush")
        return {item.x - 45.0f, item.y - 29.0f, item.x + 45.0f, item.y + 29.0f};
    if (item.type == "tent")
        return {item.x - 42.0f, item.y - 64.0f, item.x + 42.0f, item.y};
    return {item.x - 40.0f, item.y - 40.0f, item.x + 40.0f, item.y};
}

// Built on the first call and shared afterwards. The boxes are in level coordinates, so they can
// be compared with decor directly.
const std::vector<SDecorBox>& HudBoxes()
{
    // On the 1366 x 768 screen the levels are drawn for, the level's middle at 0, 0: the top
    // bar, the level's number with the time bar, the start board's goals hint with its arrow,
    // the bonus bar in the lower left corner and the booster slots in the lower right one.
    static const std::vector<SDecorBox> boxes = {{-683.0f, -384.0f, 683.0f, -324.0f},
                                                 {-245.0f, -384.0f, 155.0f, -287.0f},
                                                 {128.0f, -384.0f, 336.0f, -228.0f},
                                                 {-683.0f, 298.0f, -305.0f, 384.0f},
                                                 {310.0f, 268.0f, 683.0f, 384.0f}};
    return boxes;
}

bool UnderTheHud(const SDecor& item)
{
    // Edges that just touch do not count: stones at -500, -284 reach up to -324, exactly the
    // bottom of the top bar, and may stay.
    const SDecorBox box = DecorBox(item);
    return std::any_of(HudBoxes().begin(), HudBoxes().end(), [&box](const SDecorBox& hud) {
        return box.left < hud.right && hud.left < box.right && box.top < hud.bottom && hud.top < box.bottom;
    });
}

// The result points into both arguments, so a temporary row or temporary inputs would leave it
// with dangling pointers.
SLevel GenerateLevel(const SLevelSpec& spec, const SGeneratorInputs& inputs)
{
    return CBuilder(spec, inputs).Build();
}

// A set collects the names, so they come back once each and in alphabetical order.
std::vector<std::string> MechanicsOf(const SLevel& level)
{
    std::set<std::string> found;
    for (const SLevelObject& object : level.objects)
    {
        if (object.type == "building_main")
        {
            // The house counts as a mechanic only where the player has to raise it.
            if (object.targetLevel > object.level)
                found.insert("house");
            continue;
        }
        if (object.kindName == "curse" || object.kindName == "struchok" || object.type.rfind("gv_", 0) == 0)
        {
            found.insert(object.kindName == "curse" ? "ifrit" : object.kindName == "struchok" ? "plant_bridge" : "finds");
            continue;
        }
        const bool building = object.type.rfind("building_", 0) == 0;
        // Piles and factories share their kind names, so factories get a suffix: a pile is "food"
        // and its building "food_factory". Buildings that produce nothing of the sort keep their
        // plain name.
        const bool factory = building && object.kindName != "market" && object.kindName != "master" &&
                             object.kindName != "warrior" && object.kindName != "tower" && object.kindName != "funicular";
        if (object.kindName.rfind("box_", 0) == 0)
            found.insert("box");
        else
            found.insert(factory ? object.kindName + "_factory" : object.kindName);
    }
    if (!level.ladders.empty())
        found.insert("ladder");
    if (!level.jumps.empty())
        found.insert("jump");
    // Persons are not objects of the level and have to be read from the row; without a row they
    // are left out.
    if (level.spec)
        for (const auto& [person, count] : level.spec->persons)
            if (count > 0)
                found.insert(person);
    return std::vector<std::string>(found.begin(), found.end());
}

std::map<std::pair<bool, int>, std::string> CheckSchedule(const std::vector<SLevelSpec>& table,
                                                          const std::map<std::pair<bool, int>, SLevel>& made)
{
    std::map<std::pair<bool, int>, std::string> brings;
    std::vector<const SLevelSpec*> order;
    for (const SLevelSpec& spec : table)
        order.push_back(&spec);
    // False sorts before true, so the main chapter is gone through first and the bonus chapter
    // builds on what it has shown.
    std::sort(order.begin(), order.end(), [](const SLevelSpec* a, const SLevelSpec* b) {
        return std::make_pair(a->bonus, a->number) < std::make_pair(b->bonus, b->number);
    });
    std::set<std::string> seen;
    for (const SLevelSpec* spec : order)
    {
        std::vector<std::string> shows = spec->mechanics;
        // Generated levels are judged by what they really contain, hand-made ones by what the
        // table says. A generated level absent from the map makes at() throw.
        if (!spec->handMade)
            shows = made.at({spec->bonus, spec->number}).mechanics;
        std::vector<std::string> fresh;
        for (const std::string& mechanic : shows)
            if (!seen.count(mechanic))
                fresh.push_back(mechanic);
        // Hand-made levels may introduce several mechanics together; a generated one may bring one
        // at most.
        if (!spec->handMade && fresh.size() > 1)
        {
            std::string list;
            for (const std::string& mechanic : fresh)
                list += " " + mechanic;
            throw std::runtime_error(LevelName(*spec) + " brings several new mechanics at once:" + list);
        }
        // Records one name for a level, the first new one. Levels with nothing new have no entry,
        // so callers must look them up and not assume one.
        if (!fresh.empty())
            brings[{spec->bonus, spec->number}] = fresh.front();
        seen.insert(shows.begin(), shows.end());
    }
    return brings;
}

/*
 * Turns the generator's XML inputs into the plain structures of the model and rejects entries that
 * do not fit together. The readers load a document, walk the elements they expect and copy the
 * values out, so no pugixml handle outlives its document. The template reader works in order of
 * dependency: points first, then the roads that join them, then the gates, piles, lots and walks
 * that refer to them. The table reader splits its list attributes with the two text parsers and
 * adds the row's place to their errors. Nothing is kept between calls.
 */
#include "Inputs.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

namespace
{
// Returns the document by value. Callers must hold it in a local for as long as they use its
// nodes, because pugixml nodes are mere handles into the document's memory.
pugi::xml_document Load(const std::string& path)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    if (!result)
        throw std::runtime_error(path + ": " + result.description());
    return document;
}

// Takes over element names and attributes unchecked, as text, in file order. A missing holder is a
// null node without children and gives an empty list.
std::vector<SShape> ReadShapes(const pugi::xml_node& holder)
{
    std::vector<SShape> shapes;
    for (const pugi::xml_node& node : holder.children())
    {
        // Comments and text are children too in pugixml; only elements are shapes.
        if (node.type() != pugi::node_element)
            continue;
        SShape shape;
        shape.kind = node.name();
        for (const pugi::xml_attribute& attribute : node.attributes())
            shape.attributes[attribute.name()] = attribute.value();
        shapes.push_back(shape);
    }
    return shapes;
}
} // namespace

// Keeps the order of the words and leaves repeated names as separate pairs. "a:3 b" becomes (a,
// 3), (b, 1).
std::vector<std::pair<std::string, int>> ParseCounts(const std::string& text)
{
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& word : ParseWords(text))
    {
        const size_t colon = word.find(':');
        if (colon == std::string::npos)
        {
            counts.emplace_back(word, 1);
            continue;
        }
        int count = 0;
        std::istringstream number(word.substr(colon + 1));
        // "a:" and "a:x" fail to extract a number and end here, as does a negative count; "a:0"
        // passes and stays in the list with a count of zero.
        if (!(number >> count) || count < 0)
            throw std::runtime_error("bad count in \"" + word + "\"");
        counts.emplace_back(word.substr(0, colon), count);
    }
    return counts;
}

// Any run of whitespace separates words, so line breaks and double spaces in an attribute do no
// harm, and an empty text gives an empty list.
std::vector<std::string> ParseWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Fills the structure section by section, throwing at the first thing that does not fit, so a
// caller gets either a whole template or an exception. The sections must stay in this order, as
// the checks look at what has been read so far.
STemplate ReadTemplate(const std::string& path)
{
    const pugi::xml_document document = Load(path);
    const pugi::xml_node root = document.child("template");
    if (!root)
        throw std::runtime_error(path + ": no <template>");
    STemplate shape;
    shape.name = root.attribute("name").as_string();
    shape.ambience = root.attribute("ambience").as_string("ambience_forest");
    shape.river = root.attribute("river").as_bool();
    // Captures the template by reference and therefore sees the points as they are added: during
    // the point loop it finds doubles, afterwards it tells whether a reference is valid.
    auto known = [&](int id) {
        for (const STemplatePoint& point : shape.points)
            if (point.id == id)
                return true;
        return false;
    };
    for (const pugi::xml_node& node : root.children("point"))
    {
        STemplatePoint point;
        // The default of -1 makes a missing id fail the test below instead of passing as point 0.
        point.id = node.attribute("id").as_int(-1);
        point.x = node.attribute("x").as_float();
        point.y = node.attribute("y").as_float();
        point.role = node.attribute("role").as_string();
        if (point.id < 0 || known(point.id))
            throw std::runtime_error(path + ": point " + std::to_string(point.id) + " is missing an id or doubled");
        shape.points.push_back(point);
    }
    // Also catches references whose attribute is missing: they read as -1, which no accepted point
    // can have.
    auto check = [&](int id, const char* what) {
        if (!known(id))
            throw std::runtime_error(path + ": " + what + " names the unknown point " + std::to_string(id));
    };
    for (const pugi::xml_node& node : root.children("road"))
    {
        STemplateRoad road{node.attribute("a").as_int(-1), node.attribute("b").as_int(-1), node.attribute("kind").as_string()};
        check(road.a, "a road");
        check(road.b, "a road");
        // An empty kind is an ordinary road. Other spellings are refused here, so later code can
        // compare against these three names alone.
        if (!road.kind.empty() && road.kind != "ladder" && road.kind != "jump" && road.kind != "gorge")
            throw std::runtime_error(path + ": unknown road kind \"" + road.kind + "\"");
        shape.roads.push_back(road);
    }
    // Roads have no direction for this test: a gate 4-2 matches a road written as 2-4.
    auto isRoad = [&](int a, int b) {
        for (const STemplateRoad& road : shape.roads)
            if ((road.a == a && road.b == b) || (road.a == b && road.b == a))
                return true;
        return false;
    };
    for (const pugi::xml_node& node : root.children("gate"))
    {
        STemplateGate gate{node.attribute("a").as_int(-1), node.attribute("b").as_int(-1), node.attribute("water").as_bool()};
        // Unknown points need no check of their own, since the roads already passed it and a gate
        // must lie on one of them.
        if (!isRoad(gate.a, gate.b))
            throw std::runtime_error(path + ": the gate " + std::to_string(gate.a) + "-" + std::to_string(gate.b) + " is no road");
        shape.gates.push_back(gate);
    }
    for (const pugi::xml_node& node : root.children("pile"))
    {
        check(node.attribute("point").as_int(-1), "a pile");
        shape.piles.push_back(node.attribute("point").as_int());
    }
    for (const pugi::xml_node& node : root.children("lot"))
    {
        STemplateLot lot;
        lot.point = node.attribute("point").as_int(-1);
        check(lot.point, "a lot");
        lot.x = node.attribute("x").as_float();
        lot.y = node.attribute("y").as_float();
        lot.productX = node.attribute("product_x").as_float();
        lot.productY = node.attribute("product_y").as_float();
        lot.flip = node.attribute("flip").as_bool();
        shape.lots.push_back(lot);
    }
    for (const pugi::xml_node& node : root.children("walk"))
    {
        std::vector<int> walk;
        for (const std::string& word : ParseWords(node.attribute("points").as_string()))
        {
            const int id = std::stoi(word);
            check(id, "a walk");
            walk.push_back(id);
        }
        // A single point, or an empty attribute, gives no way to walk along.
        if (walk.size() < 2)
            throw std::runtime_error(path + ": a walk needs two points");
        shape.walks.push_back(walk);
    }
    for (const pugi::xml_node& node : root.children("decor"))
        shape.decor.emplace_back(node.attribute("x").as_float(), node.attribute("y").as_float());
    shape.scenery = ReadShapes(root.child("scenery"));
    // Checked last, when the points are complete. A role that is absent counts 0 and one given
    // twice counts 2; both are refused, so later code may look for the single point of each of
    // these roles.
    for (const char* role : {"house", "hero", "finish"})
    {
        int count = 0;
        for (const STemplatePoint& point : shape.points)
            count += point.role == role ? 1 : 0;
        if (count != 1)
            throw std::runtime_error(path + ": needs exactly one point of the role " + role);
    }
    return shape;
}

// Reads the rows in file order. Attributes left out take the defaults given here, and a row is
// added only after its number, its uniqueness and its required fields have been checked.
std::vector<SLevelSpec> ReadTable(const std::string& path)
{
    const pugi::xml_document document = Load(path);
    std::vector<SLevelSpec> table;
    for (const pugi::xml_node& node : document.child("levels").children("level"))
    {
        SLevelSpec spec;
        spec.number = node.attribute("n").as_int();
        // Any chapter other than "bonus" counts as the main one.
        spec.bonus = std::string(node.attribute("chapter").as_string("main")) == "bonus";
        spec.title = node.attribute("title").as_string();
        // Built before the lists are parsed, so that their errors can name the row: a bad count in
        // the third bonus row's piles reads "<path>: bonus level 3: bad count in ..." if that row
        // has the number 3.
        const std::string where = path + ": " + (spec.bonus ? "bonus level " : "level ") + std::to_string(spec.number);
        try
        {
            spec.handMade = std::string(node.attribute("made").as_string()) == "hand";
            spec.mechanics = ParseWords(node.attribute("mechanics").as_string());
            spec.plan = ParseWords(node.attribute("plan").as_string());
            spec.templateName = node.attribute("template").as_string();
            spec.mirror = node.attribute("mirror").as_bool();
            // Without a seed of its own a row uses its level number, which keeps the result
            // repeatable while rows still differ from each other.
            spec.seed = node.attribute("seed").as_uint(static_cast<unsigned>(spec.number));
            spec.skin = node.attribute("skin").as_string("night");
            spec.piles = ParseCounts(node.attribute("piles").as_string());
            spec.boxes = ParseCounts(node.attribute("boxes").as_string());
            spec.obstacles = ParseCounts(node.attribute("obstacles").as_string());
            spec.buildings = ParseCounts(node.attribute("buildings").as_string());
            spec.persons = ParseCounts(node.attribute("persons").as_string());
            spec.roads = ParseWords(node.attribute("roads").as_string());
            spec.specials = ParseWords(node.attribute("specials").as_string());
            spec.tasks = ParseWords(node.attribute("tasks").as_string());
            spec.market = ParseWords(node.attribute("market").as_string());
            spec.share = node.attribute("share").as_float(0.75f);
            spec.products = node.attribute("products").as_int(2);
            spec.clock = node.attribute("clock").as_float(1.4f);
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error(where + ": " + error.what());
        }
        // The main chapter takes the numbers 1 to 45, the bonus chapter 1 to 15. A missing number
        // reads as 0 and is refused too.
        if (spec.number < 1 || spec.number > (spec.bonus ? 15 : 45))
            throw std::runtime_error(where + ": the number is outside the chapter");
        // Numbers are unique within a chapter only: level 3 and bonus level 3 may stand side by
        // side.
        for (const SLevelSpec& other : table)
            if (other.number == spec.number && other.bonus == spec.bonus)
                throw std::runtime_error(where + ": listed twice");
        // Hand-made levels are exempt from this and the next check, because they are not built
        // from a template.
        if (!spec.handMade && spec.templateName.empty())
            throw std::runtime_error(where + ": a generated level needs a template");
        if (!spec.handMade && spec.tasks.empty())
            throw std::runtime_error(where + ": a generated level needs tasks");
        table.push_back(spec);
    }
    return table;
}

// Maps object ids to their records. When an id occurs twice, the later element replaces the
// earlier one.
std::map<std::string, SObjectRecord> ReadRecords(const std::string& objectsXml)
{
    const pugi::xml_document document = Load(objectsXml);
    std::map<std::string, SObjectRecord> records;
    for (const pugi::xml_node& node : document.child("objects").children("object"))
    {
        SObjectRecord record;
        record.takeTime = node.attribute("take_time").as_float();
        // Counts are summed, so two entries of the same id, say wood 2 and wood 3, become a need
        // of 5 rather than the last one winning. The gives work alike.
        for (const pugi::xml_node& need : node.child("needs").children("need"))
            record.needs[need.attribute("id").as_string()] += need.attribute("count").as_int();
        for (const pugi::xml_node& give : node.child("gives").children("give"))
            record.gives[give.attribute("id").as_string()] += give.attribute("count").as_int();
        records[node.attribute("id").as_string()] = record;
    }
    return records;
}

// The position of a house element in the file is its kind, so the order of the elements matters.
std::vector<std::vector<int>> ReadHouses(const std::string& balanceXml)
{
    const pugi::xml_document document = Load(balanceXml);
    std::vector<std::vector<int>> houses;
    for (const pugi::xml_node& node : document.child("houses").children("house"))
    {
        std::vector<int> levels;
        const int count = node.attribute("levels").as_int();
        for (int i = 0; i < count; ++i)
            levels.push_back(node.attribute(("level_" + std::to_string(i)).c_str()).as_int());
        houses.push_back(levels);
    }
    // Kinds 0 to 5 are looked up by index, so a shorter list would leave one of them without
    // thresholds.
    if (houses.size() < 6)
        throw std::runtime_error(balanceXml + ": fewer than six houses");
    return houses;
}

// Returns the index of the last threshold met in an unbroken run from the start. With thresholds
// 1, 3, 7 and level 5, the first two are met and 7 is not, which gives 1. An unknown kind, an
// empty list or a first threshold not yet met gives 0.
int HouseMaxLevel(const std::vector<std::vector<int>>& houses, int kind, int level)
{
    if (kind < 0 || kind >= static_cast<int>(houses.size()))
        return 0;
    int reached = 0;
    const std::vector<int>& thresholds = houses[static_cast<size_t>(kind)];
    for (size_t i = 0; i < thresholds.size() && level >= thresholds[i]; ++i)
        reached = static_cast<int>(i);
    return reached;
}

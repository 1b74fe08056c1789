#pragma once

// What the level generator reads (templates, the level table, the object records) and what it
// makes of them (a level: points, objects, scripts, tasks and the plan that wins it).
#include <map>
#include <string>
#include <vector>

// Resources ("food", "wood", "stone", "iron", "gold") and items ("inventory:<name>") by count.
using Items = std::map<std::string, int>;

// The five resources in the order of the balance file's start resources.
inline const char* const RESOURCES[5] = {"food", "wood", "stone", "iron", "gold"};

// --- templates ---

struct STemplatePoint
{
    int id = 0;
    float x = 0, y = 0;
    std::string role; // "house", "hero", "finish" or empty
};

struct STemplateRoad
{
    int a = 0, b = 0;
    // "" an ordinary road; "ladder" (a at its foot, b on top), "jump" (a fast road) and "gorge"
    // (a funicular's cable, a on the near side): roads of a level that uses them, left out elsewhere.
    std::string kind;
};

// A road segment on which an obstacle may stand; over water only bridges stand there.
struct STemplateGate
{
    int a = 0, b = 0;
    bool water = false;
};

// A place for a building: its road point, where the picture stands and where its products land.
struct STemplateLot
{
    int point = 0;
    float x = 0, y = 0;
    float productX = 0, productY = 0;
    bool flip = false;
};

// A shape of the background in the picture tool's terms, in the objects layer's coordinates.
struct SShape
{
    std::string kind; // "ellipse", "polygon", "rect"
    std::map<std::string, std::string> attributes;
};

struct STemplate
{
    std::string name;
    std::string ambience = "ambience_forest";
    bool river = false; // the level gets a river sound of its own
    std::vector<STemplatePoint> points;
    std::vector<STemplateRoad> roads;
    std::vector<STemplateGate> gates;
    std::vector<int> piles;              // points where a pile may lie
    std::vector<STemplateLot> lots;
    std::vector<std::vector<int>> walks; // rounds of townsfolk, guards and mummies
    std::vector<std::pair<float, float>> decor;
    std::vector<SShape> scenery;
    std::vector<SShape> groundNight, groundDay; // unused when empty
};

// --- the level table ---

struct SLevelSpec
{
    int number = 0;
    bool bonus = false;
    bool handMade = false;
    std::string title; // the row's own name, for messages
    // hand-made levels: the mechanics they show, the paid orders that win them and the letters of
    // their strategy guide's marks (object indices of path.xml, "index:level" for a building)
    std::vector<std::string> mechanics;
    std::vector<std::string> plan;
    // generated levels
    std::string templateName;
    bool mirror = false;
    unsigned seed = 1;
    std::string skin = "night";
    std::vector<std::pair<std::string, int>> piles, boxes, obstacles, buildings, persons;
    std::vector<std::string> roads, specials, tasks, market;
    float share = 0.75f; // of what the level gives, what its tasks ask for
    int products = 2;    // products of each producing building that the plan counts on
    float clock = 1.4f;  // the reference time over the scripted player's time
};

// --- object records (xml/config/objects.xml) ---

struct SObjectRecord
{
    float takeTime = 0;
    Items needs, gives;
};

// --- a made level ---

struct SLevelPoint
{
    int id = 0;
    float x = 0, y = 0;
    std::string initS, stepS;
    std::vector<int> neighbours; // in file order
};

struct SLevelObject
{
    std::string type;
    float x = 0, y = 0;
    int point = -1;       // the point it stands on, or
    int p1 = -1, p2 = -1; // the segment it stands on
    float percent = 0.5f;
    float angle = 0;
    bool flip = false;
    std::string init, click, beforeTake, afterTake, store;
    int level = -1; // buildings: their level at load
    float productX = 0, productY = 0;
    int bridgeType = -1, boxType = -1;
    std::string collectionId, stickerId;

    // what the plan knows of it
    std::string kindName;       // the table's name: "cobble", "food", "market", ...
    int targetLevel = 0;        // buildings: the level the plan raises it to
    std::string performer = "worker"; // "worker", "hero", "master", "companion", "click" or "" (nobody)
    int lifts = -1;             // the object whose barrier its order lifts (the ifrit's curse)
    int marker = -1;            // its letter on the strategy guide's picture (0 for A), or -1
    int priority = 1;           // paid orders of a lower priority come first in the plan
};

struct SDecor
{
    std::string type; // "tree", "bush", "stones", "tent"
    float x = 0, y = 0;
    int variant = 0;
};

// One order of the plan: an object (its index) and, for a building, the level it reaches.
struct SStep
{
    int object = 0;
    int level = 0;
};

struct SLevel
{
    const SLevelSpec* spec = nullptr;
    const STemplate* shape = nullptr;
    std::vector<SLevelPoint> points;
    std::vector<SLevelObject> objects;
    std::vector<SDecor> decor;
    std::vector<std::pair<int, int>> ladders, jumps, gorges; // roads drawn as such
    std::vector<std::pair<int, int>> waterGates;             // roads over water
    std::string beforeInit, afterInit, finish;
    int house = -1, hero = -1, finishPoint = -1;
    int startResources[5] = {0, 0, 0, 0, 0};
    std::vector<std::pair<std::string, int>> tasks; // resource and amount, in order
    std::vector<SStep> plan;                        // the paid orders, in the order they are given
    std::string ambience, ambience2, sound;         // sound: the level's own sound name, if any
    std::vector<std::string> mechanics;             // what the level shows
};

/*
 * Builds a level from its folder: the layout from scene.xml, the waypoints, roads and objects from
 * path.xml, then the pooled workers and hero. Load runs the steps, and their order matters, since
 * later ones look up what earlier ones stored in the field. A waypoint's id is its position in the
 * file, and links refer to it by that number. Bad input is reported and loading goes on with less:
 * without an objects layer no object is made and no person is put on screen, and a damaged
 * path.xml counts as empty.
 */
#include "objects/LevelLoader.h"

#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "level/BalanceConfig.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameScriptApi.h"
#include "level/GameServices.h"
#include "level/PathObjectFactory.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/PersonsPool.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "script/LuaManager.h"
#include "ui/LayoutLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// One direction of a road. A road open both ways takes two of these.
struct SEdge
{
    SGamePoint* from;
    SGamePoint* to;
};

float ReadFloat(const pugi::xml_node& element, const char* name)
{
    return TVZ::tarvel::ui::CLayoutLoader::ReadFloat(element.attribute(name).value());
}

// Keeps a position of the level file within the level's extent: what lies beyond is reported
// and moved to the extent's edge (false then).
bool KeepWithinLevel(TVZ::Vector& position, const char* what, const std::string& name)
{
    // ClampToLevel changes the position in place, so the value from the file is copied first for
    // the report.
    const TVZ::Vector read = position;
    if (ClampToLevel(position))
        return true;
    TVZ::PrintError("The %s %s lies at (%g, %g), beyond %g from the level's origin: it is moved to (%g, %g)", what,
                    name.c_str(), read.x, read.y, LEVEL_EXTENT, position.x, position.y);
    return false;
}

int Elapsed(double since)
{
    return static_cast<int>(CGameServices::GetMilliseconds() - since);
}

// path.xml through the resource cache, parsed here so that a damaged file is told apart from a
// missing one; an unreadable file reads as an empty document.
class CLevelDocument
{
public:
    explicit CLevelDocument(const std::string& path)
    {
        m_Cache = CGameServices::GetResources();
        if (!m_Cache)
        {
            TVZ::PrintError("No resource cache to read %s", path.c_str());
            return;
        }
        m_Resource = m_Cache->GetXMLResource(path);
        if (!m_Resource || !m_Resource->GetData())
            return; // the cache reported the missing file
        // load_buffer parses its own copy of the bytes, so the nodes stay valid after Release has
        // given the file back.
        const pugi::xml_parse_result result = m_Document.load_buffer(m_Resource->GetData(), m_Resource->GetSize());
        if (!result)
        {
            TVZ::PrintError("The level file %s does not parse (%s at byte %d); the level has no points, objects or scripts",
                            path.c_str(), result.description(), static_cast<int>(result.offset));
            // pugixml keeps whatever it parsed before the error. The reset drops it, so that no
            // level is built from half a file.
            m_Document.reset();
        }
    }
    ~CLevelDocument() { Release(); }
    // A copy would give the same resource back a second time.
    CLevelDocument(const CLevelDocument&) = delete;
    CLevelDocument& operator=(const CLevelDocument&) = delete;

    const pugi::xml_document& Get() const { return m_Document; }
    // Gives the file back to the cache.
    void Release()
    {
        if (m_Resource)
            m_Cache->ReleaseResource(m_Resource);
        // Load releases early and the destructor calls this again; the null pointer turns the
        // second call into a no-op.
        m_Resource = nullptr;
    }

private:
    TVZ::CResourceManager* m_Cache = nullptr;
    TVZ::CXMLResource* m_Resource = nullptr;
    pugi::xml_document m_Document;
};
} // namespace

CLevelLoader::CLevelLoader(CField& field) : m_Field(field)
{
}

std::string CLevelLoader::GetFolder(int level, bool gv)
{
    // Level 12 gives "xml/levels_gv/12/" with gv set and "xml/levels/12/" without it.
    return std::string(gv ? "xml/levels_gv/" : "xml/levels/") + std::to_string(level) + "/";
}

const std::vector<std::string>& CLevelLoader::GetHiddenCollectibleIds()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> ids = {
        "gv_cat_1",      "gv_cat_2",      "gv_cat_3",      "gv_cat_4",      "gv_cat_5",
        "gv_cat_6",      "gv_cat_7",      "gv_princess_1", "gv_princess_2", "gv_princess_3",
        "gv_princess_4", "gv_princess_5", "gv_princess_6", "gv_princess_7",
    };
    return ids;
}

void CLevelLoader::RunLevelScript(const std::string& text)
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // Level scripts run with no object as their "this". Empty text, or scripting that has not
    // started, is passed over silently.
    if (!text.empty() && lua.IsStarted())
        lua.RunWithThis(nullptr, text);
}

// Clears what the former level left in the field, then builds the new one. The level's two scripts
// frame the work: before_init sees neither points nor objects, after_init sees the finished level.
void CLevelLoader::Load(int level, bool gv)
{
    // The level and its special points.
    m_Field.SetLevel(level);
    // A level need not have each of these points and persons, so they are cleared here; otherwise
    // one that this level lacks would still refer to the former level.
    m_Field.SetHousePoint(nullptr);
    m_Field.SetZarvokhPoint(nullptr);
    m_Field.SetWarriorPoint(nullptr);
    m_Field.SetMasterPoint(nullptr);
    m_Field.SetFinishPoint(nullptr);
    m_Field.SetWarriorBuilding(nullptr);
    m_Field.GetPersons().SetCompanion(nullptr);
    m_Field.GetPersons().SetMaster(nullptr);
    m_Field.GetPersons().ClearGuards();
    m_Field.ClearBuildings();

    // The balance record's skin; the persons back from the previous level.
    const SLevelBalance& record = CBalanceConfig::GetInstance().GetLevel(level, gv);
    CPersonsPool& pool = CPersonsPool::GetInstance();
    // Has to come before LoadScene, which removes all children of the scene container: the pooled
    // persons outlive a level and must be detached by then.
    pool.ResetPersons();
    // ReadObjects hands this skin to each object before loading it, so it must be set by then.
    m_Field.SetSkin(record.skin);

    // Nothing selected; the scripts start the level with empty globals.
    m_Field.SetSelectedObject(nullptr);
    const double levelStart = CGameServices::GetMilliseconds();
    // Must precede before_init, the first script that Load itself runs, or the reset would wipe
    // what that script sets.
    if (IGameScriptApi* api = CGameServices::GetScriptApi())
        api->ResetForLevel();

    // The scene layout and the level file.
    const std::string folder = GetFolder(level, gv);
    CBaseWidget* layer = LoadScene(folder);
    CLevelDocument document(folder + "path.xml");
    const pugi::xml_document& path = document.Get();

    // The settings; the hero's look; before_init.
    const pugi::xml_node settings = path.child("settings");
    const std::string afterInit = settings.attribute("after_init").value();
    m_Field.SetFinishScript(settings.attribute("finish").value());
    if (CZarvokh* hero = pool.GetHero())
        hero->ChangeSkin(HERO_LOOK);
    RunLevelScript(settings.attribute("before_init").value());
    const double pathStart = CGameServices::GetMilliseconds();

    // The waypoints, then their roads.
    const pugi::xml_node points = path.child("points");
    ReadPoints(points);
    LinkPoints(points);
    // The roads as the file gives them, copied before any object's init script can change the
    // links. InsertSegmentPoints searches this copy, so an object on a segment still finds its
    // road if a script has cut it.
    std::vector<std::vector<SGamePoint*>> roads;
    roads.reserve(m_Field.GetPointCount());
    for (const SGamePoint* point : m_Field.GetPoints())
        roads.push_back(point->neighbours);

    // The objects, the edition filter, the points on road segments, into the layer.
    ReadObjects(path.child("objects"), layer != nullptr);
    // Comes before InsertSegmentPoints, so that a collectible left out of this edition does not
    // put a waypoint on a road.
    FilterEdition();
    InsertSegmentPoints(roads);
    if (layer)
    {
        for (CBasePathObject* object : m_Field.GetObjects())
            layer->AddChild(object);
    }

    TVZ::PrintColored(TVZ::CONSOLE_GREEN, "Time to load path: %dms", Elapsed(pathStart));
    document.Release();

    // The workers and the hero.
    const double workersStart = CGameServices::GetMilliseconds();
    PlaceWorkers(layer);
    m_Field.GetPersons().SetWorkersSkin(WORKER_LOOK);
    TVZ::PrintColored(TVZ::CONSOLE_GREEN, "Time to load workers: %dms", Elapsed(workersStart));
    // Needs PlaceWorkers first, which hands the worker list to the field's persons and switches
    // off all placed workers but the first.
    ActivateStableWorkers(level, gv);
    PlaceHero(layer);

    // The walk on from the finish, then the level's after_init script.
    ExtendFinish();
    // Runs last, when persons stand in place and the finish point has already been moved on.
    RunLevelScript(afterInit);
    TVZ::PrintColored(TVZ::CONSOLE_GREEN, "Time to load level: %dms", Elapsed(levelStart));
}

CBaseWidget* CLevelLoader::LoadScene(const std::string& folder)
{
    CBaseWidget* container = g_GameScene ? g_GameScene->GetSceneContainer() : nullptr;
    m_Field.SetSceneContainer(container);
    // Cleared before anything can fail, so an early return does not leave the former level's layer
    // in the field.
    m_Field.SetObjectsLayer(nullptr);
    if (!container)
    {
        TVZ::PrintError("The game scene has no scene container (tag 300): the level's objects and persons cannot be placed");
        return nullptr;
    }
    // What a former level left there goes (the persons were detached already).
    container->RemoveAllChildren();
    const std::string path = folder + "scene.xml";
    container->LoadFromFile(path);
    container->SetCatchTouch(true);
    CBaseWidget* layer = container->GetChildByTag(TAG_OBJECTS_LAYER, true);
    m_Field.SetObjectsLayer(layer);
    // The objects take the player's clicks.
    if (layer)
        layer->SetCatchTouch(true);
    if (!layer)
        TVZ::PrintError("%s has no objects layer (tag %d): the level's objects and persons are left out", path.c_str(),
                        TAG_OBJECTS_LAYER);
    return layer;
}

// Adds the waypoints in file order. The field must hold no points yet: the count starts at 0, and
// LinkPoints finds the third element again as waypoint 2.
void CLevelLoader::ReadPoints(const pugi::xml_node& points)
{
    int index = 0;
    for (const pugi::xml_node& element : points.children("point"))
    {
        const int id = element.attribute("id").as_int();
        // The written id is only compared. The position in the file decides, so a wrong id is
        // reported and has no other effect.
        if (id != index)
            TVZ::PrintError("The waypoint at position %d of the level file has the id %d; it is read as waypoint %d", index,
                            id, index);
        TVZ::Vector position(ReadFloat(element, "x"), ReadFloat(element, "y"), 0.0f);
        KeepWithinLevel(position, "waypoint", std::to_string(index));
        SGamePoint* point = m_Field.AddPoint(position);
        point->type = E_POINT_NORMAL;
        point->stepS = element.attribute("stepS").value();
        // This script runs while the points are still being read: later waypoints do not exist
        // yet, and no roads are linked.
        if (pugi::xml_attribute initS = element.attribute("initS"))
            RunPointScript(point, initS.value());
        ++index;
    }
}

// A second pass over the same elements, since a waypoint may name a neighbour that comes later in
// the file.
void CLevelLoader::LinkPoints(const pugi::xml_node& points)
{
    int index = 0;
    for (const pugi::xml_node& element : points.children("point"))
    {
        SGamePoint* point = m_Field.FindPoint(index++);
        for (const pugi::xml_node& neighbour : element.child("neighbours").children("neighbour"))
        {
            // A neighbour marked "ignore" is skipped without a report; without the attribute the
            // link is made.
            if (neighbour.attribute("ignore").as_bool())
                continue;
            const int id = neighbour.attribute("id").as_int();
            SGamePoint* target = m_Field.FindPoint(id);
            if (!target)
            {
                TVZ::PrintError("The waypoint %d names the neighbour %d, which the level does not have", point->id, id);
                continue;
            }
            point->AddNeighbour(target);
        }
    }
}

void CLevelLoader::ReadObjects(const pugi::xml_node& objects, bool withLayer)
{
    if (!withLayer)
    {
        if (objects.child("object"))
            TVZ::PrintError("The level's objects are left out: there is no objects layer");
        return;
    }
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    for (const pugi::xml_node& element : objects.children("object"))
    {
        CBasePathObject* object = factory.CreateObject(element.attribute("type").value());
        if (!object)
            continue; // the registry reported the type
        // The skin goes in before the load, because picture paths are built from it.
        object->SetSkin(m_Field.GetSkin());
        object->LoadFromNode(element);
        object->UpdateRequirements();
        TVZ::Vector position = object->GetPosition();
        if (!KeepWithinLevel(position, "object", "\"" + object->GetResourceId() + "\""))
            object->SetPosition(position);
        // Taken from the corrected position, so the drawing order matches where the object ends
        // up.
        object->SetLayer(LayerAtHeight(object->GetPosition().y));
        if (object->GetResourceId() == "building_warrior")
        {
            m_Field.SetWarriorBuilding(object);
            // An object placed on a segment has no point at this stage; it gets one in
            // InsertSegmentPoints.
            m_Field.SetWarriorPoint(object->GetPoint());
        }
        else if (object->GetResourceId() == "building_master")
        {
            m_Field.SetMasterPoint(object->GetPoint());
        }
        if (object->GetCategory() == E_OBJECT_BUILDING)
            m_Field.AddBuilding(object);
        // A collectible's init text is its id, not a script.
        if (object->HasInitCode())
            object->RunScript(object->GetInitScript());
        // Added after its init script has run, so that script does not yet find the object in the
        // field's list.
        m_Field.AddObject(object);
    }
}

void CLevelLoader::FilterEdition()
{
    // With "gv" set the collectibles stay; if the setting is absent they are filtered out.
    if (CGameServices::GetConfigBool("gv", false))
        return;
    const std::vector<std::string>& hidden = GetHiddenCollectibleIds();
    for (CBasePathObject* object : m_Field.GetObjects())
    {
        if (std::find(hidden.begin(), hidden.end(), object->GetResourceId()) == hidden.end())
            continue;
        object->Destroy();
        m_Field.RemoveObject(object);
    }
}

// Gives each object that stands on a road a waypoint of its own and threads it into that road.
// Links to add and remove are only collected during the search and applied at the end. An object
// whose segment matches no road keeps no point and is reported.
void CLevelLoader::InsertSegmentPoints(const std::vector<std::vector<SGamePoint*>>& roads)
{
    const std::vector<CBasePathObject*> objects = m_Field.GetObjects();
    std::vector<SEdge> removals;
    std::vector<SEdge> additions;
    std::vector<std::pair<CBasePathObject*, TVZ::Vector>> created;
    // A copy, because AddPoint extends the field's list while this loop runs. The new points are
    // not searched themselves.
    const std::vector<SGamePoint*> points = m_Field.GetPoints();
    for (size_t p = 0; p < points.size() && p < roads.size(); ++p)
    {
        SGamePoint* from = points[p];
        for (SGamePoint* to : roads[p])
        {
            SGamePoint* last = from;
            for (CBasePathObject* object : objects)
            {
                // The road must run from the object's first waypoint to its second. A road listed
                // both ways therefore matches once, and an object that has its point is not placed
                // again.
                if (object->GetPoint() || object->GetPlacement() != CBasePathObject::PLACED_ON_SEGMENT ||
                    object->GetP1() != from || object->GetP2() != to)
                    continue;
                // The percent works as a fraction of the way: 0.25 between (100, 0) and (300, 0)
                // gives (150, 0).
                TVZ::Vector at = from->position + (to->position - from->position).Scale(object->GetPercent());
                KeepWithinLevel(at, "point of the object", "\"" + object->GetResourceId() + "\"");
                // The next free id; objects on one segment are chained in list order.
                SGamePoint* point = m_Field.AddPoint(TVZ::Vector(at.x, at.y, 0.0f));
                // The new point goes between the last one and the road's end. With objects at new
                // points 5 and 6 on the road 0 to 1, the first step makes 0-5-1 and the second
                // cuts 5-1 and makes 5-6-1, which leaves 0-5-6-1.
                removals.push_back({last, to});
                removals.push_back({to, last});
                additions.push_back({to, point});
                additions.push_back({last, point});
                additions.push_back({point, last});
                additions.push_back({point, to});
                object->SetPoint(point);
                last = point;
            }
        }
    }
    // Additions must come first. In a chain, a link such as 5-1 is added for one object and
    // removed for the next; the other way round it would survive as a shortcut past the second
    // object.
    for (const SEdge& edge : additions)
        edge.from->AddNeighbour(edge.to);
    for (const SEdge& edge : removals)
        edge.from->RemoveNeighbour(edge.to);
    for (CBasePathObject* object : objects)
    {
        if (object->GetPoint() || object->GetPlacement() != CBasePathObject::PLACED_ON_SEGMENT)
            continue;
        const SGamePoint* p1 = object->GetP1();
        const SGamePoint* p2 = object->GetP2();
        TVZ::PrintError("The object \"%s\" stands between the waypoints %d and %d, which no road joins: it has no point",
                        object->GetResourceId().c_str(), p1 ? p1->id : -1, p2 ? p2->id : -1);
    }
}

void CLevelLoader::PlaceWorkers(CBaseWidget* layer)
{
    const std::vector<CWorker*> workers = CPersonsPool::GetInstance().GetWorkers();
    // Handed over even when there is no house or layer, so the list is there for
    // ActivateStableWorkers.
    m_Field.GetPersons().SetWorkers(workers);
    SGamePoint* house = m_Field.GetHousePoint();
    if (!house || !layer)
        return;
    // The setting is capped by the pool: 5 wanted with 3 in the pool places 3. Without the setting
    // none is placed.
    const int count = std::min<int>(CGameServices::GetConfigInt("max_workers", 0), static_cast<int>(workers.size()));
    for (int i = 0; i < count; ++i)
    {
        CWorker* worker = workers[static_cast<size_t>(i)];
        worker->SetCurrentPoint(house->id);
        worker->SetPosition(house->position);
        worker->SetHome(house);
        layer->AddChild(worker);
        // Only the first worker starts active; the others stand at the house until they are
        // switched on.
        if (i > 0)
            worker->SetActive(false);
    }
}

void CLevelLoader::ActivateStableWorkers(int level, bool gv)
{
    if (!CGameServices::GetConfigBool("stable_workers_mode", false))
        return;
    int n = CBalanceConfig::GetInstance().GetHouseMaxLevel(CBalanceConfig::HOUSE_MAIN, level, gv);
    const std::string key = std::string(gv ? "stable_workers_mode_gv_" : "stable_workers_mode_") + std::to_string(level);
    // Only the presence of the level's key counts here, not its value. It takes one worker off.
    if (CGameServices::HasConfigBool(key))
        --n;
    const std::vector<CWorker*> workers = m_Field.GetPersons().GetWorkers();
    if (n >= static_cast<int>(workers.size()))
        TVZ::PrintError("The main building's level %d asks for more workers than the level has (%zu)", n, workers.size());
    // Worker 0 is active already, so counting starts at 1: a main building with 3 levels switches
    // on workers 1 to 3, four in all, or 1 and 2 if the level's key is present. The list's size
    // limits the loop.
    for (int i = 1; i <= n && i < static_cast<int>(workers.size()); ++i)
        workers[static_cast<size_t>(i)]->SetActive(true);
}

void CLevelLoader::PlaceHero(CBaseWidget* layer)
{
    SGamePoint* point = m_Field.GetZarvokhPoint();
    CZarvokh* hero = CPersonsPool::GetInstance().GetHero();
    // A level without a hero point leaves the pooled hero unplaced, and that is not reported.
    if (!point || !hero)
        return;
    m_Field.GetPersons().SetZarvokh(hero);
    hero->SetCurrentPoint(point->id);
    hero->SetPosition(point->position);
    hero->SetHome(point);
    hero->SetLayer(LayerAtHeight(hero->GetPosition().y));
    // The hero comes from the pool and is used level after level, so visibility and colour are set
    // afresh here.
    hero->SetVisible(true);
    hero->SetColor(TVZ::Color(255, 255, 255, 255), true);
    if (layer)
        layer->AddChild(hero);
}

// Adds a point past the finish, so that the walk runs on in the same direction instead of stopping
// there. It follows InsertSegmentPoints, so the neighbour used may be a point made for an object.
void CLevelLoader::ExtendFinish()
{
    SGamePoint* finish = m_Field.GetFinishPoint();
    if (!finish)
        return;
    if (finish->neighbours.empty())
    {
        TVZ::PrintError("The finish point %d has no neighbour: the walk to the finish is not extended", finish->id);
        return;
    }
    const SGamePoint* before = finish->neighbours.front();
    // Repeats the last stretch beyond the finish: coming from (100, 50) to a finish at (160, 50),
    // the new point lies at (220, 50).
    TVZ::Vector beyond = finish->position + (finish->position - before->position);
    KeepWithinLevel(beyond, "extension of the finish point", std::to_string(finish->id));
    SGamePoint* extension = m_Field.AddPoint(TVZ::Vector(beyond.x, beyond.y, 0.0f));
    extension->AddNeighbour(finish);
    finish->AddNeighbour(extension);
    // From here on the field's finish point is the new one, and the point from the file is the
    // last stop before it.
    m_Field.SetFinishPoint(extension);
}

#pragma once

#include "level/RouteSearch.h"
#include "level/WidgetRef.h"

#include <string>
#include <vector>

struct SGamePoint;
class CBasePathObject;
class CPerson;
class CWorker;
class CZarvokh;
class CCompanion;
class CMaster;

// The level field: the waypoints that persons walk, the path objects placed on them, the
// persons of the level, the special points the level scripts name and the route search. It owns
// its points; the objects and persons are widgets of the widget tree that it only refers to
// (a reference reads as null once its widget is gone). One lives in the game scene.
class CField
{
public:
    CField();
    virtual ~CField();
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    virtual std::string GetFinishScript() const { return m_FinishScript; }
    virtual void SetFinishScript(const std::string& text) { m_FinishScript = text; }
    virtual SGamePoint* GetHousePoint() const { return m_HousePoint; }
    virtual void SetHousePoint(SGamePoint* point) { m_HousePoint = point; }
    virtual SGamePoint* GetZarvokhPoint() const { return m_ZarvokhPoint; }
    virtual void SetZarvokhPoint(SGamePoint* point) { m_ZarvokhPoint = point; }
    virtual SGamePoint* GetWarriorPoint() const { return m_WarriorPoint; }
    virtual void SetWarriorPoint(SGamePoint* point) { m_WarriorPoint = point; }
    virtual SGamePoint* GetMasterPoint() const { return m_MasterPoint; }
    virtual void SetMasterPoint(SGamePoint* point) { m_MasterPoint = point; }
    virtual SGamePoint* GetFinishPoint() const { return m_FinishPoint; }
    virtual void SetFinishPoint(SGamePoint* point) { m_FinishPoint = point; }
    virtual CBasePathObject* GetSelectedObject() const { return m_SelectedObject.Get(); }
    virtual void SetSelectedObject(CBasePathObject* object);
    virtual CBasePathObject* GetWarriorBuilding() const { return m_WarriorBuilding.Get(); }
    virtual void SetWarriorBuilding(CBasePathObject* building);
    virtual CZarvokh* GetZarvokh() const { return m_Zarvokh.Get(); }
    virtual void SetZarvokh(CZarvokh* hero);
    virtual CCompanion* GetCompanion() const { return m_Companion.Get(); }
    virtual void SetCompanion(CCompanion* companion);
    virtual CMaster* GetMaster() const { return m_Master.Get(); }
    virtual void SetMaster(CMaster* master);
    virtual int GetLevel() const { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }

    // Deletes every point; empties the objects, the workers and the quest-marked objects; clears
    // the selection. The special points, which named deleted points, become none as well.
    void Clear();

    // Loads a level's two files ("xml/levels/<N>/" or, with gv, "xml/levels_gv/<N>/") into the
    // field: the scene layout, the waypoints, the path objects and the level's scripts, then
    // places the hero and the workers. Called once per level start, after Clear.
    void LoadLevel(int level, bool gv);
    // Gives every worker of the field the look of a file.
    void SetWorkersSkin(const std::string& path);
    // Refreshes the buildings' ready marks (a mark that turns ready plays its effect when asked)
    // and the quest marks of the marked objects from their needs; after every change of the
    // player's resources.
    void RefreshReadyMarks(bool withEffects);
    // The companion at a warrior building's point, hidden there (he lives in the building) and
    // idle at home; the building's point becomes the warrior point. A level has one companion: one
    // already on the level is kept, and only the warrior point moves.
    void SpawnCompanion(CBasePathObject* building);
    // The master at a master building's point, standing in his idle pose when shown, else hidden
    // inside, idle at home; the building's point becomes the master point. A level has one master:
    // one already on the level is kept (a raid and a rebuild bring no second one).
    void SpawnMaster(CBasePathObject* building, bool shown);

    // The companion comes in on a point named by a level script, standing in his idle pose; he
    // fades in over 0.35 s (at once in the fast form). A companion already on the level is the
    // one who comes.
    CCompanion* ActivateCompanion(SGamePoint* point);
    CCompanion* ActivateCompanionFast(SGamePoint* point);
    // The level is won: the active workers walk to the finish one after another (0.3 s apart;
    // none when the level's record lets only the hero finish), the hero walks there at once, and
    // the level's finish script runs unless the level finishes by script. A level without a
    // finish point finishes at once.
    void SendPersonsToFinish();

    std::string GetSkin() const { return m_Skin; }
    void SetSkin(const std::string& skin) { m_Skin = skin; }

    // --- points ---

    // Every point; a point's id is its index here.
    const std::vector<SGamePoint*>& GetPoints() const { return m_Points; }
    size_t GetPointCount() const { return m_Points.size(); }
    // The point of an id; null with an error line for an id outside the table.
    SGamePoint* GetPoint(int id) const;
    // The point of an id, or null, without a message.
    SGamePoint* FindPoint(int id) const;
    // Appends a new point (type 0, no edges) with the next free id.
    SGamePoint* AddPoint(const TVZ::Vector& position);

    // --- objects and persons (live ones, in list order) ---

    std::vector<CBasePathObject*> GetObjects() const;
    void AddObject(CBasePathObject* object);
    // Takes the object out of the objects list; false when it was not listed.
    bool RemoveObject(CBasePathObject* object);
    std::vector<CBasePathObject*> GetBuildings() const;
    void AddBuilding(CBasePathObject* building);
    void ClearBuildings() { m_Buildings.clear(); }
    std::vector<CBasePathObject*> GetQuestMarkedObjects() const;
    void AddQuestMarkedObject(CBasePathObject* object);
    size_t GetQuestMarkedCapacity() const { return m_QuestMarked.capacity(); }
    std::vector<CWorker*> GetWorkers() const;
    void SetWorkers(const std::vector<CWorker*>& workers);
    std::vector<CPerson*> GetGuards() const;
    void AddGuard(CPerson* guard);
    void ClearGuards() { m_Guards.clear(); }

    // The game scene's scene container (tag 300) and the objects layer inside it.
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() const { return m_SceneContainer.Get(); }
    void SetSceneContainer(TVZ::tarvel::ui::CBaseWidget* container) { m_SceneContainer.Reset(container); }
    TVZ::tarvel::ui::CBaseWidget* GetObjectsLayer() const { return m_ObjectsLayer.Get(); }
    void SetObjectsLayer(TVZ::tarvel::ui::CBaseWidget* layer) { m_ObjectsLayer.Reset(layer); }

    // True when a guard of the guards list is visible with a colour alpha above 50.
    bool IsGuardOnRoad() const;

    // --- route search ---

    // The route from start to target, both included: the clean route with the fewest points (on
    // a tie the one leaving each point through its earliest neighbour), or empty when there is
    // none. Without a clean route the first blocker and the blocked route tell what bars the
    // shortest route. With "cheats" on and the key S held nothing bars. Start equal to target
    // gives an empty route.
    std::vector<int> FindRoute(int start, int target);
    // The active, free worker with the shortest route to the object's point (0 when it stands
    // there; the first on a tie); a worker without a route there is never chosen. Without an
    // object, the first active, free worker.
    CWorker* FindNearestFreeWorker(CBasePathObject* object);
    // The first worker of the workers list that is active and free.
    CWorker* GetFreeWorker() const;

    // Results of the last search.
    // The chosen clean route without its target (the search does not list the other routes).
    const std::vector<std::vector<int>>& GetFoundRoutes() const { return m_FoundRoutes; }
    CBasePathObject* GetFirstBlocker() const { return m_FirstBlocker.Get(); }
    const std::vector<int>& GetBlockedRoute() const { return m_BlockedRoute; }
    // The barred route's points before its target; 9999 without one (not kept after a clean route).
    int GetBlockedRoutePointCount() const { return m_BlockedRoutePointCount; }
    // The summed edge length of the last route found; kept when a search finds none.
    float GetRouteLength() const { return m_RouteLength; }

    // Per point id, the first blocking object of the objects list standing on that point.
    std::vector<CBasePathObject*> CollectBlockers() const;
    // Whether nothing bars the roads now ("cheats" on and the key S held).
    static bool IsBypassOn();

private:
    void DeletePoints();
    // Stands a person on a waypoint, at home there, drawn by its height, opaque, in the layer.
    void PlacePerson(CPerson* person, SGamePoint* point);
    // The level's waypoint a building stands on, or null with an error line naming who cannot come.
    SGamePoint* GetBuildingPoint(const CBasePathObject* building, const char* person) const;
    CCompanion* CreateCompanion(SGamePoint* point, bool fadeIn);
    void ApplyRoute(const SRouteResult& result);

    std::vector<std::vector<int>> m_FoundRoutes;
    std::vector<SGamePoint*> m_Points;
    std::vector<CWidgetRef<CBasePathObject>> m_Objects;
    std::vector<CWidgetRef<CBasePathObject>> m_Buildings;
    std::vector<CWidgetRef<CBasePathObject>> m_QuestMarked;
    std::string m_FinishScript;
    SGamePoint* m_HousePoint = nullptr;
    SGamePoint* m_ZarvokhPoint = nullptr;
    SGamePoint* m_WarriorPoint = nullptr;
    SGamePoint* m_MasterPoint = nullptr;
    SGamePoint* m_FinishPoint = nullptr;
    CWidgetRef<CBasePathObject> m_SelectedObject;
    CWidgetRef<CBasePathObject> m_WarriorBuilding;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_SceneContainer;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_ObjectsLayer;
    CWidgetRef<CBasePathObject> m_FirstBlocker;
    std::vector<int> m_BlockedRoute;
    int m_BlockedRoutePointCount = SRouteResult::NO_ROUTE_COUNT;
    float m_RouteLength = 0.0f;
    std::vector<CWidgetRef<CWorker>> m_Workers;
    std::vector<CWidgetRef<CPerson>> m_Guards;
    CWidgetRef<CZarvokh> m_Zarvokh;
    CWidgetRef<CCompanion> m_Companion;
    CWidgetRef<CMaster> m_Master;
    std::string m_Skin = "night";
    int m_Level = 0;
    CRouteSearch m_Search;
};

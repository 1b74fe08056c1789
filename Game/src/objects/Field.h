#pragma once

#include "level/RouteSearch.h"
#include "level/WidgetRef.h"
#include "persons/FieldPersons.h"

#include <string>
#include <vector>

struct SGamePoint;
class CBasePathObject;

// The level field: the waypoints that persons walk, the path objects placed on them, the
// special points the level scripts name and the route search; its persons (GetPersons) stand
// on its points. It owns its points; the objects are widgets of the widget tree that it only
// refers to (a reference reads as null once its widget is gone). One lives in the game scene.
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
    virtual int GetLevel() const { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }

    // The persons standing on the field's points.
    CFieldPersons& GetPersons() { return m_Persons; }
    const CFieldPersons& GetPersons() const { return m_Persons; }

    // Deletes every point; empties the objects, the workers and the quest-marked objects; clears
    // the selection. The special points, which named deleted points, become none as well.
    void Clear();

    // Loads a level's two files ("xml/levels/<N>/" or, with gv, "xml/levels_gv/<N>/") into the
    // field: the scene layout, the waypoints, the path objects and the level's scripts, then
    // places the hero and the workers. Called once per level start, after Clear.
    void LoadLevel(int level, bool gv);
    // Refreshes the buildings' ready marks (a mark that turns ready plays its effect when asked)
    // and the quest marks of the marked objects from their needs; after every change of the
    // player's resources.
    void RefreshReadyMarks(bool withEffects);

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

    // The game scene's scene container (tag 300) and the objects layer inside it.
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() const { return m_SceneContainer.Get(); }
    void SetSceneContainer(TVZ::tarvel::ui::CBaseWidget* container) { m_SceneContainer.Reset(container); }
    TVZ::tarvel::ui::CBaseWidget* GetObjectsLayer() const { return m_ObjectsLayer.Get(); }
    void SetObjectsLayer(TVZ::tarvel::ui::CBaseWidget* layer) { m_ObjectsLayer.Reset(layer); }

    // --- route search ---

    // The route from start to target, both included: the clean route with the fewest points (on
    // a tie the one leaving each point through its earliest neighbour), or empty when there is
    // none. Without a clean route the first blocker and the blocked route tell what bars the
    // shortest route. With "cheats" on and the key S held nothing bars. Start equal to target
    // gives an empty route.
    std::vector<int> FindRoute(int start, int target);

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
    std::string m_Skin = "night";
    int m_Level = 0;
    CRouteSearch m_Search;
    CFieldPersons m_Persons{*this};
};

#pragma once

#include "level/WidgetRef.h"

#include <string>
#include <vector>

struct SGamePoint;
class CBasePathObject;
class CCompanion;
class CField;
class CMaster;
class CPerson;
class CWorker;
class CZarvokh;

// The persons of the level's field: the hero, the workers, the companion and the master, and
// the guards whose look sends the workers home. They are widgets of the widget tree that it only
// refers to (a reference reads as null once its widget is gone); it places them on the field's
// points and sends them to its finish. One belongs to each field.
class CFieldPersons
{
public:
    explicit CFieldPersons(CField& field) : m_Field(field) {}
    virtual ~CFieldPersons() = default;
    CFieldPersons(const CFieldPersons&) = delete;
    CFieldPersons& operator=(const CFieldPersons&) = delete;

    virtual CZarvokh* GetZarvokh() const { return m_Zarvokh.Get(); }
    virtual void SetZarvokh(CZarvokh* hero);
    virtual CCompanion* GetCompanion() const { return m_Companion.Get(); }
    virtual void SetCompanion(CCompanion* companion);
    virtual CMaster* GetMaster() const { return m_Master.Get(); }
    virtual void SetMaster(CMaster* master);

    // The workers that still live, in list order.
    std::vector<CWorker*> GetWorkers() const;
    void SetWorkers(const std::vector<CWorker*>& workers);
    // Gives every worker the look of a file.
    void SetWorkersSkin(const std::string& path);
    std::vector<CPerson*> GetGuards() const;
    void AddGuard(CPerson* guard);
    void ClearGuards() { m_Guards.clear(); }
    // True when a guard of the guards list is visible with a colour alpha above 50.
    bool IsGuardOnRoad() const;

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

    // The active, free worker with the shortest route to the object's point (0 when it stands
    // there; the first on a tie); a worker without a route there is never chosen. Without an
    // object, the first active, free worker.
    CWorker* FindNearestFreeWorker(CBasePathObject* object);
    // The first worker of the workers list that is active and free.
    CWorker* GetFreeWorker() const;

private:
    // Stands a person on a waypoint, at home there, drawn by its height, opaque, in the layer.
    void PlacePerson(CPerson* person, SGamePoint* point);
    // The level's waypoint a building stands on, or null with an error line naming who cannot come.
    SGamePoint* GetBuildingPoint(const CBasePathObject* building, const char* person) const;
    CCompanion* CreateCompanion(SGamePoint* point, bool fadeIn);

    CField& m_Field;
    std::vector<CWidgetRef<CWorker>> m_Workers;
    std::vector<CWidgetRef<CPerson>> m_Guards;
    CWidgetRef<CZarvokh> m_Zarvokh;
    CWidgetRef<CCompanion> m_Companion;
    CWidgetRef<CMaster> m_Master;
};

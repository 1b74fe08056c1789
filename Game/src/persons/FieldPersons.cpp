/*
 * Puts the field's persons on its waypoints, picks a worker for a job and starts the walk to the
 * finish. Persons who live in a building get their place from GetBuildingPoint, a script's
 * companion comes through CreateCompanion, and both ways lead to PlacePerson, which adds the
 * person to the objects layer. The lists hold references that can go null, so the living persons
 * are gathered anew at each request, and a pointer should not be kept from one request to the
 * next.
 */
#include "persons/FieldPersons.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/BalanceConfig.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/Companion.h"
#include "persons/Master.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "script/LuaManager.h"
#include "ui/WidgetRegistry.h"

namespace
{
// The workers leave for the finish one after another, this many seconds apart.
constexpr float FINISH_STAGGER = 0.3f;
constexpr float COMPANION_FADE_IN = 0.35f;
} // namespace

void CFieldPersons::SetZarvokh(CZarvokh* hero)
{
    m_Zarvokh.Reset(hero);
}

void CFieldPersons::SetCompanion(CCompanion* companion)
{
    m_Companion.Reset(companion);
}

void CFieldPersons::SetMaster(CMaster* master)
{
    m_Master.Reset(master);
}

void CFieldPersons::SetWorkersSkin(const std::string& path)
{
    for (CWorker* worker : GetWorkers())
        worker->SetSkin(path);
}

void CFieldPersons::PlacePerson(CPerson* person, SGamePoint* point)
{
    person->SetCurrentPoint(point->id);
    person->SetPosition(point->position);
    person->SetHome(point);
    // Needs the position set above, since the layer is worked out from its y.
    person->SetLayer(LayerAtHeight(person->GetPosition().y)); // re-sorted in its parent
    // Makes the person opaque, so a fade has to set its alpha after this call, as CreateCompanion
    // does.
    person->SetColor(TVZ::Color(255, 255, 255, 255), true);
    if (TVZ::tarvel::ui::CBaseWidget* layer = m_Field.GetObjectsLayer())
        layer->AddChild(person);
}

SGamePoint* CFieldPersons::GetBuildingPoint(const CBasePathObject* building, const char* person) const
{
    SGamePoint* point = building ? building->GetPoint() : nullptr;
    // The id alone is not enough: the field must hold this very point under it. A building whose
    // point has id 7 is turned down when the field's point 7 is another object.
    if (point && m_Field.FindPoint(point->id) == point)
        return point;
    TVZ::PrintError("The %s cannot come: the building stands on no waypoint of the level", person);
    return nullptr;
}

void CFieldPersons::SpawnCompanion(CBasePathObject* building)
{
    SGamePoint* point = GetBuildingPoint(building, "companion");
    if (!point)
        return;
    m_Field.SetWarriorPoint(point);
    // Checked after the warrior point is set, so a second building still moves that point though
    // the companion stays the same.
    if (GetCompanion())
        return; // the level's companion stays the one
    auto* companion = TVZ::tarvel::Create<CCompanion>();
    SetCompanion(companion);
    // While this is off, CCompanion::OnArrived hides him when he comes home.
    companion->SetAlwaysVisible(false);
    companion->SetVisible(false);
    PlacePerson(companion, point);
    companion->SetTask(CCompanion::TASK_AT_HOME);
}

void CFieldPersons::SpawnMaster(CBasePathObject* building, bool shown)
{
    SGamePoint* point = GetBuildingPoint(building, "master");
    if (!point)
        return;
    m_Field.SetMasterPoint(point);
    if (GetMaster())
        return; // the level's master stays the one
    auto* master = TVZ::tarvel::Create<CMaster>();
    SetMaster(master);
    master->SetAlwaysVisible(shown);
    if (shown)
    {
        if (TVZ::tarvel::ui::CBaseWidget* idle = master->GetIdleWidget())
            master->SetAnimation(idle);
    }
    else
    {
        master->SetVisible(false);
    }
    PlacePerson(master, point);
    master->SetTask(CMaster::TASK_AT_HOME);
}

CCompanion* CFieldPersons::CreateCompanion(SGamePoint* point, bool fadeIn)
{
    if (!point || m_Field.FindPoint(point->id) != point)
    {
        TVZ::PrintError("The companion cannot come: no waypoint of the level was given");
        return nullptr;
    }
    // A level has one companion: one already on the level comes to the point.
    CCompanion* companion = GetCompanion();
    if (!companion)
    {
        companion = TVZ::tarvel::Create<CCompanion>();
        SetCompanion(companion);
    }
    else if (TVZ::tarvel::ui::CBaseWidget* parent = companion->GetParent())
    {
        // He is taken out of his old parent first, as PlacePerson adds him to the layer anew.
        parent->RemoveChild(companion);
    }
    companion->SetVisible(true);
    PlacePerson(companion, point);
    // From now on he stands in his idle pose at home instead of hiding, even if SpawnCompanion
    // made him a hidden one.
    companion->SetAlwaysVisible(true);
    companion->SetAnimation(companion->GetIdleWidget());
    m_Field.SetWarriorPoint(point);
    companion->SetTask(CCompanion::TASK_AT_HOME);
    TVZ::Color color = companion->GetOwnColor();
    // PlacePerson left him opaque. For a fade he starts at alpha 0 and the queue below brings him
    // up in 0.35 s; otherwise he stays at 255.
    color.SetA(fadeIn ? 0 : 255);
    companion->SetColor(color, true);
    if (fadeIn)
    {
        auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
        queue->AddAction(new TVZ::tarvel::helpers::CShowAction(COMPANION_FADE_IN, companion,
                                                               TVZ::tarvel::helpers::EasingType_Linear, -1.0f));
        companion->AddChild(queue);
    }
    return companion;
}

CCompanion* CFieldPersons::ActivateCompanion(SGamePoint* point)
{
    return CreateCompanion(point, true);
}

CCompanion* CFieldPersons::ActivateCompanionFast(SGamePoint* point)
{
    return CreateCompanion(point, false);
}

void CFieldPersons::SendPersonsToFinish()
{
    const SGamePoint* finish = m_Field.GetFinishPoint();
    const bool gv = g_GameScene && g_GameScene->IsGVMode();
    const SLevelBalance& record = CBalanceConfig::GetInstance().GetLevel(m_Field.GetLevel(), gv);
    if (!finish)
        TVZ::PrintError("Level %d has no finish point: nobody walks to the finish, the level finishes at once", m_Field.GetLevel());
    if (finish && !record.only_hero_finish)
    {
        int k = 0;
        for (CWorker* worker : GetWorkers())
        {
            if (!worker->IsActive())
                continue;
            // No job waits at the finish: the worker arrives there and stands.
            worker->SetAction(nullptr, false);
            worker->SetTask(CWorker::TASK_NONE);
            auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
            // k counts active workers only, so inactive ones leave no gap: the first goes without
            // a wait, the second after 0.3 s, the third after 0.6 s.
            if (k > 0)
                queue->AddAction(new TVZ::tarvel::helpers::CSleepAction(FINISH_STAGGER * static_cast<float>(k)));
            auto* leave = new TVZ::tarvel::helpers::CCallbackAction(
                [worker, id = finish->id] { worker->GoTo(id, 0.0f); });
            // The worker may be gone when his wait is over, so the callback is tied to his life
            // token.
            leave->SetGuard(worker->GetLifeToken());
            queue->AddAction(leave);
            // The scene's widget carries the queues. Without a scene this one would have no
            // parent, so it is destroyed here.
            if (g_GameScene)
                g_GameScene->GetSceneWidget()->AddChild(queue);
            else
                queue->Destroy();
            ++k;
        }
    }
    if (CZarvokh* hero = GetZarvokh())
    {
        // His order and task are dropped even when there is no finish to walk to.
        hero->SetCurrentAction(nullptr);
        hero->SetTask(0);
        if (finish)
            hero->GoTo(finish->id, 0.0f);
    }
    const bool manual = g_GameScene && g_GameScene->GetManualFinish();
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    const std::string finishScript = m_Field.GetFinishScript();
    // The script runs right after the walks are ordered; it does not wait for anyone to arrive.
    if (!manual && !finishScript.empty() && lua.IsStarted())
        lua.RunWithThis(nullptr, finishScript);
    // Without a finish point nobody can walk on from it: the level finishes at once.
    if (!finish && g_GameScene)
        g_GameScene->FinishLevel(false);
}

std::vector<CWorker*> CFieldPersons::GetWorkers() const
{
    return LiveWidgets(m_Workers);
}

void CFieldPersons::SetWorkers(const std::vector<CWorker*>& workers)
{
    // Replaces the whole list; null entries are left out.
    m_Workers.clear();
    for (CWorker* worker : workers)
    {
        if (worker)
            m_Workers.emplace_back(worker);
    }
}

std::vector<CPerson*> CFieldPersons::GetGuards() const
{
    return LiveWidgets(m_Guards);
}

void CFieldPersons::AddGuard(CPerson* guard)
{
    if (guard)
        m_Guards.emplace_back(guard);
}

bool CFieldPersons::IsGuardOnRoad() const
{
    for (const CPerson* guard : GetGuards())
    {
        // A guard who fades out stops counting at alpha 50, before he is quite gone.
        if (guard->IsVisible() && guard->GetColor().GetA() > 50)
            return true;
    }
    return false;
}

CWorker* CFieldPersons::GetFreeWorker() const
{
    for (CWorker* worker : GetWorkers())
    {
        if (worker->IsActive() && worker->IsFree())
            return worker;
    }
    return nullptr;
}

CWorker* CFieldPersons::FindNearestFreeWorker(CBasePathObject* object)
{
    if (object == nullptr)
        return GetFreeWorker();
    const SGamePoint* point = object->GetPoint();
    if (point == nullptr || m_Field.FindPoint(point->id) != point)
    {
        TVZ::PrintError("No worker can be sent to \"%s\": it stands on no waypoint", object->GetResourceId().c_str());
        return nullptr;
    }
    // Also the upper limit: a route has to be shorter than this to be chosen.
    float bound = 99999.0f;
    CWorker* choice = nullptr;
    for (CWorker* worker : GetWorkers())
    {
        if (!worker->IsActive() || !worker->IsFree())
            continue;
        const bool there = worker->GetCurrentPoint() == point->id;
        // GetRouteLength takes no route and so speaks of the last search; it must be read before
        // the next worker's FindRoute. A worker already on the point counts as 0 whatever the
        // search returns, even an empty route.
        const std::vector<int> route = m_Field.FindRoute(worker->GetCurrentPoint(), point->id);
        if (!there && route.empty())
            continue; // cut off from the object
        const float length = there ? 0.0f : m_Field.GetRouteLength();
        // Strictly shorter, so the earlier worker wins a tie: lengths 300, 120 and 120 give the
        // second worker.
        if (length < bound)
        {
            bound = length;
            choice = worker;
        }
    }
    return choice;
}

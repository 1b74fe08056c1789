/*
 * Keeps one hero and a configured number of workers alive across levels. GetInstance builds them
 * at its first call; ResetPersons takes them out of the old scene and clears their state, which
 * leaves only the first living worker in play. The persons are held through references that can go
 * empty, so GetWorkers filters the list on each call.
 */
#include "persons/PersonsPool.h"

#include "level/GameServices.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

using TVZ::tarvel::Create;

namespace
{
// A person detached from the previous level's layer (which is being destroyed with its scene).
void Detach(CPerson& person)
{
    if (TVZ::tarvel::ui::CBaseWidget* parent = person.GetParent())
        parent->RemoveChild(&person);
    person.SetParent(nullptr);
    person.SetColor(person.GetOwnColor(), true);
    person.Reset();
}
} // namespace

CPersonsPool& CPersonsPool::GetInstance()
{
    static CPersonsPool* pool = [] {
        auto* created = new CPersonsPool();
        created->CreatePersons();
        return created;
    }();
    return *pool;
}

void CPersonsPool::CreatePersons()
{
    // Persons of an earlier call go: the pool holds one hero and one set of workers.
    const std::vector<CWorker*> workers = GetWorkers();
    std::vector<CPerson*> former(workers.begin(), workers.end());
    former.push_back(m_Hero.Get());
    for (CPerson* person : former)
    {
        if (!person)
            continue;
        person->SetPersistent(false);
        person->Destroy();
    }
    auto* hero = Create<CZarvokh>();
    hero->SetPersistent(true);
    m_Hero.Reset(hero);
    // A negative setting counts as no workers.
    const int count = std::max(0, CGameServices::GetConfigInt("max_workers", 0));
    m_Workers.clear();
    for (int i = 0; i < count; ++i)
    {
        auto* worker = Create<CWorker>();
        worker->SetPersistent(true);
        m_Workers.emplace_back(worker);
    }
}

void CPersonsPool::ResetPersons()
{
    if (CZarvokh* hero = m_Hero.Get())
        Detach(*hero);
    bool first = true;
    for (CWorker* worker : GetWorkers())
    {
        Detach(*worker);
        // This has to follow Detach: the worker's Reset puts its task back to being at home, which
        // would bring a worker taken out of play earlier back into it.
        if (!first)
            worker->SetActive(false);
        first = false;
    }
}

std::vector<CWorker*> CPersonsPool::GetWorkers() const
{
    std::vector<CWorker*> workers;
    for (const CWidgetRef<CWorker>& ref : m_Workers)
    {
        if (CWorker* worker = ref.Get())
            workers.push_back(worker);
    }
    return workers;
}

#pragma once

#include "level/WidgetRef.h"

#include <vector>

class CWorker;
class CZarvokh;

// The hero and the workers, made once for the run and moved from level to level: each level
// start detaches and resets them, and the level loader places them anew.
class CPersonsPool
{
public:
    // The one pool; the first call creates it and runs CreatePersons.
    static CPersonsPool& GetInstance();

    // The hero and "max_workers" workers, all persistent (the persons of an earlier call go).
    void CreatePersons();
    // For the hero and then each worker: forget the previous level's parent, take the own colour
    // again and reset; every worker but the first is out of play.
    void ResetPersons();

    CZarvokh* GetHero() const { return m_Hero.Get(); }
    // The workers that still live, in creation order.
    std::vector<CWorker*> GetWorkers() const;

private:
    CPersonsPool() = default;

    std::vector<CWidgetRef<CWorker>> m_Workers;
    CWidgetRef<CZarvokh> m_Hero;
};

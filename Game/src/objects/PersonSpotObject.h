#pragma once

#include "level/WidgetRef.h"
#include "objects/BasePathObject.h"

#include <string>

class CPerson;

// The spot a hostile person (a guard, a mummy) carries along the road, so that the companion can
// be ordered to fight it: the person makes the spot, names itself as its person and moves the
// spot's point as it walks. The fight is the spot's work; at its end the person vanishes.
class CPersonSpotObject : public CBasePathObject
{
public:
    // The container catches the pointer; the type and its record; no person yet.
    void Load(const pugi::xml_node& node) override;
    // The companion's fight.
    bool OnClick() override;
    // The fight starts: its sound, and the progress bar where the person now stands.
    void OnWorkStart() override;
    // The fight is won: the person vanishes and the fight's sound stops.
    void OnWorkComplete() override;
    // A fight stopped without an end stops its sound too.
    void ResetWork() override;
    // Never blocks.
    bool IsBlocking() override { return false; }

    // The person that carries the spot (null once it is gone).
    virtual CPerson* GetPerson() const { return m_Person.Get(); }
    virtual void SetPerson(CPerson* person) { m_Person.Reset(person); }

    const std::string& GetFightSound() const { return m_FightSound; }

    // Fades a person out in 0.2 s; then the companion's order on its spot, while still queued,
    // is cancelled and the spot takes no more clicks.
    static void Vanish(CPerson& person, CBasePathObject* spot);
    // The orders for a spot whose person vanished: the companion's, when he goes after the
    // person, is given up; one still waiting is cancelled.
    static void CancelOrdersOn(CBasePathObject& spot);

protected:
    CPersonSpotObject(const char* type, int orderKind, const char* fightSound);
    // Makes the person vanish (a guard and a mummy each have their own).
    virtual void VanishPerson(CPerson& person) = 0;

private:
    const char* m_TypeName;
    int m_OrderKind;
    std::string m_FightSound;
    CWidgetRef<CPerson> m_Person;
};

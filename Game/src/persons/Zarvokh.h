#pragma once

#include "persons/Person.h"

#include <memory>
#include <string>

struct SGameAction;

// The hero: he carries out the hero orders and walks to the finish when the level is won.
class CZarvokh : public CPerson
{
public:
    CZarvokh() = default;

    // A hero person (type 1), free.
    void Init() override;

    // Loads the hero's look file (his widget layout); the same look again does nothing.
    void ChangeSkin(const std::string& path);
    const std::string& GetSkin() const { return m_Look; }

    virtual bool IsFree() const { return m_Free; }
    virtual void SetFree(bool free) { m_Free = free; }
    // The order he works on (none: no order).
    virtual const std::shared_ptr<SGameAction>& GetCurrentAction() const { return m_Action; }
    virtual void SetCurrentAction(const std::shared_ptr<SGameAction>& action) { m_Action = action; }
    // His form: 0 walking, other values for the bat.
    virtual int GetForm() const { return m_Form; }
    virtual void SetForm(int form) { m_Form = form; }

private:
    bool m_Free = true;
    std::shared_ptr<SGameAction> m_Action;
    int m_Form = 0;
    std::string m_Look;
};

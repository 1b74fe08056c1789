#pragma once

#include "persons/Performer.h"

#include <memory>
#include <string>

struct SGameAction;

// The hero: he carries out the hero orders and walks to the finish when the level is won.
class CZarvokh : public CPerformer
{
public:
    CZarvokh() = default;

    // A hero person (type 1), free.
    void Init() override;

    // Loads the hero's look file (his widget layout); the same look again does nothing.
    void ChangeSkin(const std::string& path) { LoadLook(path); }

    // The order he works on (none: no order).
    virtual const std::shared_ptr<SGameAction>& GetCurrentAction() const { return GetAction(); }
    virtual void SetCurrentAction(const std::shared_ptr<SGameAction>& action) { SetAction(action); }
    // His form: 0 walking, other values for the bat.
    virtual int GetForm() const { return m_Form; }
    virtual void SetForm(int form) { m_Form = form; }

private:
    int m_Form = 0;
};

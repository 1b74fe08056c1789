#pragma once

#include "helpers/BaseAction.h"

#include <memory>

namespace TVZ::tarvel::helpers
{
// Calls a script function when the queue reaches it (scripts know it as CCallbackAction).
// It holds its own reference to the function; a failing call prints "ERROR: " and the message,
// and the queue goes on. Finish calls nothing.
class CCallbackLUAAction : public CBaseAction
{
public:
    // Takes the value on top of the script stack into a reference of its own and pops it
    // (nil gives the nil reference).
    CCallbackLUAAction();
    // Holds a reference already taken in the current script state.
    explicit CCallbackLUAAction(int reference);
    ~CCallbackLUAAction() override;

    void Start() override;
    void Finish() override {}

    int GetReference() const { return m_Reference; }
    // Expires when the action is deleted (script handles check it).
    std::weak_ptr<const void> GetLifeToken() const { return m_LifeToken; }

private:
    int m_Reference;
    unsigned m_Generation;
    std::shared_ptr<const int> m_LifeToken = std::make_shared<const int>(0);
};
} // namespace TVZ::tarvel::helpers

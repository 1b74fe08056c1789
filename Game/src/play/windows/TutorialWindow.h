#pragma once

#include "windows/GameWindow.h"

// The tutorial of the first levels: numbered steps, each pointing at the one widget the player
// may click. Made once for the run; every level start resets it. The steps and their layout come
// with the tutorial; this form holds the step state that the scene reads.
class CTutorialWindow : public CGameWindow
{
public:

    // Persistent; Escape does not close it; no step.
    void Init() override;
    // At a level start: no step, no target, no next step, not skipped.
    void Reset();

    int GetCurrentStep() const { return m_CurrentStep; }
    int GetNextStep() const { return m_NextStep; }
    bool IsSkipped() const { return m_Skipped; }

private:
    int m_CurrentStep = -1;
    int m_NextStep = -1;
    bool m_Skipped = false;
};

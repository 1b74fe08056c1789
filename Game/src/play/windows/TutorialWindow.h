#pragma once

#include "level/WidgetRef.h"
#include "windows/GameWindow.h"

#include <set>
#include <string>

// The tutorial of the first levels: numbered steps, each a prepared picture of the layout (the
// child whose tag is the step id) that points at the one widget the player may click: a path
// object, a profession button or a recipe row of the craft panel. While a step is shown only its
// target and the pause button take presses; a click on the target lets the click through and
// moves on to the next step. Some steps stop the game behind them. Made once for the run; every
// level start resets it.
class CTutorialWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/tutorial.xml";
    static constexpr int TAG_SKIP_BUTTON = 100;
    // Step ids of the chain: none, and the end of the chain.
    static constexpr int NO_STEP = -1;
    static constexpr int END_OF_CHAIN = 999;
    static constexpr float FADE_TIME = 0.3f;
    // A step without a target goes with a click only once it has faded in this far.
    static constexpr float SHOWN_ALPHA = 250.0f;

    // Persistent; Escape does not close it; the layout; no step; the blockers of the content.
    void Init() override;
    // Shows a step pointing at a target (null: any click dismisses it once it is in) with the
    // step to show after the target was clicked (NO_STEP: none, END_OF_CHAIN: the chain ends).
    // The content's step table or configuration may give the target and the next step.
    void ShowStep(int id, TVZ::tarvel::ui::CBaseWidget* target, int next);
    // Forgets the current step: no step, no target, not shown.
    void HideTutorial();
    // At a level start: no step, no target, not skipped, hidden; every step hidden.
    void Reset();
    // Asks through the confirmation window whether to skip the tutorial of this level.
    void ConfirmSkip();

    TVZ::tarvel::ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseMove(const TVZ::Vector& position) override;
    // Stops the game behind the window while the current step is a blocker.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // The steps fade in by themselves: the window is there at once.
    void PlayShowAnimation() override;

    int GetCurrentStep() const { return m_CurrentStep; }
    int GetNextStep() const { return m_NextStep; }
    bool IsSkipped() const { return m_Skipped; }
    TVZ::tarvel::ui::CBaseWidget* GetTarget() const { return m_Target.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetStepWidget() const { return m_StepWidget.Get(); }
    const std::set<int>& GetBlockers() const { return m_Blockers; }
    bool IsBlocker(int step) const { return m_Blockers.count(step) != 0; }

private:
    // The blockers by the content version: the fixed ones, or the configured list.
    void ReadBlockers();
    // The target and the next step the content gives a step (kept when it gives none).
    void ApplyContent(int id, TVZ::tarvel::ui::CBaseWidget*& target, int& next) const;
    void ApplyFixedTable(int id, TVZ::tarvel::ui::CBaseWidget*& target, int& next) const;
    void ApplyConfiguration(int id, TVZ::tarvel::ui::CBaseWidget*& target, int& next) const;
    // The current step's picture fades out and stops catching input.
    void FadeOutStep();
    void ClearStep();
    // The step after the current one is shown (no target, no next) unless the chain ends there.
    void ShowFollowing(int next);
    bool InsidePauseButton(const TVZ::Vector& position) const;
    static bool Inside(TVZ::tarvel::ui::CBaseWidget* widget, const TVZ::Vector& position);

    int m_CurrentStep = NO_STEP;
    int m_NextStep = NO_STEP;
    bool m_Skipped = false;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Target;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_StepWidget;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_StepButton;
    std::set<int> m_Blockers;
};

#pragma once

// How a player gets past a level's tutorial and its dialogue, for the tests that play shipped
// levels with the program object: each call is one turn, and clicks go through the window's
// event path. Each returns true once there is nothing (more) to get past.
#include "FrameReadback.h"
#include "WindowClicks.h"

#include "play/SceneDuskhollow.h"
#include "play/windows/DialogWindow.h"
#include "play/windows/TutorialWindow.h"
#include "ui/ImageWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

namespace level_guides
{
// Turns between two clicks of a guide.
constexpr int CLICK_TURNS = 15;

// The tutorial's step picture has faded in (it takes clicks from then on).
inline bool StepIn(const CTutorialWindow& tutorial)
{
    const TVZ::tarvel::ui::CBaseWidget* step = tutorial.GetStepWidget();
    return step && step->GetColor().GetA() > CTutorialWindow::SHOWN_ALPHA;
}

// Follows the tutorial: the target of the step shown is clicked, or anywhere (the middle of the
// screen) for a step without one.
inline bool FollowTutorial(CSceneDuskhollow& scene, int turn)
{
    const CTutorialWindow* tutorial = scene.GetTutorialWindow();
    if (!tutorial || tutorial->GetCurrentStep() == CTutorialWindow::NO_STEP)
        return true;
    if (StepIn(*tutorial) && turn % CLICK_TURNS == 0)
        Click(tutorial->GetTarget() ? CentreOf(tutorial->GetTarget()) + TVZ::Vector(0.0f, -8.0f, 0.0f) : TVZ::Vector());
    return false;
}

// Skips the tutorial: the step's skip button, then the question's yes.
inline bool SkipTutorial(CSceneDuskhollow& scene, int turn)
{
    const CTutorialWindow* tutorial = scene.GetTutorialWindow();
    if (!tutorial || tutorial->GetCurrentStep() == CTutorialWindow::NO_STEP)
        return true;
    if (turn % CLICK_TURNS != 0)
        return false;
    // While the question is there, only its yes once it stands.
    const CConfirmWindow* question = CKeptWindow<CConfirmWindow>::Get();
    if (question && question->GetParent() == tutorial)
    {
        if (question->IsShown() && !question->GetAnimation())
            Click(CentreOf(question->GetChildByTag(CConfirmWindow::TAG_YES, true)));
    }
    else if (StepIn(*tutorial) && tutorial->GetStepWidget()->GetChildByTag(CTutorialWindow::TAG_SKIP_BUTTON, true))
        Click(CentreOf(tutorial->GetStepWidget()->GetChildByTag(CTutorialWindow::TAG_SKIP_BUTTON, true)));
    else if (StepIn(*tutorial))
        FollowTutorial(scene, turn); // a step without a skip button
    return false;
}

// Clicks the dialogue through, remark by remark, until its window has closed.
inline bool ClickThroughDialog(CSceneDuskhollow& scene, int turn)
{
    const CDialogWindow* dialog = scene.GetDialogWindow();
    if (!dialog || (dialog->GetRemarks().empty() && !dialog->IsShown() && !dialog->IsRemarkRunning()))
        return true;
    if (dialog->IsShown() && dialog->IsRemarkRunning() && turn % CLICK_TURNS == 0)
        Click(CentreOf(dialog->GetBackground()));
    return false;
}
} // namespace level_guides

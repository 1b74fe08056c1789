/*
 * Leads the player through tutorial steps, each a widget of the layout found by its tag, and
 * filters the mouse around them. ShowStep fades out the old step, lets ApplyContent replace the
 * target and the next step from the fixed table or the configuration, and stores the outcome as
 * the current step. While a step is current, presses outside its target are swallowed, except on
 * the pause button; OnMouseUp ends the step and follows m_NextStep. Update returns RC_CONSUMED
 * during a blocking step. Init reads the blockers and so must run first.
 */
#include "play/windows/TutorialWindow.h"

#include "core/Config.h"
#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "play/GameCraftManager.h"
#include "play/SceneDuskhollow.h"
#include "play/api/GameLuaHelper.h"
#include "ui/ButtonWidget.h"
#include "windows/ConfirmWindow.h"
#include "ui/WidgetRegistry.h"
#include "windows/KeptWindow.h"

#include <charconv>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::ReturnCodes;

namespace
{
// The first content version with configured steps; the first one is the fixed table's.
constexpr int VERSION_FIXED = 1;
constexpr int VERSION_CONFIGURED = 2;
// The steps that stop the game in the first content version.
constexpr int FIXED_BLOCKERS[] = {20, 26, 28, 29, 33, 34, 45, 51};

// What the fixed table gives a step: its target (a profession button, or a recipe row of a
// profession; none keeps the given one) and its next step (KEEP keeps the given one).
struct SFixedStep
{
    int step;
    int profession; // -1: the given target
    int row;        // -1: the profession's button
    int next;
};
// In the table below, {12, 0, 0, 13} points step 12 at recipe row 0 of profession 0 and goes on to
// step 13, while {23, 0, GIVEN, KEEP} points at profession 0's button and keeps the caller's next
// step.
constexpr int GIVEN = -1;
// Must differ from -1, which the entry of step 24 uses as a real next value.
constexpr int KEEP = -2;
constexpr SFixedStep FIXED_STEPS[] = {
    {9, 0, GIVEN, 10},     {11, 0, GIVEN, 12},    {12, 0, 0, 13},        {18, GIVEN, GIVEN, 19},
    {19, GIVEN, GIVEN, 35}, {21, 0, GIVEN, 22},   {23, 0, GIVEN, KEEP},  {24, 0, 1, -1},
    {29, GIVEN, GIVEN, 30}, {30, GIVEN, GIVEN, 37}, {32, 0, GIVEN, KEEP}, {33, 2, GIVEN, KEEP},
    {38, 1, GIVEN, 999},   {40, GIVEN, GIVEN, 41}, {42, 2, GIVEN, KEEP},  {51, 1, GIVEN, 999},
};

const TVZ::CConfig* Config()
{
    return CGameServices::GetConfig();
}

// The content version, and whether the configuration names one at all.
bool HasVersion()
{
    const TVZ::CConfig* config = Config();
    return config && config->HasInt("zarvokh_version");
}

int Version()
{
    return CGameServices::GetConfigInt("zarvokh_version", VERSION_FIXED);
}

std::string StepKey(int id, const char* field)
{
    // For example, id 12 and field "next" give "tutorial_12_next".
    return "tutorial_" + std::to_string(id) + "_" + field;
}

// The craft manager's profession button, or its recipe row; null with an error line when the
// level has no such button or row.
CBaseWidget* CraftTarget(int profession, int row, int step)
{
    const auto& professions = CGameCraftManager::GetInstance().GetProfessions();
    // The sign is tested before the cast, which would turn -1 into a huge index. A profession
    // without a button counts as missing.
    if (profession < 0 || static_cast<size_t>(profession) >= professions.size() || !professions[profession].button)
    {
        TVZ::PrintError("Tutorial step %d: there is no profession %d", step, profession);
        return nullptr;
    }
    const auto& slot = professions[static_cast<size_t>(profession)];
    // A negative row, such as GIVEN from the table or the -1 of the "profession" type, asks for
    // the button itself.
    if (row < 0)
        return slot.button.Get();
    if (static_cast<size_t>(row) >= slot.rows.size() || !slot.rows[static_cast<size_t>(row)].row)
    {
        TVZ::PrintError("Tutorial step %d: profession %d has no recipe row %d", step, profession, row);
        return nullptr;
    }
    return slot.rows[static_cast<size_t>(row)].row.Get();
}
} // namespace


void CTutorialWindow::Init()
{
    InitFromLayout(LAYOUT, "Tutorial window");
    SetCloseOnEsc(false);
    SetDarker(false);
    // The steps come and go as quiet hints: no window sound at each one.
    SetOpenSound("");
    SetCloseSound("");
    m_CurrentStep = NO_STEP;
    m_NextStep = NO_STEP;
    m_Skipped = false;
    m_Target.Reset(nullptr);
    m_StepWidget.Reset(nullptr);
    m_StepButton.Reset(nullptr);
    ReadBlockers();
}

// No configured version or version 1 uses the fixed list, version 2 and up the configured one, and
// a version below 1 has no blockers.
void CTutorialWindow::ReadBlockers()
{
    m_Blockers.clear();
    if (!HasVersion() || Version() == VERSION_FIXED)
    {
        m_Blockers.insert(std::begin(FIXED_BLOCKERS), std::end(FIXED_BLOCKERS));
        return;
    }
    if (Version() < VERSION_CONFIGURED)
        return;
    const std::string list = CGameServices::GetConfigString("tutorial_id_blockers", "");
    size_t begin = 0;
    // With "20:26" the second search finds no colon, so end becomes 5, the size; 26 is read, begin
    // becomes 6 and the loop ends. Empty pieces, as in "20::26", are skipped.
    while (begin <= list.size())
    {
        const size_t end = std::min(list.find(':', begin), list.size());
        if (end > begin)
        {
            int id = 0;
            const char* first = list.data() + begin;
            const char* last = list.data() + end;
            // The number has to fill the whole piece: "26" is accepted, while "26a" and " 26" are
            // reported and left out.
            const auto [stop, error] = std::from_chars(first, last, id);
            if (error == std::errc() && stop == last)
                m_Blockers.insert(id);
            else
                TVZ::PrintError("Tutorial: \"%s\" in tutorial_id_blockers is not a step id",
                                std::string(first, last).c_str());
        }
        begin = end + 1;
    }
}

// Puts the window back to having no step, at once and without a fade. Apart from Init, this is the
// only place that clears m_Skipped, so a skip lasts until the next reset.
void CTutorialWindow::Reset()
{
    // PlayShowAnimation restores the opacity and the scale when a step is shown.
    SetOpacity(0.0f);
    SetScaleX(0.0f);
    ClearStep();
    m_StepWidget.Reset(nullptr);
    m_StepButton.Reset(nullptr);
    m_Skipped = false;
    SetShown(false);
    SetDisabled(true);
    // Every step starts hidden and without touch; ShowStep turns on just the one it shows.
    for (CBaseWidget* child : GetChildren())
    {
        child->SetVisible(false);
        child->SetCatchTouch(false);
    }
}

// FadeOutStep does nothing once the current step is cleared, so callers that want the fade must
// call it before this.
void CTutorialWindow::ClearStep()
{
    m_CurrentStep = NO_STEP;
    m_NextStep = NO_STEP;
    m_Target.Reset(nullptr);
}

void CTutorialWindow::ShowStep(int id, CBaseWidget* target, int next)
{
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
        scene->AttachTutorialWindow();
    // After a skip, requests for further steps are ignored.
    if (m_Skipped)
        return;
    CBaseWidget* step = nullptr;
    // Direct children are searched first, because a widget deeper inside another step may carry
    // the same tag.
    for (CBaseWidget* child : GetChildren())
    {
        if (child->GetTag() == id)
        {
            step = child;
            break;
        }
    }
    if (!step)
        step = GetChildByTag(id, true);
    if (!step)
    {
        TVZ::PrintError("Tutorial: there is no step %d in %s", id, LAYOUT);
        return;
    }
    // Uses the old m_StepWidget and m_CurrentStep, so it has to run before they are overwritten.
    // An unknown id has already returned above and leaves the running step as it was.
    FadeOutStep();
    // Takes target and next by reference and may replace both, so they are stored only afterwards.
    ApplyContent(id, target, next);
    m_CurrentStep = id;
    m_Target.Reset(target);
    m_NextStep = next;
    m_StepWidget.Reset(step);
    // The window first: its opacity reaches its children, and the step fades in from nothing.
    Show();
    step->SetCatchTouch(true);
    step->SetSize(ui::GetWidgetScreenSize());
    step->SetOpacity(0.0f);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CShowAction(FADE_TIME, step, helpers::EasingType_Linear, -1.0f));
    AddChild(queue);
    // Forgets the previous step's button, since this step may have none and OnMouseUp tests the
    // stored one.
    m_StepButton.Reset(nullptr);
    if (auto* button = dynamic_cast<ui::CButtonWidget*>(step->GetChildByTag(TAG_SKIP_BUTTON, true)))
    {
        m_StepButton.Reset(button);
        button->m_ClickHandler = [life = GetLifeToken(), this](ui::CButtonWidget*, ui::CButtonWidget_EventType event) {
            if (!life.expired() && event == ui::ButtonEvent_Clicked)
                ConfirmSkip();
        };
    }
}

// With a version below 1 neither branch applies, and the caller's target and next step stay.
void CTutorialWindow::ApplyContent(int id, CBaseWidget*& target, int& next) const
{
    if (!HasVersion() || Version() == VERSION_FIXED)
        ApplyFixedTable(id, target, next);
    else if (Version() >= VERSION_CONFIGURED)
        ApplyConfiguration(id, target, next);
}

void CTutorialWindow::ApplyFixedTable(int id, CBaseWidget*& target, int& next) const
{
    for (const SFixedStep& fixed : FIXED_STEPS)
    {
        if (fixed.step != id)
            continue;
        // This can yield null when the level lacks the button or row. The step then has no target
        // and ends on a click instead.
        if (fixed.profession != GIVEN)
            target = CraftTarget(fixed.profession, fixed.row, id);
        if (fixed.next != KEEP)
            next = fixed.next;
        return;
    }
}

void CTutorialWindow::ApplyConfiguration(int id, CBaseWidget*& target, int& next) const
{
    const TVZ::CConfig* config = Config();
    const std::string typeKey = StepKey(id, "type");
    // Without a type key the given target stays, and so it does for an unknown type after the
    // error line. Type "spell" with profession 1 and spell 2 points at recipe row 2 of profession
    // 1.
    if (config && config->HasString(typeKey))
    {
        const std::string type = CGameServices::GetConfigString(typeKey.c_str(), "");
        const int profession = CGameServices::GetConfigInt(StepKey(id, "profession").c_str(), 0);
        if (type == "profession")
            target = CraftTarget(profession, -1, id);
        else if (type == "spell")
            target = CraftTarget(profession, CGameServices::GetConfigInt(StepKey(id, "spell").c_str(), 0), id);
        else if (type == "lua")
        {
            const std::string name = CGameServices::GetConfigString(StepKey(id, "object").c_str(), "");
            target = CGameLuaHelper::GetInstance().FindByName(name);
            if (!target)
                TVZ::PrintError("Tutorial step %d: there is no level object \"%s\"", id, name.c_str());
        }
        else
            TVZ::PrintError("Tutorial step %d: unknown target type \"%s\"", id, type.c_str());
    }
    // NO_STEP also stands for an absent key, so the configuration can replace the given next step
    // but cannot remove it.
    const int configured = CGameServices::GetConfigInt(StepKey(id, "next").c_str(), NO_STEP);
    if (configured != NO_STEP)
        next = configured;
}

void CTutorialWindow::HideTutorial()
{
    // A step the player did not click away goes too, so that no arrow is left on the screen.
    FadeOutStep();
    ClearStep();
    SetShown(false);
}

void CTutorialWindow::FadeOutStep()
{
    CBaseWidget* step = m_StepWidget.Get();
    if (!step || m_CurrentStep == NO_STEP)
        return;
    // Touch is taken away at once and not at the end of the fade, so the vanishing step no longer
    // catches clicks meant for what follows.
    step->SetCatchTouch(false);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(FADE_TIME, step, helpers::EasingType_Linear, -1.0f));
    AddChild(queue);
}

void CTutorialWindow::ShowFollowing(int next)
{
    // The following step is given no target and no next step; it has only what ApplyContent
    // supplies.
    if (next != NO_STEP && next != END_OF_CHAIN)
        ShowStep(next, nullptr, NO_STEP);
}

void CTutorialWindow::ConfirmSkip()
{
    CConfirmWindow* question = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // Only "yes" has a handler; after "no" the current step simply goes on.
    question->Setup(
        CConfirmWindow::MODE_YES_NO,
        [this, life = GetLifeToken()] {
            if (life.expired())
                return;
            m_Skipped = true;
            FadeOutStep();
            ClearStep();
            Hide();
        },
        nullptr);
    question->SetTexts("dialog_skip_tutorial_title", "dialog_skip_tutorial_text");
    MoveUnder(question, this);
    question->Show();
}

bool CTutorialWindow::Inside(CBaseWidget* widget, const TVZ::Vector& position)
{
    return widget && widget->HitTest(position);
}

bool CTutorialWindow::InsidePauseButton(const TVZ::Vector& position) const
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    return scene && Inside(scene->GetPauseButton(), position);
}

ReturnCodes CTutorialWindow::OnMouseDown(const TVZ::Vector& position, int button)
{
    const ReturnCodes base = CGameWindow::OnMouseDown(position, button);
    // The skip button and the question take their presses.
    if (base == ui::RC_CONSUMED)
        return base;
    if (InsidePauseButton(position) || m_CurrentStep == NO_STEP)
        return ui::RC_CONTINUE;
    // If the target is a profession button, a press on it passes through and a press beside it is
    // swallowed. Inside is false for null, so a step without a target swallows both.
    if (Inside(m_Target.Get(), position))
        return ui::RC_CONTINUE;
    return ui::RC_CONSUMED;
}

ReturnCodes CTutorialWindow::OnMouseUp(const TVZ::Vector& position, int button)
{
    CGameServices::WriteLog("CTutorialWindow::OnMouseUp - Begin");
    // The base handler runs before the tests below, so the window's own buttons get the release
    // whichever branch returns.
    const ReturnCodes base = CGameWindow::OnMouseUp(position, button);
    if (InsidePauseButton(position))
    {
        CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 0");
        return ui::RC_CONTINUE;
    }
    if (m_CurrentStep == NO_STEP)
    {
        CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 5");
        return base == ui::RC_CONSUMED ? base : ui::RC_CONTINUE;
    }
    // The skip button and the question take their releases.
    if (base == ui::RC_CONSUMED || Inside(m_StepButton.Get(), position))
    {
        CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 2");
        return ui::RC_CONSUMED;
    }
    // A step with a target ends only on a release over that target, and RC_CONTINUE lets the same
    // release go on to it.
    if (CBaseWidget* target = m_Target.Get())
    {
        if (!Inside(target, position))
        {
            CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 4");
            return ui::RC_CONSUMED;
        }
        FadeOutStep();
        // Copied first, because ClearStep and ShowStep both overwrite m_NextStep.
        const int next = m_NextStep;
        if (next == END_OF_CHAIN)
        {
            ClearStep();
            SetShown(false);
        }
        else if (next != NO_STEP)
            ShowStep(next, nullptr, NO_STEP);
        // With no next step the step stays current: presses outside its target are still swallowed.
        CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 1");
        return ui::RC_CONTINUE;
    }
    CBaseWidget* step = m_StepWidget.Get();
    // A step without a target can be clicked away only once its fade-in has passed SHOWN_ALPHA; an
    // earlier release is swallowed, so a quick second click does not skip a hint that is barely
    // visible.
    if (step && static_cast<float>(step->GetColor().GetA()) > SHOWN_ALPHA)
    {
        FadeOutStep();
        const int next = m_NextStep;
        ClearStep();
        // Has to come before ShowFollowing, whose ShowStep may show the window again.
        SetShown(false);
        ShowFollowing(next);
        CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 3");
        return ui::RC_CONTINUE;
    }
    CGameServices::WriteLog("CTutorialWindow::OnMouseUp - 4");
    return ui::RC_CONSUMED;
}

ReturnCodes CTutorialWindow::OnMouseMove(const TVZ::Vector& position)
{
    CGameWindow::OnMouseMove(position);
    // Moves go on even while presses are swallowed, and the base result is ignored.
    return ui::RC_CONTINUE;
}

ReturnCodes CTutorialWindow::Update(float dt)
{
    CGameWindow::Update(dt);
    // The base update has already run, so a blocking step still updates its own window.
    return m_CurrentStep != NO_STEP && IsBlocker(m_CurrentStep) ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

// Shows the window at once. No animation queue is built, so OnShowFinished is called directly at
// the end.
void CTutorialWindow::PlayShowAnimation()
{
    // An animation still running could go on changing the opacity or scale set below.
    if (helpers::CActionQueue* running = GetAnimation())
        running->Destroy();
    SetVisible(true);
    // Opacity reaches the children, so setting it on a window that is already opaque would bring a
    // step that is fading out back to full.
    if (GetColor().GetA() != 255)
        SetOpacity(255.0f);
    SetScale(TVZ::Vector(1.0f, 1.0f, 1.0f));
    OnShowFinished();
}

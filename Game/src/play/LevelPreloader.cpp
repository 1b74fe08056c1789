/*
 * Takes the loading screen from loading to ready to started. Init loads the layout and keeps
 * references to its tagged widgets, so it has to run before SetLevel and ShowReady, which work
 * through them. ShowReady queues the change from loading text to prompt, and the end of that queue
 * calls PulsePrompt, which sets m_Ready. From then on a mouse release or a key calls Start, which
 * fades the screen out and destroys it.
 */
#include "play/LevelPreloader.h"

#include "core/Random.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "platform/KeyMap.h"
#include "platform/OperatingSystem.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

using namespace TVZ::tarvel;
using ui::CBaseWidget;

namespace
{
constexpr float FADE_TIME = 0.2f;
constexpr float PULSE_TIME = 0.4f;

void ShowGameCursor(bool shown)
{
    // Without a cursor widget in the scenes manager this does nothing.
    if (ui::CCursorWidget* cursor = CGameServices::GetScenes().GetCursor())
        cursor->SetVisible(shown);
}

// A text widget's layout text with its first "%s" replaced by a number.
void FillNumber(CBaseWidget* widget, int number)
{
    // The cast gives null for a missing widget or one of another type, and both are skipped.
    // Filling from the source text keeps the "%s" available, so a second call with another number
    // works too.
    if (auto* text = dynamic_cast<ui::CTextWidget*>(widget))
        text->SetText(ReplaceInWString(text->GetSourceText(), L"%s", IntToWString(number), false));
}
} // namespace

void CLevelPreloader::Init()
{
    // The game draws no cursor while the level loads.
    TVZ::HideSystemCursor();
    ShowGameCursor(false);
    // Not blocking yet: the scene's queued load must still run, and the scene turns blocking on
    // after LoadLevel returns.
    m_Ready = m_Started = m_Blocking = false;
    LoadFromFile(LAYOUT);
    SetCatchTouch(true);
    m_Loading.Reset(GetChildByTag(TAG_LOADING, true));
    m_Prompt.Reset(GetChildByTag(TAG_PROMPT, true));
    m_LevelText.Reset(GetChildByTag(TAG_LEVEL, true));
    m_Fact.Reset(GetChildByTag(TAG_FACT, true));
    // A fact of "fact_1" to "fact_<facts_count>".
    const int facts = CGameServices::GetConfigInt("facts_count", 0);
    if (CBaseWidget* fact = m_Fact.Get())
    {
        if (facts >= 1)
        {
            // With 5 facts the remainder is 0 to 4, so k is 1 to 5. The check above also keeps a
            // count of 0 from being a divisor.
            const int k = TVZ::Rand() % facts + 1;
            if (auto* text = dynamic_cast<ui::CTextWidget*>(fact))
                text->SetText(ui::CWidgetServices::GetText("fact_" + std::to_string(k)));
        }
        else
        {
            fact->SetVisible(false);
        }
    }
    // The prompt waits unseen.
    if (CBaseWidget* prompt = m_Prompt.Get())
    {
        prompt->SetOpacity(0.0f);
        m_PromptScale = prompt->GetScale();
        // The step is added, not multiplied: a layout scale of 1.0 pulses up to 1.1, one of 0.5 up
        // to 0.6. Both scales are read here, before a pulse can change them.
        m_PromptBigScale = m_PromptScale + TVZ::Vector(0.1f, 0.1f, 0.0f);
    }
}

std::string CLevelPreloader::GetSketchPath(int level, bool gv)
{
    // Level 12 gives "images/gv/level_preloader/12.png" with gv and
    // "images/level_preloader/sketches/12.png" without.
    return gv ? "images/gv/level_preloader/" + std::to_string(level) + ".png"
              : "images/level_preloader/sketches/" + std::to_string(level) + ".png";
}

void CLevelPreloader::SetLevel(int level, bool gv)
{
    FillNumber(m_LevelText.Get(), level);
    if (CBaseWidget* frame = GetChildByTag(TAG_SKETCH, true))
        frame->AddChild(CreateImageWidget(GetSketchPath(level, gv)));
}

void CLevelPreloader::ShowReady()
{
    // The queue is a child of the preloader, so it advances in Update even while the preloader
    // blocks the scene below.
    auto* queue = Create<helpers::CActionQueue>();
    if (CBaseWidget* loading = m_Loading.Get())
        queue->AddAction(new helpers::CHideAction(FADE_TIME, loading, helpers::EasingType_Linear, 0.0f));
    if (CBaseWidget* prompt = m_Prompt.Get())
        queue->AddAction(new helpers::CShowAction(FADE_TIME, prompt, helpers::EasingType_Linear, -1.0f));
    auto* pulse = new helpers::CCallbackAction([this] { PulsePrompt(); });
    // The callback holds a plain this; the guard keeps it from running once the preloader is gone.
    pulse->SetGuard(GetLifeToken());
    queue->AddAction(pulse);
    AddChild(queue);

    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    const bool ownCursor = player && player->m_CustomCursor;
    // Just one of the two cursors comes back: the game's own for a player with m_CustomCursor,
    // else the system arrow. No current player counts as no custom cursor.
    if (!ownCursor)
        TVZ::SetArrowCursor();
    ShowGameCursor(ownCursor);
}

void CLevelPreloader::PulsePrompt()
{
    if (CBaseWidget* prompt = m_Prompt.Get())
    {
        // A queue of its own, because one that repeats without limit never reaches an end.
        auto* pulse = Create<helpers::CActionQueue>();
        pulse->SetRepeatType(helpers::RepeatType_Unlimited, 0);
        pulse->AddAction(new helpers::CScaleToAction(PULSE_TIME, prompt, m_PromptBigScale, helpers::EasingType_SineIn, -1.0f));
        pulse->AddAction(new helpers::CScaleToAction(PULSE_TIME, prompt, m_PromptScale, helpers::EasingType_SineIn, -1.0f));
        AddChild(pulse);
    }
    // Set outside the check, so a layout without a prompt can still be started.
    m_Ready = true;
}

void CLevelPreloader::Start()
{
    // Set before the fade, so that a second click or key during it cannot queue another fade and
    // Destroy. m_Blocking stays as it is, so the level waits until the screen is destroyed.
    m_Started = true;
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(FADE_TIME, this, helpers::EasingType_SineIn, -1.0f));
    auto* destroy = new helpers::CCallbackAction([this] { Destroy(); });
    destroy->SetGuard(GetLifeToken());
    queue->AddAction(destroy);
    AddChild(queue);
}

ui::ReturnCodes CLevelPreloader::OnMouseDown(const TVZ::Vector&, int)
{
    return ui::RC_CONSUMED;
}

ui::ReturnCodes CLevelPreloader::OnMouseUp(const TVZ::Vector&, int)
{
    if (m_Ready && !m_Started)
    {
        TVZ::CLuaManager& lua = CGameServices::GetScripts();
        if (lua.IsStarted())
            lua.CallHook(this, "before_start_level");
        Start();
    }
    return ui::RC_CONSUMED;
}

ui::ReturnCodes CLevelPreloader::OnKeyUp(int key)
{
    if (CGameServices::GetConfigBool("cheats", false) && key == TVZ::LetterKey('R'))
        return ui::RC_CONSUMED;
    if (m_Ready && !m_Started)
        Start();
    return ui::RC_CONSUMED;
}

ui::ReturnCodes CLevelPreloader::Update(float dt)
{
    // The children go first, blocking or not, since the fades, the pulse and the final Destroy all
    // run in their queues.
    CBaseWidget::Update(dt);
    return m_Blocking ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

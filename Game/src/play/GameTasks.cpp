/*
 * Keeps the level's goals as a list and draws them as a row of text lines, each with a separator
 * in front. Add and AddCustom append a goal; CompleteKind and CompleteCustom both go through
 * AdvanceFirst, which changes the first match, redraws it and removes it once its required amount
 * is reached. A removal fades the line, slides the following ones left and, when the list is
 * empty, completes the level. Init has to run before goals are added, because a line takes its
 * font, offsets and container when it is first drawn.
 */
#include "play/GameTasks.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "level/DataLimits.h"
#include "play/GameResources.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <cmath>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

namespace
{
constexpr int TAG_PANEL_1000 = 1000;
constexpr int TAG_BAR = 1001;
constexpr int TAG_PANEL_1002 = 1002;
constexpr int TAG_LINES = 1003;
constexpr float FADE_TIME = 0.4f;
constexpr float SHIFT_STAGGER = 0.05f;
constexpr float SEPARATOR_SCALE = 0.8f;
constexpr float BAR_SCALE_Y = 0.75f;

// The first "%s" of a text replaced.
std::wstring FillFirst(const std::wstring& text, int value)
{
    return ReplaceInWString(text, L"%s", IntToWString(value), false);
}

float TextWidth(const CBaseWidget* line)
{
    // The line's own scale is included, so the result is in the units of its parent, like the
    // positions it is added to.
    return line ? line->GetSize().x * line->GetScale().x : 0.0f;
}
} // namespace

void CGameTasks::Init()
{
    ReadLayoutKeys();
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CBaseWidget* panel = scene ? scene->GetLayout().FindPart(TAG_PANEL) : nullptr;
    m_Panel.Reset(panel);
    if (!panel)
    {
        TVZ::PrintError("The game scene has no tasks panel (tag %d): the tasks are not shown", TAG_PANEL);
    }
    else
    {
        m_Child1000.Reset(panel->GetChildByTag(TAG_PANEL_1000, false));
        m_Bar.Reset(panel->GetChildByTag(TAG_BAR, false));
        m_Child1002.Reset(panel->GetChildByTag(TAG_PANEL_1002, false));
        m_Lines.Reset(panel->GetChildByTag(TAG_LINES, false));
        if (!m_Lines)
            TVZ::PrintError("The tasks panel has no line container (tag %d): the tasks are not shown", TAG_LINES);
    }
    m_FirstLine = TVZ::Vector(28.0f, 4.0f, 0.0f);
    m_LineGap = 12.0f;
    // Called by hand so that the panel just bound gets its size now and not at the next change of
    // the screen.
    OnRenderChange(1);
}

void CGameTasks::ReadLayoutKeys()
{
    TVZ::CConfig layout;
    CSceneLayout::ReadConfig(layout);
    float separatorX = 0.0f;
    float separatorY = 0.0f;
    layout.GetFloat("task_separator_x", separatorX);
    layout.GetFloat("task_separator_y", separatorY);
    m_SeparatorOffset = TVZ::Vector(separatorX, separatorY, 0.0f);
    layout.GetString("task_font", m_Font);
    layout.GetFloat("task_font_spacing", m_LetterSpacing);
    layout.GetFloat("task_font_scale", m_FontScale);
    layout.GetFloat("task_right_offset", m_RightOffset);
    std::string color;
    layout.GetString("task_font_color", color);
    // An empty color keeps the one m_FontColor already has.
    if (!color.empty())
        TVZ::ParseColor(m_FontColor, color);
}

void CGameTasks::OnRenderChange(int changeType)
{
    CBaseWidget::OnRenderChange(changeType);
    CBaseWidget* panel = m_Panel.Get();
    // The base class sees each change, but only type 1 resizes the panel.
    if (changeType != 1 || !panel)
        return;
    const float scaleX = panel->GetScale().x;
    const float width = ui::GetWidgetScreenSize().x - panel->GetPosition().x;
    // The panel reaches from its x to the right edge of the screen. Dividing by its scale gives
    // its own units: screen width 1920, x 120 and scale 0.5 make 1800 / 0.5 = 3600. A zero scale
    // gives width 0 instead of a division by zero.
    m_PanelWidth = scaleX != 0.0f ? width / scaleX : 0.0f;
    panel->SetSize(TVZ::Vector(m_PanelWidth, panel->GetSize().y, 0.0f));
    if (CBaseWidget* lines = m_Lines.Get())
        lines->SetSize(TVZ::Vector(m_PanelWidth, panel->GetSize().y, 0.0f));
    // The width goes in as a scale, so a bar picture one unit wide would be stretched to exactly
    // that many units.
    if (CBaseWidget* bar = m_Bar.Get())
        bar->SetScale(TVZ::Vector(m_RightOffset + m_PanelWidth, BAR_SCALE_Y, 0.0f));
}

ui::ReturnCodes CGameTasks::Update(float dt)
{
    const ui::ReturnCodes result = CBaseWidget::Update(dt);
    // A negative code from the base class is replaced, so the caller goes on as after a normal
    // update; other codes pass through.
    return static_cast<int>(result) < 0 ? ui::RC_CONTINUE : result;
}

// The reverse of the task kind table in CGameResources. Item tasks have no counter and give -1, so
// Add does not look for stock for them.
int CGameTasks::GetResourceIndex(int kind)
{
    switch (kind)
    {
    case E_TASK_KIND_FOOD:
        return E_RESOURCE_FOOD;
    case E_TASK_KIND_WOOD:
        return E_RESOURCE_WOOD;
    case E_TASK_KIND_GOLD:
        return E_RESOURCE_GOLD;
    case E_TASK_KIND_STONE:
        return E_RESOURCE_STONE;
    case E_TASK_KIND_IRON:
        return E_RESOURCE_IRON;
    default:
        return -1;
    }
}

std::string CGameTasks::GetTextKey(const STask& task)
{
    if (task.kind == E_TASK_KIND_ITEM)
        return task.id;
    // Kind 3 reads the text "game_goals_3", while an item task uses its id as the text key.
    return "game_goals_" + std::to_string(task.kind);
}

void CGameTasks::Add(int kind, int required)
{
    if (kind < E_TASK_KIND_FOOD || kind > E_TASK_KIND_ITEM)
    {
        // Nothing could ever advance it, so the level could never be won.
        TVZ::PrintError("A task of the unknown kind %d is left out (the kinds are 1 to 6)", kind);
        return;
    }
    STask task;
    task.kind = kind;
    task.required = required;
    // Stock already held counts: with 15 wood in store, a task for 20 starts at 15. RemoveIfDone
    // is not run here, so a task that is already met stays until its next advance.
    if (g_GameScene && GetResourceIndex(kind) >= 0)
        task.current = g_GameScene->GetResources().Get(GetResourceIndex(kind));
    m_Tasks.push_back(std::move(task));
    RedrawTask(m_Tasks.size() - 1);
}

void CGameTasks::AddCustom(const std::string& id, int required)
{
    STask task;
    task.kind = E_TASK_KIND_ITEM;
    task.id = id;
    task.required = required;
    // A custom task has no stock to start from; only CompleteCustom with its id, or CompleteKind
    // with the item kind, advances it.
    m_Tasks.push_back(std::move(task));
    RedrawTask(m_Tasks.size() - 1);
}

void CGameTasks::CompleteKind(int kind, int amount)
{
    AdvanceFirst([kind](const STask& task) { return task.kind == kind; }, amount);
}

void CGameTasks::CompleteCustom(const std::string& id, int amount)
{
    AdvanceFirst([&id](const STask& task) { return task.id == id; }, amount);
}

// One call changes one task at most, and an amount that matches none is dropped. With two wood
// tasks the first takes everything until it is done, and a surplus is not carried over: 8 of 10
// plus 5 becomes 13, the task goes, and the second one gets nothing.
void CGameTasks::AdvanceFirst(const std::function<bool(const STask&)>& matches, int amount)
{
    for (size_t i = 0; i < m_Tasks.size(); ++i)
    {
        if (!matches(m_Tasks[i]))
            continue;
        m_Tasks[i].current = SaturatedAdd(m_Tasks[i].current, amount);
        // Redrawn before the check, so a line that fades out shows its final amount.
        RedrawTask(i);
        RemoveIfDone(i);
        // The removal may have erased an element and moved the rest up, so the loop must not go on
        // with this index.
        return;
    }
}

void CGameTasks::RemoveLines()
{
    for (STask& task : m_Tasks)
    {
        // The casts give both widgets one common type, which the braced list needs. The tasks
        // themselves stay in m_Tasks.
        for (CBaseWidget* part : {static_cast<CBaseWidget*>(task.line.Get()), static_cast<CBaseWidget*>(task.separator.Get())})
        {
            if (part)
                part->Destroy();
        }
    }
}

bool CGameTasks::RemoveIfDone(size_t position)
{
    if (m_Tasks[position].current < m_Tasks[position].required)
        return false;
    // After this the position belongs to the following task, or to none, so callers must not use
    // it for the old one.
    RemoveTask(position);
    return true;
}

float CGameTasks::LineSpan(const STask& task) const
{
    // The distance from the start of a line to where the next separator begins: a text 100 wide
    // with gap 12 and separator offset 4 gives 100 + 12 + 8 = 120.
    return TextWidth(task.line.Get()) + m_LineGap + 2.0f * m_SeparatorOffset.x;
}

TVZ::Vector CGameTasks::NextLinePosition(const STask& before) const
{
    const ui::CTextWidget* line = before.line.Get();
    // A task without a line counts as standing at the first place.
    const TVZ::Vector start = line ? line->GetPosition() : m_FirstLine;
    return start + TVZ::Vector(LineSpan(before), 0.0f, 0.0f);
}

void CGameTasks::RedrawTask(size_t position)
{
    STask& task = m_Tasks[position];
    // The widgets are made once; later calls only change the text and put the separator back. A
    // text that grows, say from 9 to 10, does not push the lines behind it.
    if (!task.line)
    {
        // First redraw: the line and its separator, behind the task before it.
        const TVZ::Vector start = position == 0 ? m_FirstLine : NextLinePosition(m_Tasks[position - 1]);
        ui::CTextWidget* line = CreateTextWidget(L"", m_Font);
        line->SetLetterSpacing(m_LetterSpacing);
        line->SetScaleOne(m_FontScale);
        line->SetColor(m_FontColor, true);
        line->SetAnchor(HS_UL);
        line->SetHotSpot(HS_UL);
        line->SetLayer(1);
        ui::CImageWidget* separator = CreateImageWidget(SEPARATOR_PICTURE);
        separator->SetAnchor(HS_UL);
        separator->SetHotSpot(HS_UL);
        separator->SetScale(TVZ::Vector(SEPARATOR_SCALE, SEPARATOR_SCALE, 0.0f));
        separator->SetLayer(0);
        // Room for the separator is left in front of the text: from start x 28, with offset 4 and
        // a separator 20 wide, the line begins at 52, and the step at the end puts the separator
        // back at 52 - 24 = 28.
        line->SetPosition(start + TVZ::Vector(m_SeparatorOffset.x + separator->GetSize().x, m_SeparatorOffset.y, 0.0f));
        // Without a line container the widgets become children of this object.
        CBaseWidget* container = m_Lines ? m_Lines.Get() : this;
        container->AddChild(line);
        container->AddChild(separator);
        task.line.Reset(line);
        task.separator.Reset(separator);
    }
    // The text: the current amount, then the required one.
    ui::CTextWidget* line = task.line.Get();
    if (!line)
        return;
    // The order of the calls matters, as each fills the first "%s" left: "%s/%s" with 3 of 10
    // becomes "3/%s" and then "3/10".
    const std::wstring text = FillFirst(FillFirst(ui::CWidgetServices::GetText(GetTextKey(task)), task.current), task.required);
    line->SetText(text);
    // The separator in front of the line.
    if (ui::CImageWidget* separator = task.separator.Get())
        separator->SetPosition(line->GetPosition() +
                               TVZ::Vector(-(m_SeparatorOffset.x + separator->GetSize().x), m_SeparatorOffset.y, 0.0f));
}

void CGameTasks::RemoveTask(size_t position)
{
    // A reference into m_Tasks, valid only until the erase below, so everything needed from the
    // task is read before that.
    STask& task = m_Tasks[position];
    // The line and its separator fade out together.
    auto* queue = Create<helpers::CActionQueue>();
    for (CBaseWidget* part : {static_cast<CBaseWidget*>(task.line.Get()), static_cast<CBaseWidget*>(task.separator.Get())})
    {
        if (part)
            queue->AddAction(new helpers::CHideAction(FADE_TIME, part, helpers::EasingType_Linear, 0.0f));
    }
    // How far the following lines move left.
    int shift = static_cast<int>(std::trunc(LineSpan(task)));
    if (position + 1 < m_Tasks.size())
    {
        const ui::CImageWidget* here = task.separator.Get();
        const ui::CImageWidget* next = m_Tasks[position + 1].separator.Get();
        // The real distance between the two separators is preferred to the computed span, since a
        // text may have changed its width after the next line was placed. From 28 to 160.7 the
        // shift is 132, cut to whole units.
        if (here && next)
            shift = static_cast<int>(std::trunc(next->GetPosition().x - here->GetPosition().x));
    }
    // Each following task starts moving a little after the one before it.
    const TVZ::Vector by(static_cast<float>(-shift), 0.0f, 0.0f);
    for (size_t i = position + 1; i < m_Tasks.size(); ++i)
    {
        // The actions hold the widgets and not the tasks, so erasing from the list afterwards does
        // not disturb them.
        if (CBaseWidget* line = m_Tasks[i].line.Get())
            queue->AddAction(new helpers::CMoveByAction(FADE_TIME, line, by, helpers::EasingType_Linear, 0.0f));
        if (CBaseWidget* separator = m_Tasks[i].separator.Get())
            queue->AddAction(
                new helpers::CMoveByAction(FADE_TIME, separator, by, helpers::EasingType_Linear, SHIFT_STAGGER));
    }
    // The task goes; the last one done completes the level.
    m_Tasks.erase(m_Tasks.begin() + static_cast<std::ptrdiff_t>(position));
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // The level completes as soon as the list is empty, without waiting for the fade. Without a
    // scene the list just stays empty.
    if (m_Tasks.empty() && scene)
        scene->CompleteLevel();
    // The queue hangs on this object, not on the removed task, so the fade and the slides outlast
    // the list entry.
    AddChild(queue);
}

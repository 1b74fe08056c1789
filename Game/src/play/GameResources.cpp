/*
 * Holds the stock of five resources and passes each change on to the HUD numbers, the tasks of the
 * current scene and the views that depend on stock. Add and Spend change the counter first, so
 * whatever they notify already reads the new value; Add also runs a script hook. InitHud binds the
 * number widgets, and without them the counters still work but are not drawn.
 */
#include "play/GameResources.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "level/DataLimits.h"
#include "level/GameServices.h"
#include "play/GameTasks.h"
#include "play/SceneDuskhollow.h"
#include "script/LuaManager.h"
#include "ui/TextWidget.h"

namespace
{
// Indexed by resource, so the order must match the resource indexes. CGameTasks::GetResourceIndex
// is the reverse mapping and has to change together with it.
const int TASK_KINDS[CGameResources::COUNT] = {E_TASK_KIND_FOOD, E_TASK_KIND_WOOD, E_TASK_KIND_STONE,
                                               E_TASK_KIND_IRON, E_TASK_KIND_GOLD};
// Numbers of three digits and more are drawn this much smaller.
constexpr float BIG_NUMBER_SHRINK = 0.2f;

void AdvanceTask(int index, int amount)
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // A negative amount moves the task back, which is how Spend undoes progress.
    if (CGameTasks* tasks = scene ? scene->GetTasks() : nullptr)
        tasks->CompleteKind(CGameResources::GetTaskKind(index), amount);
}

void RefreshStockViews()
{
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
        scene->OnStockChanged();
}
} // namespace

CGameResources::CGameResources()
{
    // Built from GetName, so FindIndex gives back the index for exactly the names that the hooks
    // and messages use.
    for (int i = 0; i < COUNT; ++i)
        m_Names[GetName(i)] = i;
}

int CGameResources::GetTaskKind(int index)
{
    // Task kinds start at 1, so the 0 for a bad index matches no task.
    return IsIndex(index) ? TASK_KINDS[index] : 0;
}

void CGameResources::InitHud()
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    for (int i = 0; i < COUNT; ++i)
    {
        auto* number = scene ? scene->GetLayout().FindPart<TVZ::tarvel::ui::CTextWidget>(TAG_FIRST_NUMBER + i) : nullptr;
        // Reset runs for a missing widget too, so no number of an earlier scene stays bound.
        m_Numbers[static_cast<size_t>(i)].Reset(number);
        if (!number)
            TVZ::PrintError("The game scene has no %s number (a text widget with tag %d)", GetName(i), TAG_FIRST_NUMBER + i);
    }
    if (const TVZ::tarvel::ui::CTextWidget* food = m_Numbers[E_RESOURCE_FOOD].Get())
        m_BaseScale = food->GetScale().x;
}

TVZ::tarvel::ui::CTextWidget* CGameResources::GetNumber(int index) const
{
    return IsIndex(index) ? m_Numbers[static_cast<size_t>(index)].Get() : nullptr;
}

void CGameResources::ShowNumber(int index, bool rescale)
{
    TVZ::tarvel::ui::CTextWidget* number = GetNumber(index);
    if (!number)
        return;
    const int value = m_Counters[static_cast<size_t>(index)];
    // The shrink is taken from the base scale, not the current one, so repeated changes do not add
    // up: at base 1.0, 100 is drawn at 0.8 and 99 at 1.0 again.
    if (rescale)
        number->SetScaleOne(value > 99 ? m_BaseScale - BIG_NUMBER_SHRINK : m_BaseScale);
    number->SetText(IntToWString(value));
}

void CGameResources::Init(int food, int wood, int stone, int iron, int gold)
{
    // All five counters are set before a task advances, since the last task done completes the
    // level. A task added earlier receives the start stock here; one added later reads the counter
    // itself in CGameTasks::Add.
    m_Counters = {food, wood, stone, iron, gold};
    for (int i = 0; i < COUNT; ++i)
        ShowNumber(i, false);
    // The tasks in the order food, wood, stone, iron, gold; they add, not replace.
    for (int i = 0; i < COUNT; ++i)
        AdvanceTask(i, m_Counters[static_cast<size_t>(i)]);
}

void CGameResources::Add(int index, int amount)
{
    if (!IsIndex(index))
    {
        TVZ::PrintError("No resource counter has the index %d", index);
        return;
    }
    int& counter = m_Counters[static_cast<size_t>(index)];
    counter = SaturatedAdd(counter, amount);
    AdvanceTask(index, amount);
    RefreshStockViews();
    ShowNumber(index, true);
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // The hook gets the total, not the amount: 5 food on top of 10 calls "food_collected" with 15.
    // The counter is read again, so a change made by the calls above is included.
    if (lua.IsStarted())
        lua.CallHook(nullptr, std::string(GetName(index)) + "_collected", m_Counters[static_cast<size_t>(index)]);
}

void CGameResources::Spend(int index, int amount)
{
    if (!IsIndex(index))
    {
        TVZ::PrintError("No resource counter has the index %d", index);
        return;
    }
    int& counter = m_Counters[static_cast<size_t>(index)];
    counter = SaturatedAdd(counter, -static_cast<long long>(amount));
    // Spending 4 sends -4 to the task, so a wood task at 9 drops back to 5.
    AdvanceTask(index, SaturatedAdd(0, -static_cast<long long>(amount)));
    ShowNumber(index, true);
    RefreshStockViews();
}

int CGameResources::Get(int index) const
{
    return IsIndex(index) ? m_Counters[static_cast<size_t>(index)] : 0;
}

int CGameResources::FindIndex(const std::string& name) const
{
    const auto found = m_Names.find(name);
    // Add and Spend reject the -1 of an unknown name with an error, so it can be passed on without
    // touching a counter.
    return found == m_Names.end() ? -1 : found->second;
}


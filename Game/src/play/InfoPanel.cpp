#include "play/InfoPanel.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
constexpr float FADE_TIME = 0.16f;
constexpr int EASE_SINE_IN = 17;
} // namespace

void CInfoPanel::Init()
{
    SetColor(TVZ::Color(0, 255, 255, 255), true);
    SetHotSpot(HS_MD);
    SetPosition(TVZ::Vector());
    m_FillCallback = nullptr;
}

const char* CInfoPanel::GetLineKey(int kind)
{
    static const char* const KEYS[] = {"info_panel_need",
                                       "game_object_description_stock",
                                       "info_panel_gives",
                                       "game_object_description_broken",
                                       "game_object_description_repair",
                                       "game_object_description_will_give",
                                       "game_object_description_upgrade"};
    return kind >= 0 && kind < E_INFO_LINE_CUSTOM ? KEYS[kind] : "";
}

void CInfoPanel::Show(const TVZ::Vector& position, bool immediate)
{
    if (immediate)
    {
        if (helpers::CActionQueue* queue = m_ShowQueue.Get())
            queue->Destroy();
        if (helpers::CActionQueue* queue = m_HideQueue.Get())
            queue->Destroy();
        m_HideQueue.Reset(nullptr);
    }
    else if (helpers::CActionQueue* queue = m_ShowQueue.Get())
    {
        queue->Destroy(); // the newer show replaces the waiting one
    }
    m_Target = position;
    auto* queue = Create<helpers::CActionQueue>();
    m_ShowQueue.Reset(queue);
    if (!immediate)
        queue->AddAction(new helpers::CSleepAction(SHOW_DELAY));
    auto* fill = new helpers::CCallbackAction([this] { FillAndPlace(); });
    fill->SetGuard(GetLifeToken());
    queue->AddAction(fill);
    queue->AddAction(new helpers::CShowAction(FADE_TIME, this, EASE_SINE_IN, -1.0f));
    auto* done = new helpers::CCallbackAction([this] { m_ShowQueue.Reset(nullptr); });
    done->SetGuard(GetLifeToken());
    queue->AddAction(done);
    AddChild(queue);
}

void CInfoPanel::Hide()
{
    if (helpers::CActionQueue* queue = m_ShowQueue.Get())
        queue->Destroy();
    m_ShowQueue.Reset(nullptr);
    if (m_HideQueue.Get())
        return;
    auto* queue = Create<helpers::CActionQueue>();
    m_HideQueue.Reset(queue);
    queue->AddAction(new helpers::CHideAction(FADE_TIME, this, EASE_SINE_IN, -1.0f));
    auto* done = new helpers::CCallbackAction([this] { m_HideQueue.Reset(nullptr); });
    done->SetGuard(GetLifeToken());
    queue->AddAction(done);
    AddChild(queue);
}

void CInfoPanel::FillAndPlace()
{
    if (!m_FillCallback)
        return;
    std::function<void()> fill = std::move(m_FillCallback);
    m_FillCallback = nullptr;
    fill();
    SetPosition(TVZ::Vector(m_Target.x, m_Target.y - 70.0f, 0.0f));
}

void CInfoPanel::ClearLines()
{
    for (SLine& line : m_Lines)
        line = SLine();
}

void CInfoPanel::SetLine(int line, int kind, const std::string& key)
{
    if (line < 0 || line >= LINES)
        return;
    SLine& record = m_Lines[static_cast<size_t>(line)];
    record.visible = true;
    record.kind = kind;
    record.key = kind == E_INFO_LINE_CUSTOM ? key : GetLineKey(kind);
}

void CInfoPanel::SetLineItems(int line, const std::string& item, int count, bool forceMissing)
{
    (void)forceMissing; // the counts' colours come with the panel's layout
    if (line < 0 || line >= LINES)
        return;
    SLine& record = m_Lines[static_cast<size_t>(line)];
    if (record.items.size() >= ITEMS_PER_LINE)
        return;
    record.items.emplace_back(item, count);
    record.visible = true;
}

void CInfoPanel::Relayout()
{
    for (SLine& line : m_Lines)
    {
        if (line.items.empty() && line.kind != E_INFO_LINE_CUSTOM)
            line.visible = false;
    }
}

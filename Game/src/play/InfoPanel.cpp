/*
 * Fills, sizes, places and fades a floating panel of a caption, text lines and item icons. The
 * records in m_Lines run parallel to the widgets in m_Parts: the setters write both, and Relayout
 * decides from the records which lines show and how large the panel is. Show queues an optional
 * delay, the stored fill callback with the placement, and the fade in; Hide destroys that queue
 * and fades out. Placement reads the size that Relayout sets, so a fill callback has to end with
 * Relayout. Widgets that the layout lacks are held as null and skipped.
 */
#include "play/InfoPanel.h"

#include "core/Config.h"
#include "core/InputState.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameServices.h"
#include "play/GameResources.h"
#include "play/Inventory.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CImageWidget;
using TVZ::tarvel::ui::CTextWidget;

namespace
{
constexpr float FADE_TIME = 0.16f;
// The panel opens this far above (or below) its point.
constexpr float PLACE_OFFSET = 70.0f;
// The room asked for above the point is larger than PLACE_OFFSET, so a panel that opens upwards
// keeps at least 30 units clear of the HUD.
constexpr float ROOM_ABOVE = 100.0f;
constexpr float TEXT_TO_ITEMS = 10.0f;
constexpr float BORDER_WIDTH = 48.0f;
constexpr float LINE_HEIGHT = 35.0f;
constexpr float BORDER_HEIGHT = 95.0f;
constexpr unsigned BACKGROUND_ALPHA = 200;
constexpr const char* TOOLS_FOLDER = "images/hud/tools/";
constexpr size_t BOOSTER_PREFIX = 8; // "booster_"

// An empty text leaves the colour as it was, so the defaults of the members stand when the layout
// names none.
void ReadColor(const TVZ::CConfig& values, const char* key, TVZ::Color& color)
{
    std::string text;
    values.GetString(key, text);
    if (!text.empty())
        TVZ::ParseColor(color, text);
}

// The index of a resource name: the scene's names, or the counters' own without a scene.
int ResourceIndex(const std::string& name)
{
    if (g_GameScene)
        return g_GameScene->GetResources().FindIndex(name);
    for (int i = 0; i < CGameResources::COUNT; ++i)
    {
        if (name == CGameResources::GetName(i))
            return i;
    }
    return -1;
}

// The top of the screen that the HUD leaves free: the panel stays below the HUD's top bar and
// its time bar (the scene layout's parts 130 and 131), which are drawn in front of it.
float FreeTop(float screenTop)
{
    constexpr int HUD_PARTS[] = {CSceneDuskhollow::TAG_TOP_BAR, CSceneDuskhollow::TAG_TIMER};
    float top = screenTop;
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    if (!scene)
        return top;
    for (int tag : HUD_PARTS)
    {
        const ui::CBaseWidget* part = scene->GetLayout().FindPart(tag);
        if (!part || !part->IsVisible())
            continue;
        // Y grows downwards, so the largest corner y is a part's lower edge. Taking all the
        // corners finds it whatever way the part is turned.
        for (const TVZ::Vector& corner : part->GetCorners())
            top = std::max(top, corner.y);
    }
    return top;
}

// The width as drawn, with the widget's own scale; 0 for a missing widget, so callers can add it
// up without a check.
float WidthOf(const ui::CBaseWidget* widget)
{
    return widget ? widget->GetSize().x * widget->GetScale().x : 0.0f;
}
} // namespace

void CInfoPanel::Init()
{
    LoadLayout();
    // Only the alpha goes to 0; the layout's own colour stays for the fade in. This has to follow
    // LoadLayout, which loads the widget that the colour belongs to.
    TVZ::Color transparent = GetOwnColor();
    transparent.SetA(0);
    SetColor(transparent, true);
    SetHotSpot(HS_MD);
    SetPosition(TVZ::Vector());
    m_FillCallback = nullptr;
}

void CInfoPanel::LoadLayout()
{
    LoadFromFile(LAYOUT);
    TVZ::CConfig values;
    // The same file is read a second time as plain values, for the colours and the spacing.
    // Without a resource manager the members keep their defaults.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        values.LoadFromResource(*cache, LAYOUT);
    ReadColor(values, "color_message", m_Message);
    ReadColor(values, "color_enough", m_Enough);
    ReadColor(values, "color_not_enough", m_NotEnough);
    values.GetFloat("line_items_spacing", m_ItemSpacing);

    m_Background.Reset(dynamic_cast<CImageWidget*>(GetChildByTag(TAG_BACKGROUND, false)));
    m_CaptionText.Reset(dynamic_cast<CTextWidget*>(GetChildByTag(TAG_CAPTION, false)));
    m_MessageText.Reset(dynamic_cast<CTextWidget*>(GetChildByTag(TAG_MESSAGE, false)));
    for (int i = 0; i < LINES; ++i)
    {
        SLineParts& parts = m_Parts[static_cast<size_t>(i)];
        auto* text = dynamic_cast<CTextWidget*>(GetChildByTag(TAG_FIRST_LINE + i, false));
        parts.text.Reset(text);
        for (int k = 0; k < ITEMS_PER_LINE; ++k)
        {
            // The widgets nest: a line's text holds its icons, and each icon holds its count. A
            // missing text or icon therefore makes everything below it null as well.
            auto* icon = text ? dynamic_cast<CImageWidget*>(text->GetChildByTag(k, false)) : nullptr;
            parts.icons[static_cast<size_t>(k)].Reset(icon);
            parts.counts[static_cast<size_t>(k)].Reset(icon ? dynamic_cast<CTextWidget*>(icon->GetChildByTag(0, false))
                                                            : nullptr);
        }
    }
    // Hides the line widgets just found and resets the records, so that both start out alike.
    ClearLines();
}

CTextWidget* CInfoPanel::GetLineText(int line) const
{
    return line >= 0 && line < LINES ? m_Parts[static_cast<size_t>(line)].text.Get() : nullptr;
}

CImageWidget* CInfoPanel::GetIcon(int line, int item) const
{
    if (line < 0 || line >= LINES || item < 0 || item >= ITEMS_PER_LINE)
        return nullptr;
    return m_Parts[static_cast<size_t>(line)].icons[static_cast<size_t>(item)].Get();
}

CTextWidget* CInfoPanel::GetCount(int line, int item) const
{
    if (line < 0 || line >= LINES || item < 0 || item >= ITEMS_PER_LINE)
        return nullptr;
    return m_Parts[static_cast<size_t>(line)].counts[static_cast<size_t>(item)].Get();
}

const char* CInfoPanel::GetLineKey(int kind)
{
    // The entries stand in the order of the line kinds and are indexed by them. There must be one
    // for each kind below E_INFO_LINE_CUSTOM, because the check below uses that value as the
    // table's end.
    static const char* const KEYS[] = {"info_panel_need",
                                       "game_object_description_stock",
                                       "info_panel_gives",
                                       "game_object_description_broken",
                                       "game_object_description_repair",
                                       "game_object_description_will_give",
                                       "game_object_description_upgrade"};
    return kind >= 0 && kind < E_INFO_LINE_CUSTOM ? KEYS[kind] : "";
}

// --- showing and hiding ----------------------------------------------------------------------------

void CInfoPanel::Show(const TVZ::Vector& position, bool immediate)
{
    // Only an immediate show has to stop a running fade out. A delayed one waits 0.5 before it
    // fills, while a fade out begun earlier needs 0.16 and is over by then.
    if (immediate)
    {
        if (helpers::CActionQueue* queue = m_HideQueue.Get())
            queue->Destroy();
        m_HideQueue.Reset(nullptr);
    }
    // A newer show replaces a waiting one.
    if (helpers::CActionQueue* queue = m_ShowQueue.Get())
        queue->Destroy();
    m_Target = position;
    auto* queue = Create<helpers::CActionQueue>();
    m_ShowQueue.Reset(queue);
    if (!immediate)
        queue->AddAction(new helpers::CSleepAction(SHOW_DELAY));
    auto* fill = new helpers::CCallbackAction([this] { FillAndPlace(); });
    // The callback holds a plain pointer to the panel; the guard ties it to the panel's life
    // token, so that it does not run on a panel that is gone.
    fill->SetGuard(GetLifeToken());
    queue->AddAction(fill);
    queue->AddAction(new helpers::CShowAction(FADE_TIME, this, helpers::EasingType_SineIn, -1.0f));
    // The last action clears the reference, which is what makes IsShowPending turn false once the
    // fade in is over.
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
    // A fade out that is already running goes on; starting another would begin the fade again.
    if (m_HideQueue.Get())
        return;
    auto* queue = Create<helpers::CActionQueue>();
    m_HideQueue.Reset(queue);
    queue->AddAction(new helpers::CHideAction(FADE_TIME, this, helpers::EasingType_SineIn, -1.0f));
    auto* done = new helpers::CCallbackAction([this] { m_HideQueue.Reset(nullptr); });
    done->SetGuard(GetLifeToken());
    queue->AddAction(done);
    AddChild(queue);
}

void CInfoPanel::ShowMessage(const std::string& key)
{
    // The key is captured by value because the callback runs from the queue and may outlast the
    // caller's string. With all lines cleared, Relayout counts none visible and shows the message
    // text instead of the caption.
    SetFillCallback([this, key] {
        ClearLines();
        m_Caption = key;
        if (CTextWidget* message = m_MessageText.Get())
            message->SetText(ui::CWidgetServices::GetText(key));
        Relayout();
    });
    TVZ::Vector pointer;
    if (const TVZ::CInputState* input = CGameServices::GetInput())
        pointer = input->m_MousePosition;
    Show(pointer + TVZ::Vector(0.0f, 20.0f, 0.0f), true);
}

void CInfoPanel::FillAndPlace()
{
    // Without a callback the panel keeps its content, size and place, and the queue goes on to the
    // fade.
    if (!m_FillCallback)
        return;
    // The callback is moved out and the member cleared before the call, so it runs once, and a new
    // callback set from inside it is kept for the next show.
    std::function<void()> fill = std::move(m_FillCallback);
    m_FillCallback = nullptr;
    fill();

    const TVZ::Vector size = GetSize() * GetScale();
    const TVZ::Vector half = ui::GetWidgetScreenSize().Scale(0.5f);
    float y = 0.0f;
    // With a free top of -300 and a panel 165 high, a target at y 0 gives -265 and the panel opens
    // above it, its bottom at -70. A target at y -50 gives -315, which does not fit, so it opens
    // below from y 20.
    if (m_Target.y - ROOM_ABOVE - size.y > FreeTop(-half.y))
    {
        SetHotSpot(HS_MD);
        y = m_Target.y - PLACE_OFFSET;
    }
    else
    {
        SetHotSpot(HS_MU);
        y = m_Target.y + PLACE_OFFSET;
    }
    float x = m_Target.x;
    // The hot spot is in the middle of the width, so half the width must fit on each side. With a
    // half screen of 512 and a panel 200 wide, a target at x -480 is moved to -412.
    if (m_Target.x - size.x / 2.0f < -half.x)
        x = size.x / 2.0f - half.x;
    else if (m_Target.x + size.x / 2.0f > half.x)
        x = half.x - size.x / 2.0f;
    SetPosition(TVZ::Vector(x, y, 0.0f));
}

// --- lines -------------------------------------------------------------------------------------------

void CInfoPanel::ClearLines()
{
    for (int i = 0; i < LINES; ++i)
    {
        m_Lines[static_cast<size_t>(i)] = SLine();
        SLineParts& parts = m_Parts[static_cast<size_t>(i)];
        if (CTextWidget* text = parts.text.Get())
            text->SetVisible(false);
        for (int k = 0; k < ITEMS_PER_LINE; ++k)
        {
            if (CImageWidget* icon = parts.icons[static_cast<size_t>(k)].Get())
                icon->SetVisible(false);
            if (CTextWidget* count = parts.counts[static_cast<size_t>(k)].Get())
                count->SetVisible(false);
        }
    }
}

// Writes both texts because the choice between them falls only in Relayout, once the number of
// visible lines is known.
void CInfoPanel::SetCaption(const std::string& key)
{
    m_Caption = key;
    const std::wstring text = ui::CWidgetServices::GetText(key);
    for (CTextWidget* caption : {m_CaptionText.Get(), m_MessageText.Get()})
    {
        if (caption)
            caption->SetText(text);
    }
}

void CInfoPanel::SetLine(int line, int kind, const std::string& key)
{
    if (line < 0 || line >= LINES)
        return;
    SLine& record = m_Lines[static_cast<size_t>(line)];
    record.visible = true;
    record.kind = kind;
    record.key = kind == E_INFO_LINE_CUSTOM ? key : GetLineKey(kind);
    CTextWidget* text = m_Parts[static_cast<size_t>(line)].text.Get();
    if (!text)
        return;
    text->SetVisible(true);
    // An unknown kind still marks the line visible, but its widget keeps the text and colour it
    // had.
    if (kind < 0 || kind > E_INFO_LINE_CUSTOM)
        return;
    text->SetText(ui::CWidgetServices::GetText(record.key));
    const bool enough = kind == E_INFO_LINE_STOCK || kind == E_INFO_LINE_GIVES || kind == E_INFO_LINE_WILL_GIVE ||
                        kind == E_INFO_LINE_UPGRADE;
    const TVZ::Color& color = kind == E_INFO_LINE_CUSTOM ? m_Message : enough ? m_Enough : m_NotEnough;
    text->SetColor(color, true);
}

// Tries the id as a resource, then as an inventory item, then as a booster. An id that is none of
// these leaves the icon string empty and counts as enough, as does everything held when there is
// no scene.
bool CInfoPanel::ChooseIcon(const std::string& item, int count, std::string& icon) const
{
    const int index = ResourceIndex(item);
    if (index >= 0)
    {
        icon = std::string(TOOLS_FOLDER) + CGameResources::GetName(index) + ".png";
        return !g_GameScene || g_GameScene->GetResources().Get(index) >= count;
    }
    if (const std::string name = ParseInventoryItemId(item); !name.empty())
    {
        icon = TOOLS_FOLDER + name + ".png";
        return !g_GameScene || g_GameScene->GetInventory().GetItemCount(name) >= count;
    }
    // A booster's icon is named without its "booster_" (an id too short for that keeps the icon).
    if (item.find("booster") != std::string::npos && item.size() > BOOSTER_PREFIX)
        icon = TOOLS_FOLDER + item.substr(BOOSTER_PREFIX) + ".png";
    // For example "booster_speed" loses its first 8 characters and gives
    // "images/hud/tools/speed.png".
    return true;
}

void CInfoPanel::SetLineItems(int line, const std::string& item, int count, bool forceMissing)
{
    if (line < 0 || line >= LINES)
        return;
    SLine& record = m_Lines[static_cast<size_t>(line)];
    if (record.items.size() >= ITEMS_PER_LINE)
        return;
    // The item's position in the record is also its widget slot, so the size is read before the
    // item is added.
    const size_t slot = record.items.size();
    record.items.emplace_back(item, count);
    record.visible = true;
    const SLineParts& parts = m_Parts[static_cast<size_t>(line)];
    CImageWidget* icon = parts.icons[slot].Get();
    CTextWidget* counter = parts.counts[slot].Get();
    std::string picture;
    bool enough = ChooseIcon(item, count, picture);
    // These kinds tell what is there or will come, not what the player must pay, so the stock does
    // not matter. The kind comes from the record, so SetLine has to run before the items are
    // added. A forced item is still coloured as missing.
    if (record.kind == E_INFO_LINE_STOCK || record.kind == E_INFO_LINE_GIVES || record.kind == E_INFO_LINE_WILL_GIVE)
        enough = true;
    if (icon)
    {
        if (!picture.empty())
            icon->SetTexture(picture);
        icon->SetVisible(true);
    }
    if (counter)
    {
        counter->SetText(L"x" + std::to_wstring(count));
        counter->SetColor(forceMissing || !enough ? m_NotEnough : m_Enough, true);
        counter->SetVisible(true);
    }
}

void CInfoPanel::Relayout()
{
    // The first pass settles every line's visibility, since the choice of caption and the height
    // both depend on the total.
    int visible = 0;
    for (int i = 0; i < LINES; ++i)
    {
        SLine& line = m_Lines[static_cast<size_t>(i)];
        if (line.items.empty() && line.kind != E_INFO_LINE_CUSTOM)
            line.visible = false;
        if (CTextWidget* text = m_Parts[static_cast<size_t>(i)].text.Get())
            text->SetVisible(line.visible);
        if (line.visible)
            ++visible;
    }
    CTextWidget* caption = visible > 0 ? m_CaptionText.Get() : m_MessageText.Get();
    float content = WidthOf(caption);
    for (int i = 0; i < LINES; ++i)
    {
        const SLine& line = m_Lines[static_cast<size_t>(i)];
        const SLineParts& parts = m_Parts[static_cast<size_t>(i)];
        CTextWidget* text = parts.text.Get();
        if (!line.visible || !text)
            continue;
        // The items follow the text; they are placed from the text's right end.
        const float w = std::trunc(WidthOf(text));
        // The text's width cancels out of the icon's x and counts only towards the content width.
        // With a text 120 wide the first icon is at x 10; an icon 32 wide, its count 20 wide at x
        // 30 and a spacing of 4 put the second at x 96.
        float end = w + TEXT_TO_ITEMS;
        for (size_t k = 0; k < line.items.size(); ++k)
        {
            CImageWidget* icon = parts.icons[k].Get();
            if (!icon)
                continue;
            icon->SetPositionX(end - w);
            const CTextWidget* counter = parts.counts[k].Get();
            end += WidthOf(icon) + WidthOf(counter) + (counter ? counter->GetPosition().x : 0.0f) + m_ItemSpacing;
        }
        content = std::max(content, end);
    }
    if (CTextWidget* shown = m_CaptionText.Get())
        shown->SetVisible(visible > 0);
    if (CTextWidget* shown = m_MessageText.Get())
        shown->SetVisible(visible == 0);
    // Three visible lines give a height of 3 * 35 + 95 = 200; a message without lines gets 95.
    const TVZ::Vector size(content + BORDER_WIDTH, static_cast<float>(visible) * LINE_HEIGHT + BORDER_HEIGHT);
    if (CImageWidget* background = m_Background.Get())
    {
        background->SetSize(size);
        TVZ::Color color = background->GetOwnColor();
        color.SetA(BACKGROUND_ALPHA);
        background->SetColor(color, true);
    }
    SetSize(size);
}

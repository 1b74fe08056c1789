/*
 * Builds each pop-up as an icon with a number beside it, places it in the game scene and hands its
 * sound, flight and fading to an action queue. m_Delays holds the wait for the next pop-up of each
 * source: ShowResourcePopUp raises it and Update drains it, so Update must be called regularly or
 * the waits only grow.
 */
#include "play/PopUpManager.h"

#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GamePoint.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "play/GameResources.h"
#include "play/Inventory.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

using namespace TVZ::tarvel;

namespace
{
constexpr float EDGE_MARGIN = 40.0f;
} // namespace

CPopUpManager::CPopUpManager()
{
    m_Font = CGameServices::GetConfigString("pop_up_font", "");
}

std::string CPopUpManager::GetIconPath(const std::string& id)
{
    std::string name = id;
    // A known resource name is used as it is; otherwise the item name is taken out of the id, so
    // "inventory:key" leads to "key_big.png". An id that is neither keeps its full text.
    if (CGameResources().FindIndex(id) < 0)
    {
        const std::string item = ParseInventoryItemId(id);
        if (!item.empty())
            name = item;
    }
    return "images/hud/tools/" + name + "_big.png";
}

void CPopUpManager::ShowResourcePopUp(const std::string& id, int amount, int place, ui::CBaseWidget* widget)
{
    if (!g_GameScene)
        return;
    CField& field = g_GameScene->GetField();
    auto* icon = Create<ui::CImageWidget>();
    icon->SetTexture(GetIconPath(id));
    g_GameScene->GetSceneWidget()->AddChild(icon);

    // Pop-ups at the house share the null key, so they queue behind one another whatever widget
    // was passed.
    const ui::CBaseWidget* source = place == AT_HOUSE ? nullptr : widget;
    if (place == AT_HOUSE)
    {
        if (const SGamePoint* house = field.GetHousePoint())
            icon->SetPosition(house->position);
        if (CBasePathObject* selected = field.GetSelectedObject())
        {
            // The selector shows what the new counters allow.
            selected->HideSelectors();
            field.SetSelectedObject(nullptr);
            selected->Select();
            field.SetSelectedObject(selected);
        }
    }
    else if (widget)
    {
        icon->SetPosition(widget->GetPosition());
    }
    icon->SetScaleF(0.5f, 0.5f, 0.0f);

    auto* text = Create<ui::CTextWidget>();
    std::string number = std::to_string(amount);
    // A negative number brings its own minus sign; 5 becomes "+5" and 0 gets no sign.
    if (amount > 0)
        number.insert(number.begin(), '+');
    text->SetFontAndText(m_Font, TVZ::Utf8ToWide(number));
    // The text's right edge is tied to the icon's left side, which is why its left end is found
    // below by subtracting its width.
    text->SetHotSpot(HS_MR);
    text->SetAnchor(HS_ML);
    text->SetPosition(TVZ::Vector(-10.0f, 0.0f, 0.0f));
    icon->AddChild(text);
    // Set after the text has become a child, so that the colour reaches it as well.
    icon->SetColor(TVZ::Color(0, 255, 255, 255), true);

    // Keep the pop-up on the screen.
    const float width = ui::GetWidgetScreenSize().x;
    const TVZ::Vector iconPosition = icon->GetPosition();
    const float textLeft = text->GetWorldTransform().position.x - text->GetSize().x;
    // The screen's centre is x = 0. On a width of 1000 a text starting at -470 is within 40 of the
    // left edge at -500, so the icon moves right by 40. An icon of width 40 at 490 would end at
    // 530 and is put at 460.
    if (-width / 2.0f > textLeft - EDGE_MARGIN)
        icon->SetPositionX(iconPosition.x + EDGE_MARGIN);
    else if (iconPosition.x + icon->GetSize().x > width / 2.0f)
        icon->SetPositionX(width / 2.0f - icon->GetSize().x);

    // Three pop-ups of one source in the same frame wait 0, 0.5 and 1.0 seconds, and leave 1.5 for
    // a fourth.
    float wait = 0.0f;
    const auto delay = m_Delays.find(source);
    if (delay != m_Delays.end())
    {
        wait = delay->second;
        delay->second += DELAY_STEP;
    }
    else
    {
        m_Delays[source] = DELAY_STEP;
    }

    auto* queue = Create<helpers::CActionQueue>();
    m_LastQueue.Reset(queue);
    queue->AddAction(new helpers::CSleepAction(wait));
    // The sound sits behind the sleep, so it is heard when the pop-up appears, not when it is
    // requested. An amount of 0 takes the same sound as a negative one.
    const char* sound = amount > 0 ? "game_resource_add" : "game_resource_get";
    queue->AddAction(new helpers::CCallbackAction([sound] { CGameServices::PlaySound(sound); }));
    queue->AddAction(
        new helpers::CMoveByAction(0.9f, icon, TVZ::Vector(0.0f, -40.0f, 0.0f), helpers::EasingType_Linear, 0.0f));
    queue->AddAction(
        new helpers::CScaleToAction(0.3f, icon, TVZ::Vector(0.75f, 0.75f, 0.0f), helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CShowAction(0.3f, icon, helpers::EasingType_Linear, 0.6f));
    queue->AddAction(
        new helpers::CScaleToAction(0.3f, icon, TVZ::Vector(0.6f, 0.6f, 0.0f), helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CHideAction(0.3f, icon, helpers::EasingType_Linear, -1.0f));
    g_GameScene->GetSceneWidget()->AddChild(queue);
}

void CPopUpManager::Update(float dt)
{
    // Entries stay in the map at 0. Their widget pointers serve only as keys and are never
    // followed, so a source may be destroyed meanwhile.
    for (auto& entry : m_Delays)
        entry.second = std::max(0.0f, entry.second - dt);
}

helpers::CActionQueue* CPopUpManager::GetLastQueue() const
{
    return m_LastQueue.Get();
}

float CPopUpManager::GetDelay(const ui::CBaseWidget* source) const
{
    // A lookup with find adds no entry for a source that is merely asked about.
    const auto found = m_Delays.find(source);
    return found == m_Delays.end() ? 0.0f : found->second;
}

/*
 * Runs a search spot that waits unseen in a level, appears when told to and goes away after the
 * hero's research or by a call to Hide(). Load() prepares the picture and the quest flag, and
 * OnAddedToParent() depends on that flag to decide about the mark, so loading has to come first.
 * Show() then opens the spot to clicks, and a click asks for the research order. Both ways out end
 * in CompleteQuest(), which closes the mark.
 */
#include "objects/SearchPlaceObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/QuestMark.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
// Fading and scaling share this time, so they end together.
constexpr float SHOW_TIME = 0.3f;
constexpr int PICTURE_LAYER = 1000;
constexpr int LAYER_DROP = 100;
// The quest mark stands above the place.
const TVZ::Vector QUEST_MARK_PLACE(0.0f, -35.0f, 0.0f);
} // namespace

void CSearchPlaceObject::Load(const pugi::xml_node& node)
{
    (void)node;
    // A missing setting counts as 1 and gives no quest; 2 gives none either, and 3 is the first
    // version with one.
    m_Quest = CGameServices::GetConfigInt("zarvokh_version", 1) > 2;
    SetCascadeColorChange(true);
    ui::CImageWidget* picture = AddPicture(PICTURE);
    picture->SetLayer(PICTURE_LAYER);
    m_Picture.Reset(picture);
    // Only a running level hides the place. In the editor it stays visible, so that it can be seen
    // and placed.
    if (g_GameScene)
    {
        SetCatchTouch(false);
        SetOpacity(0.0f);
        SetScaleF(0.0f, 0.0f, 0.0f);
    }
}

void CSearchPlaceObject::OnAddedToParent()
{
    CBasePathObject::OnAddedToParent();
    LowerLayer(LAYER_DROP);
    if (!m_Quest)
        return;
    // The mark is activated before it is fetched, and only then moved above the place.
    ActivateQuestMark();
    if (CQuestMark* mark = GetQuestMark())
        mark->SetPosition(QUEST_MARK_PLACE);
}

bool CSearchPlaceObject::OnClick()
{
    return AskForOrder(E_ACTION_ZARVOKH_RESEARCH, E_PERFORMER_ZARVOKH);
}

void CSearchPlaceObject::Show(bool instant)
{
    // Clicks are accepted from the first moment, even while the place is still growing.
    SetCatchTouch(true);
    if (instant)
    {
        // Sets directly the opacity and size that undo the hidden state from Load(), with no sound
        // or animation.
        SetOpacity(255.0f);
        SetScaleF(1.0f, 1.0f, 1.0f);
        return;
    }
    CGameServices::PlaySound("game_2_common_search_place");
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CShowAction(SHOW_TIME, this, helpers::EasingType_SineIn, 0.0f));
    queue->AddAction(
        new helpers::CScaleToAction(SHOW_TIME, this, TVZ::Vector(1.0f, 1.0f, 0.0f), helpers::EasingType_SineIn, 0.0f));
    AddChild(queue);
}

void CSearchPlaceObject::Hide()
{
    // Clicks stop and the place counts as taken at once, so the road is free before the 0.3 s
    // animation has ended.
    SetCatchTouch(false);
    SetTaked(true);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(SHOW_TIME, this, helpers::EasingType_SineIn, 0.0f));
    queue->AddAction(
        new helpers::CScaleToAction(SHOW_TIME, this, TVZ::Vector(0.0f, 0.0f, 0.0f), helpers::EasingType_SineIn, 0.0f));
    AddChild(queue);
    // Hiding by script closes the quest as well, although no research was done.
    CompleteQuest();
}

void CSearchPlaceObject::OnWorkComplete()
{
    CGameServices::PlaySound("game_2_common_search_end");
    HideResource(this);
    CompleteQuest();
}

void CSearchPlaceObject::CompleteQuest()
{
    // Without a quest no mark was activated, so there is nothing to close. A second call does no
    // harm, because a complete mark ignores it.
    if (!m_Quest)
        return;
    if (CQuestMark* mark = GetQuestMark())
        mark->SetComplete();
}

void CSearchPlaceObject::RunBoundScript(TVZ::CLuaManager& lua, const std::string& text)
{
    // Scripts bound to the place get it as their "this", so they can call it directly.
    lua.RunWithThisAs(this, text);
}

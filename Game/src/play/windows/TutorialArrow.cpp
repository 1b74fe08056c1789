/*
 * Builds the arrow as one child picture and an endless queue that moves it, so no per-frame code
 * is needed here.
 */
#include "play/windows/TutorialArrow.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/MoveByAction.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

void CTutorialArrow::Init()
{
    // Not persistent: the arrows go with the layout that holds them (a reload loads it anew).
    RemoveAllChildren();
    auto* picture = Create<ui::CImageWidget>();
    picture->LoadFromFile(PICTURE_LAYOUT);
    AddChild(picture);
    m_Picture.Reset(picture);
    auto* queue = Create<helpers::CActionQueue>();
    // The two moves have to cancel out: 20 units one way and 20 back, 0.6 seconds each. Any
    // difference would add up over the repeats and make the picture drift.
    queue->AddAction(new helpers::CMoveByAction(BOB_TIME, picture, TVZ::Vector(0.0f, -BOB_HEIGHT, 0.0f),
                                                helpers::EasingType_SineOut, -1.0f));
    queue->AddAction(new helpers::CMoveByAction(BOB_TIME, picture, TVZ::Vector(0.0f, BOB_HEIGHT, 0.0f),
                                                helpers::EasingType_SineOut, -1.0f));
    queue->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    AddChild(queue);
}

#pragma once

// A player who plays a running level with the mouse alone: every few turns each pile and obstacle
// without an order is clicked, one click every ten turns; one refused (its needs are not there
// yet, or it lies behind an obstacle) is clicked again in a later round. A notice that pops up
// over the level (a sticker or collection piece found) is closed with its button first.
#include "WindowClicks.h"

#include "managers/ScenesManager.h"
#include "windows/GameWindow.h"

#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/orders/GameActionManager.h"
#include "play/SceneDuskhollow.h"

#include <vector>

// A player who closes a notice shown on top of the level (a sticker or collection piece found)
// with a click on its close button (100), once it has opened and been looked at.
class CNoticeCloser
{
public:
    // One turn; true while a notice is up.
    bool Turn()
    {
        TVZ::tarvel::ui::CBaseWidget* root = TVZ::tarvel::managers::CScenesManager::GetInstance().GetRoot();
        if (!root)
            return false;
        const auto& children = root->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) // the front one first
        {
            auto* notice = dynamic_cast<CGameWindow*>(*child);
            if (!notice || !notice->IsShown() || notice->GetLayer() < CGameWindow::NOTICE_LAYER)
                continue;
            if (++m_Wait % WAIT_TURNS == 0)
            {
                if (TVZ::tarvel::ui::CBaseWidget* close = notice->GetChildByTag(100, true))
                    Click(close->GetWorldTransform().position);
                ++m_Clicks;
            }
            return true;
        }
        m_Wait = 0;
        return false;
    }
    int GetClicks() const { return m_Clicks; }

private:
    static constexpr int WAIT_TURNS = 20;
    int m_Wait = 0;
    int m_Clicks = 0;
};

class CLevelClicks
{
public:
    // One turn of the level.
    void Turn(CSceneDuskhollow& scene)
    {
        ++m_Turns;
        if (m_Notices.Turn())
            return;
        if (m_Turns % ROUND_TURNS == 1)
        {
            CGameActionManager& orders = CGameActionManager::GetSceneQueue();
            for (CBasePathObject* object : scene.GetField().GetObjects())
            {
                if (!object->IsTaked() && !object->IsWorking() && object->GetCatchTouch() && !orders.HasAction(object))
                    m_Clicks.push_back(object->GetWorldTransform().position);
            }
        }
        if (m_Turns % CLICK_TURNS == 0 && !m_Clicks.empty())
        {
            Click(m_Clicks.back() + TVZ::Vector(0, -8, 0));
            m_Clicks.pop_back();
        }
    }

    // How many clicks went to notices.
    int GetNoticeClicks() const { return m_Notices.GetClicks(); }

private:
    static constexpr int ROUND_TURNS = 150;
    static constexpr int CLICK_TURNS = 10;

    int m_Turns = 0;
    CNoticeCloser m_Notices;
    std::vector<TVZ::Vector> m_Clicks;
};

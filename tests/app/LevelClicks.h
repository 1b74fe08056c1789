#pragma once

// A player who plays a running level with the mouse alone: every few turns each pile and obstacle
// without an order is clicked, one click every ten turns; one refused (its needs are not there
// yet, or it lies behind an obstacle) is clicked again in a later round.
#include "WindowClicks.h"

#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/orders/GameActionManager.h"
#include "play/SceneDuskhollow.h"

#include <vector>

class CLevelClicks
{
public:
    // One turn of the level.
    void Turn(CSceneDuskhollow& scene)
    {
        ++m_Turns;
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

private:
    static constexpr int ROUND_TURNS = 150;
    static constexpr int CLICK_TURNS = 10;

    int m_Turns = 0;
    std::vector<TVZ::Vector> m_Clicks;
};

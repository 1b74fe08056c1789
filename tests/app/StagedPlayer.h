#pragma once

// The base of the program tests' players that go through their stages in turn (the player's
// public `m_Stage`, an enumeration or a number): a stage may leave a sample of the screen to take
// once the next frame is drawn.
#include <functional>
#include <type_traits>

template <class TPlayer>
class CStagedPlayer
{
public:
    void AfterDraw()
    {
        if (m_Sample)
            m_Sample();
        m_Sample = nullptr;
    }

protected:
    // Does act (if any) and goes on to the next stage, whose wait starts again.
    void Next(const std::function<void()>& act)
    {
        if (act)
            act();
        auto& stage = static_cast<TPlayer*>(this)->m_Stage;
        stage = static_cast<std::remove_reference_t<decltype(stage)>>(stage + 1);
        m_Wait = 0;
    }

    int m_Wait = 0;
    std::function<void()> m_Sample;
};

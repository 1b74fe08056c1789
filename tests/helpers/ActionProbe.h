#pragma once

#include "helpers/ActionQueue.h"
#include "helpers/BaseAction.h"

#include <algorithm>
#include <string>
#include <vector>

// A log of what actions did, frame by frame ("3:A.step").
struct SActionLog
{
    int frame = 0;
    std::vector<std::string> lines;

    void Add(const std::string& name, const char* what)
    {
        lines.push_back(std::to_string(frame) + ":" + name + "." + what);
    }
    // Runs the queue for the given frames of dt and returns what happened in them.
    std::vector<std::string> Run(TVZ::tarvel::helpers::CActionQueue& queue, int frames, float dt)
    {
        lines.clear();
        for (int i = 0; i < frames; ++i)
        {
            ++frame;
            queue.Update(dt);
        }
        return lines;
    }
};

// A tween-like action that records its slots; it ends when its elapsed time reaches the duration.
class CProbeAction : public TVZ::tarvel::helpers::CBaseAction
{
public:
    CProbeAction(SActionLog& log, std::string name, float duration, float timeSlot)
        : m_Log(log), m_Name(std::move(name))
    {
        SetTiming(duration, timeSlot);
    }
    ~CProbeAction() override { ++Destroyed(); }

    void Start() override
    {
        CBaseAction::Start();
        m_Log.Add(m_Name, "start");
    }
    void Finish() override { m_Log.Add(m_Name, "finish"); }
    void Reset() override
    {
        CBaseAction::Reset();
        m_Log.Add(m_Name, "reset");
    }
    bool IsEnded() override { return m_Elapsed >= m_Duration; }
    void Update(float dt) override
    {
        m_Elapsed = std::min(m_Elapsed + dt, m_Duration);
        m_Log.Add(m_Name, "step");
    }

    static int& Destroyed()
    {
        static int count = 0;
        return count;
    }

private:
    SActionLog& m_Log;
    std::string m_Name;
};

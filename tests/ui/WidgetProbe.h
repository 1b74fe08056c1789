#pragma once

#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <functional>
#include <string>
#include <vector>

// A widget that writes what happens to it into a shared log.
class CProbeWidget : public TVZ::tarvel::ui::CBaseWidget
{
public:
    using ReturnCodes = TVZ::tarvel::ui::ReturnCodes;

    explicit CProbeWidget(std::vector<std::string>* log = nullptr, const std::string& name = "") : m_Log(log)
    {
        SetName(name);
    }
    ~CProbeWidget() override { Write("delete " + GetName()); }

    ReturnCodes Update(float dt) override
    {
        Write("update " + GetName());
        ReturnCodes walk = CBaseWidget::Update(dt);
        return m_OnUpdate ? m_OnUpdate(this) : walk;
    }

    ReturnCodes Draw() override
    {
        Write("draw " + GetName());
        return TVZ::tarvel::ui::RC_CONTINUE;
    }

    void Write(const std::string& line)
    {
        if (m_Log)
            m_Log->push_back(line);
    }

    std::function<ReturnCodes(CProbeWidget*)> m_OnUpdate;
    std::vector<std::string>* m_Log;
};

// Creates registered probes and destroys whatever the test left, so every test starts clean.
class CWidgetScope
{
public:
    ~CWidgetScope()
    {
        for (TVZ::tarvel::ui::CBaseWidget* root : m_Roots)
        {
            root->SetPersistent(false);
            root->Destroy();
        }
        TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    }

    CProbeWidget* Probe(const std::string& name, std::vector<std::string>* log = nullptr)
    {
        return TVZ::tarvel::Create<CProbeWidget>(log, name);
    }

    // A widget destroyed (with its subtree) when the scope ends.
    template <class T>
    T* Root(T* widget)
    {
        m_Roots.push_back(widget);
        return widget;
    }

private:
    std::vector<TVZ::tarvel::ui::CBaseWidget*> m_Roots;
};

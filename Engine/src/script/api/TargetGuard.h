#pragma once

#include "helpers/BaseAction.h"
#include "ui/BaseWidget.h"

#include <memory>
#include <utility>

namespace TVZ::script::api
{
// An action made by a script that stops touching its target widget once the widget is deleted:
// from then on it ends at once and changes nothing (a script may delete a widget while a queue
// still animates it).
template <class A>
class CTargetGuard : public A
{
public:
    template <class... Args>
    explicit CTargetGuard(tarvel::ui::CBaseWidget* target, Args&&... args)
        : A(std::forward<Args>(args)...)
        , m_HasTarget(target != nullptr)
    {
        if (target)
            m_Life = target->GetLifeToken();
    }

    void Start() override
    {
        if (TargetLives())
            A::Start();
        else
            tarvel::helpers::CBaseAction::Start();
    }
    void Finish() override
    {
        if (TargetLives())
            A::Finish();
    }
    bool IsEnded() override { return !TargetLives() || A::IsEnded(); }
    void Update(float dt) override
    {
        if (TargetLives())
            A::Update(dt);
    }

private:
    bool TargetLives() const { return !m_HasTarget || !m_Life.expired(); }

    std::weak_ptr<const void> m_Life;
    bool m_HasTarget;
};
} // namespace TVZ::script::api

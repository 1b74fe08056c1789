/*
 * Maps each raw action pointer to a weak reference, so a repeated call joins the existing owners
 * and the last release drops the entry.
 */
#include "ui/AdoptedAction.h"

#include "helpers/BaseAction.h"

#include <map>

namespace TVZ::tarvel::ui
{
namespace
{
std::map<helpers::CBaseAction*, std::weak_ptr<helpers::CBaseAction>>& Adopted()
{
    // Allocated once and not deleted, so an action released during static destruction can still
    // erase its entry.
    static auto* adopted = new std::map<helpers::CBaseAction*, std::weak_ptr<helpers::CBaseAction>>();
    return *adopted;
}
} // namespace

std::shared_ptr<helpers::CBaseAction> AdoptAction(helpers::CBaseAction* action)
{
    if (action == nullptr)
        return nullptr;
    auto& adopted = Adopted();
    auto it = adopted.find(action);
    if (it != adopted.end())
    {
        if (std::shared_ptr<helpers::CBaseAction> held = it->second.lock())
            return held;
    }
    std::shared_ptr<helpers::CBaseAction> held(action, [](helpers::CBaseAction* owned) {
        Adopted().erase(owned);
        delete owned;
    });
    adopted[action] = held;
    return held;
}
} // namespace TVZ::tarvel::ui

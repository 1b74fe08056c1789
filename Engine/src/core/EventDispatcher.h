#pragma once

#include "core/Vector.h"

#include <functional>
#include <map>
#include <vector>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// A notification record: who sent it, where, and a few values that start as zero.
struct SDispatcherEvent
{
    SDispatcherEvent() = default;
    explicit SDispatcherEvent(int eventId) : id(eventId) {}

    int id = 0;
    TVZ::tarvel::ui::CBaseWidget* sender = nullptr;
    TVZ::Vector position;
    float value = 0.0f; // the wheel's zoom factor for the input state's event 0
    int param = 0;
};

// Keyed listener lists by event id; every widget carries one, and so does the input state.
class CEventDispatcher
{
public:
    using Listener = std::function<void(const SDispatcherEvent&)>;

    // Adds a listener for an event id; lower keys are called first, equal keys in the order added.
    void AddEventListener(int id, Listener listener, int key = 0);

    // Drops every listener of an event id.
    void RemoveEventListeners(int id);

    // Drops every listener.
    void RemoveAllEventListeners();

    bool HasEventListeners(int id) const;

    // Calls the listeners of the record's id; listeners added or removed meanwhile take effect next time.
    void DispatchEvent(const SDispatcherEvent& event);

private:
    std::map<int, std::map<int, std::vector<Listener>>> m_Listeners;
};

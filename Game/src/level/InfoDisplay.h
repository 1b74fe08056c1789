#pragma once

#include "core/Vector.h"

#include <functional>
#include <string>

// What a line of the information panel says.
enum EInfoLineKind
{
    E_INFO_LINE_NEED = 0,
    E_INFO_LINE_STOCK = 1,
    E_INFO_LINE_GIVES = 2,
    E_INFO_LINE_BROKEN = 3,
    E_INFO_LINE_REPAIR = 4,
    E_INFO_LINE_WILL_GIVE = 5,
    E_INFO_LINE_UPGRADE = 6,
    E_INFO_LINE_CUSTOM = 7
};

// The floating information panel as path objects, persons and orders fill and show it: a
// caption and lines with items, or a one-line message. The level play's panel implements it.
class IInfoDisplay
{
public:
    virtual ~IInfoDisplay() = default;

    // Replaces the callable that fills the lines right before the panel appears.
    virtual void SetFillCallback(std::function<void()> callback) = 0;
    // Shows the panel for a design point, at once or after the panel's delay.
    virtual void Show(const TVZ::Vector& position, bool immediate) = 0;
    // Fades the panel out and cancels a pending show.
    virtual void Hide() = 0;
    // A one-line message at the pointer, at once.
    virtual void ShowMessage(const std::string& key) = 0;

    // Every line hidden and without items.
    virtual void ClearLines() = 0;
    // The text of a key as the caption.
    virtual void SetCaption(const std::string& key) = 0;
    // Shows line n with a kind (EInfoLineKind); the custom kind shows the given key.
    virtual void SetLine(int line, int kind, const std::string& key) = 0;
    // Adds one item with its count to line n, in the not-enough colour when forced or when the
    // player has less.
    virtual void SetLineItems(int line, const std::string& item, int count, bool forceMissing = false) = 0;
    // Lays the panel out after its lines changed.
    virtual void Relayout() = 0;
};

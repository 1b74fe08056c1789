#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}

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

// The floating panel that describes the object under the pointer: a caption and up to five
// lines, each with a kind, a text key and up to five items with their counts. The object stores
// a callback that fills the lines; the panel runs it each time it appears.
class CInfoPanel : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr int LINES = 5;
    static constexpr int ITEMS_PER_LINE = 5;
    // The wait before a panel that is not shown at once appears.
    static constexpr float SHOW_DELAY = 0.5f;

    struct SLine
    {
        bool visible = false;
        int kind = -1;
        // The text key shown on the line.
        std::string key;
        // (resource or item id, count)
        std::vector<std::pair<std::string, int>> items;
    };

    CInfoPanel() = default;

    // Transparent, bottom-centred, no fill callback.
    void Init() override;

    // Replaces the callable that fills the lines before the panel appears.
    void SetFillCallback(std::function<void()> callback) { m_FillCallback = std::move(callback); }
    bool HasFillCallback() const { return static_cast<bool>(m_FillCallback); }
    // Shows the panel at a design point; unless immediate it waits SHOW_DELAY first. The fill
    // callback runs (and is cleared) right before the panel fades in.
    void Show(const TVZ::Vector& position, bool immediate);
    // Fades the panel out and cancels a pending show.
    void Hide();

    // Every line hidden and without items.
    void ClearLines();
    // The caption's text key.
    void SetCaption(const std::string& key) { m_Caption = key; }
    // Shows line n with a kind; kinds 0 to 6 carry their own text key, kind 7 the given one.
    void SetLine(int line, int kind, const std::string& key);
    // Adds one item with its count to line n (at most five per line).
    void SetLineItems(int line, const std::string& item, int count, bool forceMissing = false);
    // Hides the lines without items (except custom text lines).
    void Relayout();

    const std::string& GetCaption() const { return m_Caption; }
    const std::array<SLine, LINES>& GetLines() const { return m_Lines; }
    const TVZ::Vector& GetTargetPosition() const { return m_Target; }
    // A show is waiting or fading in.
    bool IsShowPending() const { return m_ShowQueue.Get() != nullptr; }
    // The text key of a line kind ("" for the custom kind and unknown kinds).
    static const char* GetLineKey(int kind);

private:
    void FillAndPlace();

    std::array<SLine, LINES> m_Lines;
    std::string m_Caption;
    std::function<void()> m_FillCallback;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_ShowQueue;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_HideQueue;
    TVZ::Vector m_Target;
};

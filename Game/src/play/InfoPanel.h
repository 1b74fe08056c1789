#pragma once

#include "core/Color.h"
#include "core/Vector.h"
#include "level/InfoDisplay.h"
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
namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The floating panel that describes the object under the pointer and shows one-line messages:
// a caption and up to five lines, each with a kind, a text and up to five items (an icon and
// "x<count>", coloured by whether the player has enough). Whoever shows it stores a callback
// that fills the lines; the panel runs it right before it fades in. Its layout is
// "xml/screens/game/panel_info.xml", which also holds its colours and item spacing.
class CInfoPanel : public TVZ::tarvel::ui::CBaseWidget, public IInfoDisplay
{
public:
    static constexpr int LINES = 5;
    static constexpr int ITEMS_PER_LINE = 5;
    // The wait before a panel that is not shown at once appears.
    static constexpr float SHOW_DELAY = 0.5f;
    static constexpr const char* LAYOUT = "xml/screens/game/panel_info.xml";
    // Tags of the layout's parts (direct children); a line's icons are its children 0 to 4, an
    // icon's count its child 0.
    enum ETag
    {
        TAG_BACKGROUND = 200,
        TAG_CAPTION = 400,
        TAG_FIRST_LINE = 401,
        TAG_MESSAGE = 500
    };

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

    // Loads the layout and its values, finds the parts; transparent, bottom-centred at 0, no
    // fill callback.
    void Init() override;

    // Replaces the callable that fills the lines before the panel appears.
    void SetFillCallback(std::function<void()> callback) override { m_FillCallback = std::move(callback); }
    bool HasFillCallback() const { return static_cast<bool>(m_FillCallback); }
    // Shows the panel for a design point; unless immediate it waits SHOW_DELAY first (and an
    // immediate show cuts a running show or hide short). The fill callback runs (and is cleared)
    // right before the panel fades in, above the point (below it near the top of the screen),
    // kept inside the screen.
    void Show(const TVZ::Vector& position, bool immediate) override;
    // Fades the panel out and cancels a pending show.
    void Hide() override;
    // A one-line message at the pointer, at once.
    void ShowMessage(const std::string& key) override;

    // Every line hidden and without items.
    void ClearLines() override;
    // The text of a key in both captions.
    void SetCaption(const std::string& key) override;
    // Shows line n with a kind: kinds 0 to 6 carry their own text key and colour, kind 7 the
    // given key in the message colour.
    void SetLine(int line, int kind, const std::string& key) override;
    // Adds one item with its count to line n (at most five per line): its icon and "x<count>",
    // in the not-enough colour when forced or when the player has less.
    void SetLineItems(int line, const std::string& item, int count, bool forceMissing = false) override;
    // Hides the lines without items (except custom text lines), places the items, shows the
    // caption that fits and sizes the background and the panel.
    void Relayout() override;

    const std::string& GetCaption() const { return m_Caption; }
    const std::array<SLine, LINES>& GetLines() const { return m_Lines; }
    const TVZ::Vector& GetTargetPosition() const { return m_Target; }
    // A show is waiting or fading in.
    bool IsShowPending() const { return m_ShowQueue.Get() != nullptr; }
    // The text key of a line kind ("" for the custom kind and unknown kinds).
    static const char* GetLineKey(int kind);

    // The parts of the layout (null when the layout lacks them).
    TVZ::tarvel::ui::CImageWidget* GetBackground() const { return m_Background.Get(); }
    TVZ::tarvel::ui::CTextWidget* GetCaptionText() const { return m_CaptionText.Get(); }
    TVZ::tarvel::ui::CTextWidget* GetMessageText() const { return m_MessageText.Get(); }
    TVZ::tarvel::ui::CTextWidget* GetLineText(int line) const;
    TVZ::tarvel::ui::CImageWidget* GetIcon(int line, int item) const;
    TVZ::tarvel::ui::CTextWidget* GetCount(int line, int item) const;
    const TVZ::Color& GetEnoughColor() const { return m_Enough; }
    const TVZ::Color& GetNotEnoughColor() const { return m_NotEnough; }
    const TVZ::Color& GetMessageColor() const { return m_Message; }

private:
    struct SLineParts
    {
        CWidgetRef<TVZ::tarvel::ui::CTextWidget> text;
        std::array<CWidgetRef<TVZ::tarvel::ui::CImageWidget>, ITEMS_PER_LINE> icons;
        std::array<CWidgetRef<TVZ::tarvel::ui::CTextWidget>, ITEMS_PER_LINE> counts;
    };

    void LoadLayout();
    void FillAndPlace();
    // The icon of an item and whether the player holds the count.
    bool ChooseIcon(const std::string& item, int count, std::string& icon) const;

    std::array<SLine, LINES> m_Lines;
    std::array<SLineParts, LINES> m_Parts;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Background;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_CaptionText;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_MessageText;
    TVZ::Color m_Message = TVZ::Color::FromPacked(0xFFF2E6C9);
    TVZ::Color m_Enough = TVZ::Color::FromPacked(0xFF8FD16A);
    TVZ::Color m_NotEnough = TVZ::Color::FromPacked(0xFFE8675E);
    float m_ItemSpacing = 4.0f;
    std::string m_Caption;
    std::function<void()> m_FillCallback;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_ShowQueue;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_HideQueue;
    TVZ::Vector m_Target;
};

#pragma once

#include "core/Color.h"
#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <deque>
#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// What a task asks for.
enum ETaskKind
{
    E_TASK_KIND_FOOD = 1,
    E_TASK_KIND_WOOD = 2,
    E_TASK_KIND_GOLD = 3,
    E_TASK_KIND_STONE = 4,
    E_TASK_KIND_IRON = 5,
    E_TASK_KIND_ITEM = 6
};

// The goals line of the upper HUD: the level's tasks, one text line each with a separator in front,
// advanced as resources and items arrive. A done task fades out and the lines behind it close the
// gap; when the last one is done the level is complete. One per level.
class CGameTasks : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* SEPARATOR_PICTURE = "images/hud/task/separator.png";
    static constexpr int TAG_PANEL = 303;

    struct STask
    {
        int kind = 0;
        // The item or event of an item task (also its text key); empty for a resource task.
        std::string id;
        int required = 0;
        int current = 0;
        CWidgetRef<TVZ::tarvel::ui::CTextWidget> line;
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> separator;
    };

    CGameTasks() = default;

    // Reads the line layout from the scene layout, finds the tasks panel and sizes it.
    void Init() override;
    // Type 1: the panel reaches from its place to the right edge of the screen.
    void OnRenderChange(int changeType) override;
    // The base update; a negative result reads as 0.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // A resource task of a kind (1 to 5) for an amount; it starts from the counter's present value.
    void Add(int kind, int required);
    // An item task: its id names the item (or event) and the line's text.
    void AddCustom(const std::string& id, int required);
    // Advances the first task of a kind (amount may be negative).
    void Complete(int kind, int amount) { CompleteKind(kind, amount); }
    void CompleteKind(int kind, int amount);
    // Advances the first task whose id is the given one.
    void CompleteCustom(const std::string& id, int amount);

    const std::deque<STask>& GetTasks() const { return m_Tasks; }
    // Destroys the lines and separators of the open tasks (the level is built again).
    void RemoveLines();
    // The text key of a task's line.
    static std::string GetTextKey(const STask& task);
    // The resource counter index that a task kind follows; -1 for an item task.
    static int GetResourceIndex(int kind);

    float GetPanelWidth() const { return m_PanelWidth; }
    const TVZ::Vector& GetFirstLinePosition() const { return m_FirstLine; }
    float GetLineGap() const { return m_LineGap; }

private:
    void ReadLayoutKeys();
    // The first task that matches gets the amount (it goes once it is done).
    void AdvanceFirst(const std::function<bool(const STask&)>& matches, int amount);
    // Makes the line at the first redraw, writes its text and places the separator.
    void RedrawTask(size_t position);
    void RemoveTask(size_t position);
    // A done task goes; true when it went.
    bool RemoveIfDone(size_t position);
    // Where the line after a task starts.
    TVZ::Vector NextLinePosition(const STask& before) const;
    // The line's width with its gaps: what the lines after it move left by.
    float LineSpan(const STask& task) const;

    std::deque<STask> m_Tasks;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Panel;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Child1000;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Bar;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Child1002;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Lines;
    float m_PanelWidth = 0.0f;
    TVZ::Vector m_FirstLine{28.0f, 4.0f, 0.0f};
    float m_LineGap = 12.0f;
    TVZ::Vector m_SeparatorOffset;
    std::string m_Font;
    float m_LetterSpacing = 0.0f;
    float m_FontScale = 1.0f;
    float m_RightOffset = 0.0f;
    TVZ::Color m_FontColor{255, 255, 255, 255};
};

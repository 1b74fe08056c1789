#pragma once

#include "core/Console.h"
#include "ui/WindowWidget.h"

#include <functional>
#include <string>

// The base of the game's windows: a window built from its layout file, kept for the run
// (persistent), whose buttons act on a normal click and whose parts are found by tag.
class CGameWindow : public TVZ::tarvel::ui::CWindowWidget
{
public:
    const std::string& GetLayoutPath() const { return m_LayoutPath; }

    // Puts a kept widget under a parent: taken off its former parent first, left where it is when
    // the parent has it already (a widget is never listed twice).
    static void MoveUnder(TVZ::tarvel::ui::CBaseWidget* widget, TVZ::tarvel::ui::CBaseWidget* parent);

    // The layer of notices: above everything else under the scenes' root.
    static constexpr int NOTICE_LAYER = 1215752191;
    // Shows the window as a notice: on the scenes' root (moved there from any other parent), in
    // front, on the notice layer. Without a root it is not shown.
    void ShowOnTop();

protected:
    // Empties the window, runs the window's own initialisation, marks it persistent and loads the
    // layout; the name tells the window in error lines ("Pause window, ... can't find").
    void InitFromLayout(const std::string& path, const std::string& name);
    // A part of the layout by tag (searched in the whole tree), of a widget type; null when absent,
    // with an error line when the part is required.
    template <class T>
    T* FindPart(int tag, const char* what, bool required = true)
    {
        T* part = dynamic_cast<T*>(GetChildByTag(tag, true));
        if (!part && required)
            TVZ::PrintError("%s, %s (tag %d) can't find", m_Name.c_str(), what, tag);
        return part;
    }
    // The button of a tag runs the action on a normal click, while the window lives. False when the
    // layout has no such button (an error line when it is required).
    bool BindButton(int tag, std::function<void()> action, const char* what, bool required = true);
    // Takes the window off its parent (it stays alive for the next show).
    void LeaveParent();

private:
    std::string m_LayoutPath;
    std::string m_Name;
};

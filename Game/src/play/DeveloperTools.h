#pragma once

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The developer's tools that the game scene's keys start: the script console (a snippet edited
// in the outside editor and run with the scene as "this") and the level editor opened on the
// level played.
class CDeveloperTools
{
public:
    // The scenes manager's scene of the level editor.
    static constexpr const char* EDITOR_SCENE = "editor";
    // The snippet file the script console edits.
    static constexpr const char* CONSOLE_SNIPPET = "debug_script.lua";

    // A new, empty snippet edited in the outside editor; once that ends, what was written runs
    // with the widget as "this". An error line, and nothing runs, without an outside editor.
    static void RunScriptConsole(TVZ::tarvel::ui::CBaseWidget& self);
    // The level editor's scene takes the game scene's place, on the level; an error line, and
    // the level goes on, without an editor.
    static void OpenEditor(int level, bool gv);
};

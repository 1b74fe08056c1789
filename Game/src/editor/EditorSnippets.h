#pragma once

#include <functional>
#include <string>
#include <vector>

class CSceneEditor;

// The level editor's script editing (F5): the scripts of the selected point (point mode), of the
// selected object, or of the level (object mode without a selection) are written to snippet
// files, opened together in the outside text editor, and read back once it has ended. A file
// that cannot be read back leaves its script as it was; an editor that cannot be started or
// fails changes no script.
class CEditorSnippets
{
public:
    // One script: its file's name and the way to its text.
    struct SSnippet
    {
        std::string name;
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };

    static void Edit(CSceneEditor& editor);
    // Writes the snippets (in list order), lets the outside editor open them (in the order of
    // the names), and reads them back (in list order). False when nothing was taken back.
    static bool EditSnippets(const std::vector<SSnippet>& snippets, const std::vector<std::string>& openOrder);
};

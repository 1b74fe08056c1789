#pragma once

#include "level/SnippetEditor.h"

#include <string>
#include <vector>

// The outside text editor in which a developer edits script snippets (the game scene's script
// console, the level editor's snippets): the command of the configuration string "text_editor",
// else $VISUAL, else $EDITOR, split into words, started with the snippet's absolute path as its
// last argument and waited for. The snippets live in one folder beside the data folder.
class COutsideEditor : public ISnippetEditor
{
public:
    // The one instance that the script console reaches (through the services accessor).
    static COutsideEditor& GetInstance();

    // The absolute folder of the snippets: "../Tools/notepad/tmp/" from the data folder.
    static std::string GetSnippetFolder();
    // The editor's words; empty when none is configured.
    static std::vector<std::string> GetCommand();
    // Edits a file and returns once the editor has ended; false (with an error line) when no
    // editor is configured or it could not be started.
    static bool Edit(const std::string& absolutePath);
    // Edits several files at once (the editor's words, then the paths in this order) and returns
    // once the editor has ended; false (with an error line) when no editor is configured, it
    // could not be started or it ended with a failure.
    static bool EditFiles(const std::vector<std::string>& absolutePaths);
    // Writes an empty snippet, lets the developer edit it, and reads it back; false when there is
    // nothing to run (no editor, or the file could not be written or read).
    static bool EditNewSnippet(const std::string& name, std::string& text);
    // EditNewSnippet, for the script console.
    bool EditSnippet(const std::string& name, std::string& text) override { return EditNewSnippet(name, text); }
};

#pragma once

#include <string>

// The developer's outside text editor, as the game scene's script console uses it. The editor
// area implements it; it is reached through CGameServices::GetSnippetEditor.
class ISnippetEditor
{
public:
    virtual ~ISnippetEditor() = default;

    // Writes an empty snippet of the name, lets the developer edit it and reads it back; false
    // when there is nothing to run.
    virtual bool EditSnippet(const std::string& name, std::string& text) = 0;
};

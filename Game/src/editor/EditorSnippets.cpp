/*
 * Lets a developer edit the scripts of the current selection as files in an outside text editor.
 * Edit picks the scripts by the editor's mode and selection and wraps each in a snippet, a file
 * name with a getter and a setter. EditSnippets then writes all files, waits for the outside
 * editor and passes the new texts to the setters, so it needs to know nothing about points,
 * objects or levels.
 */
#include "editor/EditorSnippets.h"

#include "core/Console.h"
#include "editor/OutsideEditor.h"
#include "editor/SceneEditor.h"
#include "objects/BasePathObject.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
using SSnippet = CEditorSnippets::SSnippet;

// The closures refer to the point itself, so the list may be used only while the point exists.
// Edit uses it up in one blocking call.
std::vector<SSnippet> PointSnippets(SEditorPoint& point)
{
    return {
        {"step", [&point] { return point.stepS; }, [&point](const std::string& text) { point.stepS = text; }},
        {"init", [&point] { return point.initS; }, [&point](const std::string& text) { point.initS = text; }},
    };
}

std::vector<SSnippet> ObjectSnippets(CBasePathObject& object)
{
    return {
        {"init", [&object] { return object.GetInitScript(); }, [&object](const std::string& text) { object.SetInitScript(text); }},
        {"click", [&object] { return object.GetClickScript(); }, [&object](const std::string& text) { object.SetClickScript(text); }},
        {"before_take", [&object] { return object.GetBeforeTakeScript(); },
         [&object](const std::string& text) { object.SetBeforeTakeScript(text); }},
        {"hit", [&object] { return object.GetHitScript(); }, [&object](const std::string& text) { object.SetHitScript(text); }},
        {"after_take", [&object] { return object.GetAfterTakeScript(); },
         [&object](const std::string& text) { object.SetAfterTakeScript(text); }},
        {"store", [&object] { return object.GetStoreScript(); }, [&object](const std::string& text) { object.SetStoreScript(text); }},
    };
}

std::string PathOf(const std::string& folder, const std::string& name)
{
    return folder + name + ".lua";
}
} // namespace

void CEditorSnippets::Edit(CSceneEditor& editor)
{
    if (editor.m_Mode == CSceneEditor::MODE_POINTS)
    {
        // Without a selected point nothing opens: point mode never falls through to the scripts of
        // the level.
        if (SEditorPoint* point = editor.m_SelectedPoint)
            EditSnippets(PointSnippets(*point), {"step", "init"});
        return;
    }
    if (editor.m_Mode != CSceneEditor::MODE_OBJECTS)
        return;
    if (editor.m_SelectedObject)
    {
        if (CBasePathObject* object = editor.m_SelectedObject->object.Get())
            EditSnippets(ObjectSnippets(*object), {"store", "after_take", "hit", "before_take", "click", "init"});
        return;
    }
    EditSnippets(
        {
            {"before_init", [&editor] { return editor.m_BeforeInit; }, [&editor](const std::string& text) { editor.m_BeforeInit = text; }},
            {"after_init", [&editor] { return editor.m_AfterInit; }, [&editor](const std::string& text) { editor.m_AfterInit = text; }},
            {"finish", [&editor] { return editor.m_Finish; }, [&editor](const std::string& text) { editor.m_Finish = text; }},
        },
        {"finish", "before_init", "after_init"});
}

bool CEditorSnippets::EditSnippets(const std::vector<SSnippet>& snippets, const std::vector<std::string>& openOrder)
{
    const std::string folder = COutsideEditor::GetSnippetFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    // Every file is written before the outside editor starts, and one failure ends the call with
    // all scripts unchanged. Each stream closes at the end of its turn, so the text is in the file
    // by then. Binary mode keeps line ends as they are.
    for (const SSnippet& snippet : snippets)
    {
        const std::string path = PathOf(folder, snippet.name);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string text = snippet.get();
        if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())))
        {
            TVZ::PrintError("Cannot write the snippet %s: no script is edited", path.c_str());
            return false;
        }
    }
    std::vector<std::string> paths;
    // The names go through the same PathOf as the snippets, so "step" opens the step.lua written
    // above. A name without a snippet would open a file that is never read back.
    for (const std::string& name : openOrder)
        paths.push_back(PathOf(folder, name));
    if (!COutsideEditor::EditFiles(paths))
    {
        TVZ::PrintError("The scripts were not taken back from the text editor: they stay as they were");
        return false;
    }
    for (const SSnippet& snippet : snippets)
    {
        const std::string path = PathOf(folder, snippet.name);
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            TVZ::PrintError("Cannot read the snippet %s back: its script stays as it was", path.c_str());
            continue;
        }
        // The whole file replaces the script, so a file that was emptied clears it.
        snippet.set(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    return true;
}

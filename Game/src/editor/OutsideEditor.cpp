/*
 * Finds the configured text editor, starts it on snippet files and waits for it to end. Edit and
 * EditFiles build the command from GetCommand and append the paths, while EditNewSnippet wraps
 * Edit with writing an empty file and reading the result.
 */
#include "editor/OutsideEditor.h"

#include "core/Console.h"
#include "level/GameServices.h"
#include "platform/Shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

std::string COutsideEditor::GetSnippetFolder()
{
    // A data folder "/game/Data" gives "/game/Tools/notepad/tmp/". The closing slash matters,
    // because callers append the file name directly.
    const fs::path folder = (fs::path(CGameServices::GetDataFolder()) / ".." / "Tools" / "notepad" / "tmp").lexically_normal();
    return fs::absolute(folder).string() + "/";
}

std::vector<std::string> COutsideEditor::GetCommand()
{
    std::string command = CGameServices::GetConfigString("text_editor", "");
    for (const char* variable : {"VISUAL", "EDITOR"})
    {
        if (!command.empty())
            break;
        // A variable that is set but empty leaves the command empty, so the next one is tried.
        if (const char* value = std::getenv(variable))
            command = value;
    }
    // Splits at white space only, without regard to quotes: "edit -w" gives two words, and a
    // program path with a space in it is cut apart.
    std::istringstream words(command);
    return std::vector<std::string>(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
}

bool COutsideEditor::Edit(const std::string& absolutePath)
{
    std::vector<std::string> command = GetCommand();
    if (command.empty())
    {
        TVZ::PrintError("No text editor: set \"text_editor\" in the configuration (or VISUAL or EDITOR)");
        return false;
    }
    command.push_back(absolutePath);
    // An editor that ran but ended with a failure status still counts here, unlike in EditFiles.
    return TVZ::RunAndWait(command) >= 0;
}

bool COutsideEditor::EditFiles(const std::vector<std::string>& absolutePaths)
{
    std::vector<std::string> command = GetCommand();
    if (command.empty())
    {
        TVZ::PrintError("No text editor: set \"text_editor\" in the configuration (or VISUAL or EDITOR)");
        return false;
    }
    const std::string program = command.front();
    command.insert(command.end(), absolutePaths.begin(), absolutePaths.end());
    const int status = TVZ::RunAndWait(command);
    if (status > 0)
        TVZ::PrintError("The text editor %s ended with the status %d", program.c_str(), status);
    return status == 0;
}

COutsideEditor& COutsideEditor::GetInstance()
{
    static COutsideEditor editor;
    return editor;
}

bool COutsideEditor::EditNewSnippet(const std::string& name, std::string& text)
{
    const std::string folder = GetSnippetFolder();
    const std::string path = folder + name;
    std::error_code error;
    fs::create_directories(folder, error);
    // The temporary stream empties the file and closes before the editor opens it.
    if (!std::ofstream(path, std::ios::binary | std::ios::trunc))
    {
        TVZ::PrintError("Cannot write the snippet %s", path.c_str());
        return false;
    }
    if (!Edit(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        TVZ::PrintError("Cannot read the snippet %s back", path.c_str());
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

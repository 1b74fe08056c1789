/*
 * Starts the script console and the level editor from the running game, each only after checking
 * that its editor is there, so a refusal leaves the scene untouched.
 */
#include "play/DeveloperTools.h"

#include "core/Console.h"
#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/SnippetEditor.h"
#include "managers/ScenesManager.h"
#include "script/LuaManager.h"

#include <string>

void CDeveloperTools::RunScriptConsole(TVZ::tarvel::ui::CBaseWidget& self)
{
    ISnippetEditor* editor = CGameServices::GetSnippetEditor();
    if (!editor)
    {
        TVZ::PrintError("The script console has no outside editor: nothing runs");
        return;
    }
    std::string text;
    if (!editor->EditSnippet(CONSOLE_SNIPPET, text))
        return;
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // Without a started Lua state the text is dropped with no message.
    if (lua.IsStarted())
        lua.RunWithThis(&self, text);
}

void CDeveloperTools::OpenEditor(int level, bool gv)
{
    TVZ::tarvel::managers::CScenesManager& scenes = CGameServices::GetScenes();
    if (!scenes.IsSceneRegistered(EDITOR_SCENE))
    {
        TVZ::PrintError("There is no level editor (no scene \"%s\"): the level goes on", EDITOR_SCENE);
        return;
    }
    // Cleared before the switch, so code running during it does not find the outgoing scene here.
    g_GameScene = nullptr;
    scenes.SetScene(scenes.CreateScene(EDITOR_SCENE));
    // Read only once the new scene is set.
    if (g_SceneEditor)
        g_SceneEditor->LoadLevel(level, gv);
}

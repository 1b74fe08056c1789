/*
 * Turns the process start into one running game: it claims the instance name, builds and
 * configures the application, runs its loop, saves the players and ends the process. GameMain
 * nests RunGame around SetUpGame, so set-up is complete before the loop starts. Set-up has an
 * order of its own: the configuration is queried after Init, and the player count must be known
 * before the players manager starts.
 */
#include "EntryPoint.h"

#include "Handlers.h"
#include "core/Console.h"
#include "core/GameApplication.h"
#include "platform/SingleInstance.h"
#include "profiles/RegisterProfiles.h"

#include <cstdlib>

namespace
{
const char* const INSTANCE_NAME = "TVZ_ZARVOKH_PRESENT_GAME";
constexpr int NORMAL_RUN_EXIT_CODE = 1;
} // namespace

int EntryPoint()
{
    // g_MainMutex exists from the program's static initialisation on, before any thread.
    static TVZ::CSingleInstance instance(INSTANCE_NAME);
    if (!instance.Acquire())
    {
        instance.RequestRaise(); // the first copy may still be starting; then nobody answers
        return 0;
    }
    // std::exit destroys static objects but no locals; the guard is static, so it lives until the
    // process ends.
    std::exit(GameMain());
}

int GameMain()
{
    return RunGame(SetUpGame());
}

int RunGame(TVZ::CGameApplication& app)
{
    app.Run();
    app.m_PlayersManager.SaveAll();
    return NORMAL_RUN_EXIT_CODE;
}

TVZ::CGameApplication& SetUpGame()
{
    // Published before Init and before the handlers are wired, because they reach the application
    // through this global.
    g_Application = new TVZ::CGameApplication();
    TVZ::CGameApplication& app = *g_Application;

    app.m_FontsFile = "xml/fonts.xml";
    app.m_StringsFile = "xml/strings.xml";
    app.m_ConfigFile = "xml/config.xml";
    app.m_AtlasesFolder = "atlases";
    app.m_EditionFile = "edition.xml";
    app.m_EditionsFolder = "xml/editions";
    app.m_FullscreenSize = TVZ::Vector(1366.0f, 768.0f);
    app.m_DesignSize = TVZ::Vector(1024.0f, 768.0f);
    app.m_WindowSize = TVZ::Vector(1366.0f, 768.0f);

    app.Init();

    app.m_StartHandler = HandleStart;
    app.m_StopHandler = HandleStop;
    app.m_MouseMoveHandler = HandleMouseMove;
    app.m_MouseUpHandler = HandleMouseUp;
    app.m_MouseDownHandler = HandleMouseDown;
    app.SetMouseWheelHandler(HandleMouseWheel);
    app.SetKeyUpHandler(HandleKeyUp);
    app.SetKeyDownHandler(HandleKeyDown);
    app.SetRenderChangeHandler(HandleRenderChange);
    app.SetFocusChangeHandler(HandleFocusChange);
    app.SetUpdateHandler(HandleUpdate);
    app.SetDrawHandler(HandleDraw);
    app.SetPostDrawHandler(HandlePostDraw);

    // These defaults stand when the configuration lacks the key: 8 players and no log.
    int playersCount = 8;
    bool useLog = false;
    app.m_Config.GetInt("players_count", playersCount);
    app.m_Config.GetBool("use_log", useLog);
    if (useLog && !app.m_Log.Open(*app.m_FileSystem, "log.txt"))
        TVZ::PrintError("Cannot open the log file log.txt");

    RegisterProfiles(app.m_PlayersManager);
    app.m_PlayersManager.Init(playersCount);
    return app;
}

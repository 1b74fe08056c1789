#pragma once

// The process entry: a second copy raises the first one's window and returns 0; otherwise
// the game runs and the process ends with exit code 1.
int EntryPoint();

namespace TVZ
{
class CGameApplication;
}

// Builds the application and runs it (RunGame); gives the process's exit code.
int GameMain();

// Runs a set-up application until its loop ends, saves the profiles and gives the exit code of a
// normal run (1).
int RunGame(TVZ::CGameApplication& app);

// The application as GameMain runs it: data files, sizes, handlers, log and players, before Run.
TVZ::CGameApplication& SetUpGame();

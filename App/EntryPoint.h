#pragma once

// The process entry: a second copy raises the first one's window and returns 0; otherwise
// the game runs and the process ends with exit code 1.
int EntryPoint();

namespace TVZ
{
class CGameApplication;
}

// Builds the application, runs it and saves the profiles; returns when the loop ended.
void GameMain();

// The application as GameMain runs it: data files, sizes, handlers, log and players, before Run.
TVZ::CGameApplication& SetUpGame();

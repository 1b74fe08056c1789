#pragma once

// The process entry: a second copy raises the first one's window and returns 0; otherwise
// the game runs and the process ends with exit code 1.
int EntryPoint();

// Builds the application, runs it and saves the profiles; returns when the loop ended.
void GameMain();

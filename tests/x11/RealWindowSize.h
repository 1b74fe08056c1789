#pragma once

struct SDL_Window;

// The size the X server gives the window, whatever the video system believes; false off X.
bool RealWindowSize(SDL_Window* window, int& width, int& height);

// Whether an X server answers on $DISPLAY (the tests of this folder skip without one).
bool HasXServer();

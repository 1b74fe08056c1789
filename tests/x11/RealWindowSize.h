#pragma once

struct SDL_Window;

// The size the X server gives the window, whatever the video system believes; false off X.
bool RealWindowSize(SDL_Window* window, int& width, int& height);

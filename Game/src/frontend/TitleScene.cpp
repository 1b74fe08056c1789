/*
 * Defines the shared title scene pointer, null until a scene sets it.
 */
#include "frontend/TitleScene.h"

ITitleScene* g_TitleScene = nullptr;

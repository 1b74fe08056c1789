/*
 * Defines the shared scene pointer, null at the start; users such as CBalanceConfig test it first.
 */
#include "level/GameScene.h"

IGameScene* g_GameScene = nullptr;

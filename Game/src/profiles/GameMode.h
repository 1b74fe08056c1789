#pragma once

// A profile's game mode; nearly all progress of a profile is kept per mode.
enum EGameMode
{
    GAME_MODE_NORMAL = 0,
    GAME_MODE_MULTICLICK = 1,
    GAME_MODE_RELAXED = 2
};

constexpr int GAME_MODES_COUNT = 3;

#pragma once

#include <mutex>

// The process-wide lock of the preloader's steps, the renderer's mesh append and the post-frame step.
extern std::recursive_mutex g_MainMutex;

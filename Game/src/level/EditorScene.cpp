/*
 * Defines the shared editor pointer, which is null at the start.
 */
#include "level/EditorScene.h"

IEditorScene* g_SceneEditor = nullptr;

#pragma once

#include "core/GameApplication.h"

namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The scenes manager the handlers use; null until HandleStart ran, and while it is null every
// handler but HandleStart does nothing.
extern TVZ::tarvel::managers::CScenesManager* g_ScenesManager;

// The handlers that wire the game into the application.
void HandleStart();
// The frame loop has ended: the front end's loading thread stops.
void HandleStop();
void HandleUpdate();
void HandleDraw();
void HandlePostDraw();
void HandleKeyDown(int key);
void HandleKeyUp(int key);
void HandleMouseMove();
void HandleMouseDown(int button);
void HandleMouseUp(int button);
void HandleMouseWheel(int notches);
void HandleRenderChange(RenderChangeType type);
void HandleFocusChange(FocusChangeType type);

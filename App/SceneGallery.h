#pragma once

#include "ui/BaseWidget.h"

// A showcase of the engine's widgets: the widget gallery on a modal window (Escape closes it),
// the moving widgets beside it and a sparkle effect. The program shows it until the game's own
// screens are there to start with.
class CSceneGallery : public TVZ::tarvel::ui::CBaseWidget
{
public:
    void Init() override;
};

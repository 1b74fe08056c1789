/*
 * Creates a strip, has it read its file, and returns it for the caller to add and give a finish
 * callback.
 */
#include "frontend/scenes/LevelComics.h"

#include "frontend/scenes/Comics.h"
#include "ui/WidgetRegistry.h"

CLevelComics& CLevelComics::GetInstance()
{
    static CLevelComics instance;
    return instance;
}

TVZ::tarvel::ui::CBaseWidget* CLevelComics::MakeComics(const std::string& path)
{
    CComics* comics = TVZ::tarvel::Create<CComics>();
    comics->Show(path);
    return comics;
}

#pragma once

#include "level/ComicsRunner.h"

// Makes the comics strips that level scripts start in a level.
class CLevelComics : public IComicsRunner
{
public:
    static CLevelComics& GetInstance();

    TVZ::tarvel::ui::CBaseWidget* MakeComics(const std::string& path) override;
};

#pragma once

#include <string>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The comics strips that level scripts start ("RunComics"). The front end implements it; it is
// reached through CGameServices::GetComicsRunner.
class IComicsRunner
{
public:
    virtual ~IComicsRunner() = default;

    // A new comics widget showing the comics file, not attached to any parent.
    virtual TVZ::tarvel::ui::CBaseWidget* MakeComics(const std::string& path) = 0;
};

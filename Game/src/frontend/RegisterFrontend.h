#pragma once

namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The front end's scenes ("splash", "preloader", "title", "map" and "map_gv", the bonus
// chapter's map), the layout type "map_marker", and the playlist as the music the scenes keep
// playing.
void RegisterFrontend(TVZ::tarvel::managers::CScenesManager& scenes);

// The program's end: the loading thread of the loading screen is stopped and joined.
void StopFrontend();

#pragma once

// The front end's music playlist as the music the scenes keep playing.
void RegisterFrontend();

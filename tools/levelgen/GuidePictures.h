#pragma once

// The pictures that the strategy guide and the level editor show of a level, drawn from the
// level's background and path file in the data folder: the guide's picture
// ("images/gv/sg/strategy/rk/<n>.jpg", ".../gv/<n>.jpg") with the letters of its strategy text at
// the objects of the plan, and the editor's preview ("images/editor/levels/<n>.jpg",
// "images/editor/levels_gv/<n>.jpg"), the background at the size the editor shows it at three
// quarters.
#include "Model.h"

#include <string>
#include <vector>

// Throws std::runtime_error when a file cannot be read or written.
void DrawGuidePictures(const std::string& data, int number, bool bonus, const std::vector<SStep>& plan);

// The letters of the plan's objects: the first order on an object gives it the next letter.
std::vector<std::pair<int, int>> PlanMarkers(const std::vector<SStep>& plan);

#pragma once

namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The level editor's scene "editor", and the outside text editor as the script console's.
void RegisterEditor(TVZ::tarvel::managers::CScenesManager& scenes);

#pragma once

// The kept trophy window as the profiles' trophy notice.
void RegisterWindows();

#pragma once

// The registration of the four decoration types of the level layouts ("decor_bush",
// "decor_cave_trolley", "decor_tree", "decor_fog") in the widget-type registry. It must exist
// before a level layout with decorations is read; one is made for the run.
class CDecorFactory
{
public:
    // Enters the four types, replacing earlier entries of those names.
    CDecorFactory();

    // The run's registration; the first call makes it.
    static CDecorFactory& GetInstance();
    // Enters the four types again (a registry that was emptied meanwhile has them back).
    static void Register();
};

#pragma once

class CPathObjectFactory;

// Enters the building types of the level files in the registry, each under its type name with
// its creation function.
void RegisterBuildingTypes(CPathObjectFactory& factory);

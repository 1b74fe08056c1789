#pragma once

class CPathObjectFactory;

// Enters the path-object types of the level files in the registry, each under its type name
// with its creation function.
void RegisterPathObjectTypes(CPathObjectFactory& factory);

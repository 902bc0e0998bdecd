#include <module_resources.h>

// The table of a program that carries no resources.
const ModuleResource moduleResources[1] = {};
const unsigned moduleResourceCount = 0;

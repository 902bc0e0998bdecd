#include <module_resources.h>

// The table of a program that links none of its own. It sits alone in its object file so that the
// linker takes it from the library only when no other table is linked in.
const ModuleResource moduleResources[1] = {};
const unsigned moduleResourceCount = 0;

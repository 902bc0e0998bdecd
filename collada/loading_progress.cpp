#include "collada/loading_progress.h"

namespace nsDedoZudazu::nsColladaParser {

// The application object draws the loading screen; until it is linked in, a step has nowhere to go.
void reportLoadingStep() {}

} // namespace nsDedoZudazu::nsColladaParser

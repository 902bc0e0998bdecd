#pragma once
// The one place through which the reader advances the loading screen.

namespace nsDedoZudazu::nsColladaParser {

// One unit of loading work done: a geometry or an animation added to its library.
void reportLoadingStep();

} // namespace nsDedoZudazu::nsColladaParser

#pragma once

#include "scenes/scene.h"

namespace scenes {

// Each scene description (one per document, under content/scenes) defines this: the whole
// content of its document. The scene program writes what it returns.
Scene describeScene();

} // namespace scenes

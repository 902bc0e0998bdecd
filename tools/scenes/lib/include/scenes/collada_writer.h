#pragma once

#include "scenes/scene.h"

#include <string>
#include <vector>

namespace scenes {

// How float_array and p contents are written: as decimal text (schema-valid, read by every
// COLLADA tool) or as Base64 of the little-endian binary words in a CDATA section (smaller and
// faster for the show's reader, but not a list of numbers to the schema or to other readers).
enum class ArrayEncoding { Text, Base64 };

struct WriteOptions {
    ArrayEncoding arrays = ArrayEncoding::Text;
};

struct WriteResult {
    std::string document;              // empty when there are problems
    std::vector<std::string> problems; // what is wrong with the scene, one line each

    bool ok() const { return problems.empty(); }
};

// What keeps a scene from loading as described: duplicate or malformed ids, animation targets
// that name nothing, channels the show's animation system would never write, empty meshes,
// numbers that are not finite. Empty when the scene is sound.
std::vector<std::string> checkScene(const Scene& scene);

// The COLLADA 1.4.1 document of a scene, libraries in the order the show's loader needs: images,
// effects, materials, geometries, cameras, animations, then the visual scene. Same scene, same
// bytes.
WriteResult writeCollada(const Scene& scene, const WriteOptions& options = {});

} // namespace scenes

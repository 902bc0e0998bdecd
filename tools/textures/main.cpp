// The texture program: writes the image of the recipe it is linked with.
// Usage: texture_<name> OUTPUT

#include "textures/recipe.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::string failure = textures::writeTexture(textures::describeTexture(), argv[1]);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}

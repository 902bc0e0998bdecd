// The scene program: writes the COLLADA document of the description it is linked with.
// Usage: scene_<name> OUTPUT.dae [--base64]

#include "scenes/collada_writer.h"
#include "scenes/description.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Written beside the output and renamed over it, so an interrupted build leaves no half file.
bool writeFile(const std::string& path, const std::string& text) {
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    scenes::WriteOptions options;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--base64") == 0) {
            options.arrays = scenes::ArrayEncoding::Base64;
        } else if (output == nullptr) {
            output = argv[i];
        } else {
            output = nullptr;
            break;
        }
    }
    if (output == nullptr) {
        std::fprintf(stderr, "usage: %s OUTPUT.dae [--base64]\n", argv[0]);
        return 2;
    }
    scenes::WriteResult result = scenes::writeCollada(scenes::describeScene(), options);
    for (const std::string& problem : result.problems) {
        std::fprintf(stderr, "%s: %s\n", output, problem.c_str());
    }
    if (!result.ok()) {
        return 1;
    }
    if (!writeFile(output, result.document)) {
        std::fprintf(stderr, "%s: cannot write the file\n", output);
        return 1;
    }
    return 0;
}

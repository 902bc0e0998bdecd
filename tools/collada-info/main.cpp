// collada-info FILE [--json]: reads a COLLADA document from disk with the system's reader, builds and
// links its scene on an off-screen device, and prints what was built.

#include "offscreen_device.h"
#include "scene_report.h"

#include "collada/colladaparser.h"
#include "collada/geometry_elements.h"

#include <shlwapi.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

using namespace nsDedoZudazu;

namespace {

// Runs parse with standard output sent to a temporary file and returns what it printed.
std::string parseCapturingOutput(nsColladaParser::ColladaParser& parser, IStream* stream, int& result) {
    // Pushes out text that was buffered earlier, which would otherwise land in the capture file.
    std::fflush(stdout);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    // If the temporary file or the saved descriptor is unavailable, parsing still runs, its output
    // goes to the real standard output and the returned string is empty.
    if (capture != nullptr && saved >= 0)
        dup2(fileno(capture), STDOUT_FILENO);
    result = parser.parse(stream);
    // The parser's text may still sit in the stdio buffer; it has to reach the file before the
    // descriptor is switched back.
    std::fflush(stdout);
    std::string printed;
    if (capture != nullptr && saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        // Writing through the duplicated descriptor moved the file offset they share to the end,
        // so reading must start over from the beginning.
        std::rewind(capture);
        for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
            printed += static_cast<char>(c);
    }
    if (saved >= 0)
        close(saved);
    if (capture != nullptr)
        std::fclose(capture);
    return printed;
}

// Counts the triangle lists of every geometry in the document, whether or not the loader can build
// them. The cast passes over library items of other types, and a geometry without a mesh adds
// nothing.
std::size_t triangleListsIn(const nsColladaParser::CPColladaRoot& root) {
    std::size_t count = 0;
    for (const auto* library : root.libraries)
        for (const auto* item : library->items)
            if (const auto* geometry = dynamic_cast<const nsColladaParser::CPGeometry*>(item))
                count += geometry->mesh != nullptr ? geometry->mesh->triangles.size() : 0;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string path;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--json")
            json = true;
        else
            path = argument;
    }
    if (path.empty()) {
        std::cerr << "usage: collada-info FILE [--json]\n";
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "collada-info: cannot open " << path << '\n';
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    nsColladaParser::ColladaParser parser;
    int result = 0;
    SceneReport report;
    report.diagnostics = parseCapturingOutput(parser, stream, result);
    if (stream != nullptr)
        stream->Release();
    if (parser.root == nullptr) {
        std::cerr << "collada-info: " << path << " holds no COLLADA document (reader result " << result
                  << ")\n";
        parser.release(); // the reader it made, and any elements read before the fault
        return 1;
    }
    // Only a document gets a device: a file refused above needs no driver loaded and unloaded.
    OffscreenDevice device;
    if (!device.create())
        std::cerr << "collada-info: no off-screen device; geometry buffers are not created\n";
    nsColladaLoader::CLScene scene;
    scene.build(parser);
    scene.link();
    report.scene = &scene;
    report.skippedGeometries = triangleListsIn(*parser.root) - scene.geometries.size();
    if (json)
        printJson(std::cout, report);
    else
        printText(std::cout, report);
    scene.release();
    parser.release();
    return 0;
}

#pragma once
// Small documents for the runtime scene: meshes in either layout, nodes, cameras, materials, effects.

#include "parsed_document.h"

#include "collada/scene.h"

#include <string>

namespace colladatest {

inline std::string floatSourceText(const std::string& id, const std::string& values, int count) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" + std::to_string(count) +
           "\">" + values + "</float_array></source>";
}

inline int wordCount(const std::string& text) {
    int words = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        words += text[i] != ' ' && (i == 0 || text[i - 1] == ' ') ? 1 : 0;
    return words;
}

// A geometry of one triangle list in the five- or eight-input layout with triangleCount triangles:
// corner c takes position c modulo the positions given; every other input reads element 0 of its own
// source, (i, i, 0) for the i-th input after VERTEX.
inline std::string meshGeometry(const std::string& id, int triangleCount, bool eightInputs,
                                const std::string& positions = "0 0 0") {
    const char* semantics5[] = {"NORMAL", "TEXCOORD", "TEXTANGENT", "TEXBINORMAL"};
    const char* semantics8[] = {"NORMAL",      "TEXCOORD",   "TEXCOORD",   "TEXTANGENT",
                                "TEXBINORMAL", "TEXTANGENT", "TEXBINORMAL"};
    const int others = eightInputs ? 7 : 4;
    const int points = wordCount(positions) / 3;
    std::string sources = floatSourceText(id + "-pos", positions, 3 * points);
    std::string inputs = "<input semantic=\"VERTEX\" source=\"#" + id + "-vtx\" offset=\"0\"/>";
    for (int i = 0; i < others; ++i) {
        const std::string source = id + "-s" + std::to_string(i);
        sources += floatSourceText(source, std::to_string(i + 1) + " " + std::to_string(i + 1) + " 0", 3);
        inputs += "<input semantic=\"" + std::string(eightInputs ? semantics8[i] : semantics5[i]) +
                  "\" source=\"#" + source + "\" offset=\"" + std::to_string(i + 1) + "\"/>";
    }
    const int k = others + 1;
    std::string p;
    p.reserve(static_cast<std::size_t>(triangleCount) * 3 * static_cast<std::size_t>(k) * 2);
    for (long corner = 0; corner < static_cast<long>(triangleCount) * 3; ++corner) {
        p += std::to_string(corner % points);
        for (int i = 1; i < k; ++i)
            p += " 0";
        p += ' ';
    }
    return "<geometry id=\"" + id + "\" name=\"" + id + "-name\"><mesh>" + sources + "<vertices id=\"" + id +
           "-vtx\"><input semantic=\"POSITION\" source=\"#" + id + "-pos\"/></vertices><triangles count=\"" +
           std::to_string(triangleCount) + "\">" + inputs + "<p>" + p + "</p></triangles></mesh></geometry>";
}

// A scene that frees what it built when the test is done with it.
struct ReleasedScene : nsDedoZudazu::nsColladaLoader::CLScene {
    ~ReleasedScene() override { release(); }
};

} // namespace colladatest

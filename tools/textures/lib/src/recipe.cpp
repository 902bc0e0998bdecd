/*
 * Checks a texture against its file name and its own shape, encodes it as PNG or DDS, and moves
 * the finished file into place. Problems travel as strings, where empty means success, so each
 * step runs only if the earlier ones returned nothing. The checks come before the encoding, which
 * indexes the first image without testing again.
 */
#include "textures/recipe.h"

#include "textures/dds_writer.h"
#include "textures/png_writer.h"

#include <cstdio>
#include <fstream>

namespace textures {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The longer endings must be tested first, because "sky.c.dds" also ends with ".dds". Any name
// without a DDS ending counts as PNG.
Texture::Kind kindOfName(const std::string& path) {
    if (endsWith(path, ".c.dds")) {
        return Texture::Kind::Cube;
    }
    if (endsWith(path, ".3.dds")) {
        return Texture::Kind::Volume;
    }
    return endsWith(path, ".dds") ? Texture::Kind::Dds : Texture::Kind::Png;
}

std::string shapeProblem(const Texture& t) {
    std::size_t expected = t.kind == Texture::Kind::Cube ? 6 : 1;
    // Comes first because the later checks read images[0], which exists only once the count is
    // right.
    if (t.images.size() != expected) {
        return "needs " + std::to_string(expected) + " image(s), has " + std::to_string(t.images.size());
    }
    for (const Image& image : t.images) {
        if (image.width < 1 || image.height < 1 || image.depth < 1) {
            return "has an empty image";
        }
        if (image.width != t.images[0].width || image.height != t.images[0].height) {
            return "has faces of different sizes";
        }
        // Volumes need a depth of at least 2, and the other kinds exactly 1.
        if ((image.depth > 1) != (t.kind == Texture::Kind::Volume)) {
            return "has a depth that does not fit its kind";
        }
    }
    if (t.kind == Texture::Kind::Cube && t.images[0].width != t.images[0].height) {
        return "has cube faces that are not square";
    }
    return {};
}

std::string writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    return out.flush() ? std::string() : "cannot write " + path;
}

// Without mipmaps the result is a one-level chain, so the DDS encoders take the same form either
// way.
std::vector<Image> levels(const Texture& t, const Image& image) {
    return t.mipmaps ? mipChain(image) : std::vector<Image>{image};
}

} // namespace

std::string writeTexture(const Texture& texture, const std::string& path) {
    if (kindOfName(path) != texture.kind) {
        return path + ": the recipe's kind does not match the file name's ending";
    }
    if (std::string problem = shapeProblem(texture); !problem.empty()) {
        return path + ": the texture " + problem;
    }
    // Written beside the output and renamed over it, so an interrupted build leaves no half file.
    std::string temporary = path + ".part";
    std::string failure;
    switch (texture.kind) {
    case Texture::Kind::Png:
        failure = writePng(temporary, texture.images[0]);
        break;
    case Texture::Kind::Dds:
        failure = writeBytes(temporary, ddsTexture(levels(texture, texture.images[0])));
        break;
    case Texture::Kind::Volume:
        failure = writeBytes(temporary, ddsVolume(levels(texture, texture.images[0])));
        break;
    case Texture::Kind::Cube: {
        std::vector<std::vector<Image>> faces;
        for (const Image& face : texture.images) {
            // Each face gets its own chain; as the faces are equally large, the chains match in
            // length. Face order is kept from the recipe.
            faces.push_back(levels(texture, face));
        }
        failure = writeBytes(temporary, ddsCube(faces));
        break;
    }
    }
    // The rename runs only after a successful write, so a failed one leaves an earlier output as
    // it was. The temporary shares the output's directory, which keeps the rename within one file
    // system.
    if (failure.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = "cannot write " + path;
    }
    return failure;
}

} // namespace textures

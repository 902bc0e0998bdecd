/*
 * Turns the GLSL text of one pass into a linked GL program and, when the pass has a global block,
 * a buffer to feed it. create compiles both stages, links them, sizes the buffer and appends GL's
 * logs to the caller's error text on failure. After it succeeds, upload fills the buffer and bind
 * attaches it for drawing. A zero in program_ or buffer_ means nothing is owned, and the
 * destructor, the move constructor, upload and bind rely on that.
 */
#include "effect_program.h"

#include <d3d9_gl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace d3dx9port {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A shader without a log reports length 0; one byte is still allocated, so the result is a
    // valid empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compileShader(GLenum stage, const std::string& source, std::string& errors) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        errors += std::string("GL ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  " shader: " + shaderLog(shader) + "\n";
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The block's size as the GL lays it out, which may pad past the last member.
std::size_t glBlockSize(GLuint program) {
    GLint blocks = 0;
    glGetProgramInterfaceiv(program, GL_UNIFORM_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
    std::size_t size = 0;
    for (GLint i = 0; i < blocks; ++i) {
        const GLenum property = GL_BUFFER_DATA_SIZE;
        GLint value = 0;
        glGetProgramResourceiv(program, GL_UNIFORM_BLOCK, static_cast<GLuint>(i), 1, &property, 1, nullptr,
                               &value);
        size = std::max(size, static_cast<std::size_t>(value));
    }
    return size;
}

} // namespace

PassProgramObjects::~PassProgramObjects() {
    if (program_ != 0)
        d3d9port::deleteProgram(device_, program_);
    if (buffer_ != 0)
        glDeleteBuffers(1, &buffer_);
}

PassProgramObjects::PassProgramObjects(PassProgramObjects&& other) noexcept
    : device_(other.device_), program_(other.program_), buffer_(other.buffer_), blockSize_(other.blockSize_) {
    // Zeroing the source keeps its destructor from deleting objects that now belong to this one.
    other.program_ = 0;
    other.buffer_ = 0;
}

bool PassProgramObjects::create(IDirect3DDevice9* device, const PassProgram& program, std::string& errors) {
    device_ = device;
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, program.vertexGlsl, errors);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, program.pixelGlsl, errors);
    // Both stages are compiled before this test, so one call reports the errors of both. GL
    // silently ignores the deletion of shader 0.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Once detached, the shaders are freed at once by glDeleteShader; while attached they would
    // only be flagged for deletion.
    glDetachShader(program_, vertex);
    glDetachShader(program_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    // A program that fails to link stays in program_ for the destructor to delete.
    if (linked != GL_TRUE) {
        errors += "GL link: " + programLog(program_) + "\n";
        return false;
    }
    // If GL pads a reflected 72-byte block to 80, the buffer gets 80 bytes, so it covers the whole
    // block.
    blockSize_ = std::max<std::size_t>(glBlockSize(program_), program.globals.size);
    if (blockSize_ > 0) {
        glCreateBuffers(1, &buffer_);
        // The storage is immutable, and glNamedBufferSubData in upload needs this flag to write to
        // it.
        glNamedBufferStorage(buffer_, static_cast<GLsizeiptr>(blockSize_), nullptr, GL_DYNAMIC_STORAGE_BIT);
    }
    return true;
}

void PassProgramObjects::upload(const void* bytes, std::size_t size) const {
    if (buffer_ != 0)
        glNamedBufferSubData(buffer_, 0, static_cast<GLsizeiptr>(std::min(size, blockSize_)), bytes);
}

void PassProgramObjects::bind() const {
    if (buffer_ != 0)
        glBindBufferBase(GL_UNIFORM_BUFFER, globalBlockBinding, buffer_);
}

} // namespace d3dx9port

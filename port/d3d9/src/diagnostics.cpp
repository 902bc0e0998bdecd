/*
 * Writes the port's messages to standard error: unhandled values pass through a locked set of
 * texts, GL driver messages through a callback.
 */
#include "diagnostics.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace d3d9port {

namespace {

// The texts already reported, kept for the process so each appears once.
struct ReportedTexts {
    std::mutex lock;
    std::set<std::string> texts;
};

ReportedTexts& reportedTexts() {
    // Built on first use; C++ initialises it once even when threads arrive together.
    static ReportedTexts reported;
    return reported;
}

void GLAPIENTRY glMessage(GLenum source, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* text,
                          const void*) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION)
        return;
    const char* kind = type == GL_DEBUG_TYPE_ERROR ? "error" : "message";
    std::fprintf(stderr, "d3d9: GL %s (source 0x%x): %s\n", kind, source, text);
}

} // namespace

void reportOnce(const char* what, unsigned value) {
    std::string text = std::string(what) + ": " + std::to_string(value);
    ReportedTexts& reported = reportedTexts();
    std::lock_guard<std::mutex> guard(reported.lock);
    // insert reports true only for a new text, and another value makes another text.
    if (reported.texts.insert(text).second)
        std::fprintf(stderr, "d3d9: %s\n", text.c_str());
}

void enableGlDebugOutput() {
#ifndef NDEBUG
    glEnable(GL_DEBUG_OUTPUT);
    // Runs glMessage within the GL call concerned, so a breakpoint there shows the caller.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(glMessage, nullptr);
#endif
}

} // namespace d3d9port

/*
 * Gives tests a Direct3D 9 device that needs no screen, and helpers to link GLSL programs and read
 * pixels back. Creation goes from window to Direct3D interface to device, and destruction runs the
 * other way. The GL helpers need a current context, so tests create the device first. Results come
 * back through readRgba as bytes, from which pixel picks one value to compare.
 */
#include "offscreen_device.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace d3d9test {

namespace {

constexpr wchar_t windowClassName[] = L"D3D9Test";

LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = windowClassName;
    RegisterClassExW(&windowClass); // 0 once the class exists: fine
    return true;
}

// Compile errors are only added to the log. The shader is returned in any case, and the failure
// then shows when the program is linked.
GLuint compile(GLenum stage, const char* source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0 && log != nullptr) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        *log += text;
    }
    return shader;
}

} // namespace

void useOffscreenVideo() {
    // The final 1 overwrites a value already in the environment. SDL reads the variable when its
    // video starts, so it must be set before that.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

HWND createWindow(int width, int height) {
    useOffscreenVideo();
    registerClass();
    // A popup window has no frame, so its client area has the full requested size.
    return CreateWindowExW(0, windowClassName, L"d3d9 test", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

// The device goes first and the window last, since the device was created on that window.
OffscreenDevice::~OffscreenDevice() {
    releaseDevice();
    portRelease(direct3d);
    if (window != nullptr)
        DestroyWindow(window);
}

// On failure it returns false and leaves what was already made to the destructor.
bool OffscreenDevice::create(UINT width, UINT height, bool autoDepthStencil) {
    window = createWindow(int(width), int(height));
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (window == nullptr || direct3d == nullptr)
        return false;
    parameters = {};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 2;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = autoDepthStencil ? TRUE : FALSE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device));
}

// Returns the references still held after this one is dropped, so a test can detect a leak: above
// 0 means something still holds the device. Without a device it returns 0.
ULONG OffscreenDevice::releaseDevice() {
    if (device == nullptr)
        return 0;
    const ULONG left = device->Release();
    device = nullptr;
    return left;
}

// Returns 0 on failure, with the compile and link messages appended to log unless that is null.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, std::string* log) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        if (log != nullptr) {
            char text[2048] = {};
            glGetProgramInfoLog(program, sizeof text, nullptr, text);
            *log += text;
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::uint32_t pixel(const std::vector<std::uint8_t>& rgba, UINT width, UINT x, UINT y) {
    // Four bytes per pixel and rows without padding: with width 16, pixel (8, 8) starts at (8 * 16
    // + 8) * 4 = 544. The position must lie inside the image.
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) |
           (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

std::vector<std::uint8_t> readRgba(IDirect3DSurface9* surface) {
    std::vector<std::uint8_t> pixels;
    // An empty vector tells the caller that the read failed.
    if (FAILED(d3d9port::readSurfaceRgba8(surface, pixels)))
        pixels.clear();
    return pixels;
}

} // namespace d3d9test

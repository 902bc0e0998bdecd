/*
 * Runs the message loop on an off-screen window and checks how it orders messages and frames and
 * what ends it. The window procedure and the fake app append to one global log, so each test reads
 * the order of events from it. The log outlives a test, so the fixture empties it before the next
 * one.
 */
#include "app/message_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT floodMessage = WM_USER + 1;

struct LoopLog {
    std::vector<UINT> events; // messages seen by the window procedure, 0 for a rendered frame
};
LoopLog loopLog;

LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    loopLog.events.push_back(message);
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

struct FakeApp {
    // Bounds a loop that misses WM_QUIT: after 1000 frames the flag ends it, and the closing test
    // fails instead of hanging.
    int framesLeft = 1000;
    bool quit = false;
    bool quitRequested() const { return quit; }
    void renderFrame() {
        loopLog.events.push_back(0);
        // Reaching exactly 0 sets the flag, so framesLeft must start at 1 or more.
        if (--framesLeft == 0)
            quit = true;
    }
};

class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        loopLog.events.clear();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = L"LoopTest";
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, L"LoopTest", L"loop", WS_CAPTION | WS_SYSMENU, 0, 0, 200, 150, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << "needs SDL's offscreen video driver";
    }
    void TearDown() override {
        // The closing test has already destroyed its window.
        if (IsWindow(window))
            DestroyWindow(window);
        // DestroyWindow runs the procedure, which posts WM_QUIT; left in the thread's queue, it
        // would end the next test's loop at once.
        MSG drain{};
        while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
        }
        UnregisterClassW(L"LoopTest", nullptr);
    }
    HWND window = nullptr;
};

} // namespace

TEST_F(MessageLoop, PostedMessagesAllRunBeforeTheNextFrame) {
    for (int i = 0; i < 100; ++i)
        PostMessageW(window, floodMessage, 0, 0);
    FakeApp app;
    app.framesLeft = 3;
    runMessageLoop(app);
    // 100 posted messages plus 3 frames.
    ASSERT_EQ(loopLog.events.size(), 103u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(loopLog.events[static_cast<std::size_t>(i)], floodMessage);
    EXPECT_EQ(loopLog.events.back(), 0u);
}

TEST_F(MessageLoop, ClosingTheWindowEndsTheLoopWithoutTheQuitFlag) {
    // DefWindowProcW answers WM_CLOSE by destroying the window, which sends WM_DESTROY, and that
    // posts WM_QUIT.
    PostMessageW(window, WM_CLOSE, 0, 0);
    FakeApp app;
    runMessageLoop(app);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_FALSE(IsWindow(window));
    const std::vector<UINT> expected = {WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(loopLog.events, expected) << "no frame once WM_QUIT is queued";
}

TEST_F(MessageLoop, TheQuitFlagEndsTheLoopBeforeAnyMessage) {
    FakeApp app;
    app.quit = true;
    PostMessageW(window, floodMessage, 0, 0);
    runMessageLoop(app);
    EXPECT_TRUE(loopLog.events.empty());
}

#include "show/show_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VAREVOZAZ::EFFECT;

namespace {

// Records which hooks ran, in order, across all test parts.
std::vector<std::string> calls;

class RecordingPart : public Effect {
public:
    RecordingPart(std::string name, int initResult) : name(std::move(name)), initResult(initResult) {}
    ~RecordingPart() override { calls.push_back("~" + name); }
    int init(int w, int h, float a, IDirect3DDevice9* d, float b) override {
        // The base init gets the tempo that the local time in seconds is worked out from.
        Effect::init(w, h, a, d, b);
        calls.push_back("init " + name);
        return initResult;
    }
    void update(FrameContext&) override { calls.push_back("update " + name); }
    void render(FrameContext&) override { calls.push_back("render " + name); }

private:
    std::string name;
    int initResult;
};

struct Show {
    Timeline timeline{1280, 720, 1.7777778f, nullptr, 128.0f};
    Show() {
        bool ok = false;
        for (const char* name : {"50", "51", "52", "53", "54", "55"})
            timeline.add(new RecordingPart(name, 0), ok);
        addShowSchedule(timeline, 8.0f);
        // Drops the six "init" entries, and the destructor entries an earlier test left, so a test
        // sees only the calls it causes.
        calls.clear();
    }
    std::vector<std::string> activeAt(float beat) {
        std::vector<std::string> active;
        const char* names[] = {"50", "51", "52", "53", "54", "55"};
        // Position in the timeline is the order of the add calls above, so the names here must
        // stay in that same order.
        for (std::size_t i = 0; i < timeline.size(); ++i)
            if (timeline.at(i)->isActive(&beat))
                active.emplace_back(names[i]);
        return active;
    }
    float localBeat(int part, float beat) {
        FrameContext context;
        context.beats = beat;
        return timeline.at(static_cast<std::size_t>(part))->localBeat(context);
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(ShowSchedule, WhichPartPlaysAtTheEdges) {
    Show show;
    EXPECT_EQ(show.activeAt(7.99f), Names{});
    EXPECT_EQ(show.activeAt(8.0f), Names{"55"});
    EXPECT_EQ(show.localBeat(part55Index, 8.0f), 0.0f);
    EXPECT_EQ(show.activeAt(216.0f), Names{"52"});
    // Local beats count from the start of the part's first span: 216 - 48 puts that start at beat
    // 168.
    EXPECT_EQ(show.localBeat(part52Index, 216.0f), 48.0f);
    EXPECT_EQ(show.activeAt(218.0f), Names{"54"});
    EXPECT_EQ(show.localBeat(part54Index, 218.0f), 0.0f);
    EXPECT_EQ(show.activeAt(226.5f), Names{"54"});
    EXPECT_EQ(show.activeAt(229.0f), Names{"52"});
    EXPECT_EQ(show.activeAt(232.0f), Names{"54"});
    EXPECT_EQ(show.activeAt(264.0f), Names{"53"});
    EXPECT_EQ(show.activeAt(431.99f), Names{"50"});
    EXPECT_EQ(show.localBeat(part54Index, 240.0f), 22.0f) << "local time keeps counting across gaps";
}

TEST(Timeline, UpdatesAndRendersOnlyActivePartsInListOrder) {
    Show show;
    FrameContext context;
    context.beats = 100.0f;
    show.timeline.updateActive(context);
    show.timeline.renderActive(context);
    EXPECT_EQ(calls, (Names{"update 51", "render 51"}));
}

TEST(Timeline, FailedInitReportsItsCodeAndThePartIsStillDestroyed) {
    // Destroying an earlier test's timeline leaves "~" entries behind, and the list is compared
    // whole below.
    calls.clear();
    {
        Timeline timeline(640, 360, 1.7777778f, nullptr, 128.0f);
        bool ok = false;
        EXPECT_EQ(timeline.add(new RecordingPart("good", 0), ok), 0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(timeline.add(new RecordingPart("bad", 6), ok), 6);
        EXPECT_FALSE(ok);
        EXPECT_EQ(timeline.size(), 2u);
        // A part whose init failed stays in the list and still receives broadcast values.
        timeline.broadcast(42);
        EXPECT_EQ(timeline.at(1)->receivedValue(), 42);
    }
    EXPECT_EQ(calls, (Names{"init good", "init bad", "~good", "~bad"}));
}

TEST(Effect, SpansAreKeptAsGivenAndLocalSecondsFollowTheFirstBeat) {
    RecordingPart part("p", 0);
    part.init(1, 1, 1.0f, nullptr, 128.0f);
    // The return value is the number of spans held so far.
    EXPECT_EQ(part.addSpan(72.0f, 168.0f), 1);
    EXPECT_EQ(part.addSpan(10.0f, 5.0f), 2) << "reversed spans are accepted and never match";
    const float reversedInside = 7.0f;
    EXPECT_FALSE(part.isActive(&reversedInside));
    // The start comes from the first span added and the end from the last one, whatever their
    // order in time.
    EXPECT_EQ(part.spanStartBeat(), 72.0f);
    EXPECT_EQ(part.spanEndBeat(), 5.0f);
    FrameContext context;
    context.seconds = 40.0f;
    // 72 beats at 128 per minute are 33.75 s, so 40 s into the show is 6.25 s of local time.
    EXPECT_FLOAT_EQ(part.localSeconds(context), 40.0f - 72.0f * 60.0f / 128.0f);
}

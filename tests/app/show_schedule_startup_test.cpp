// The timeline the program's own start-up builds: the six parts at their indices and the show's
// schedule, read back through the parts' spans on each side of every switch.

#include "tests/assets/started_app.h"

#include "show/part50.h"
#include "show/part51.h"
#include "show/part52.h"
#include "show/part53.h"
#include "show/part54.h"
#include "show/part55.h"
#include "show/show_schedule.h"

#include <gtest/gtest.h>

#include <string>

using namespace VAREVOZAZ::EFFECT;

namespace {

class StartedSchedule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started.initCode, 0);
        timeline = started.app->showTimeline();
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(timeline->size(), std::size_t(partCount));
    }

    // The names of the parts active at the beat, in timeline order ("" when none).
    std::string activeAt(float beat) const {
        std::string active;
        for (std::size_t i = 0; i < timeline->size(); ++i)
            if (timeline->at(i)->isActive(&beat))
                active += (active.empty() ? "" : "+") + partName(timeline->at(i));
        return active;
    }

    static std::string partName(Effect* part) {
        if (dynamic_cast<Part50*>(part) != nullptr)
            return "Part50";
        if (dynamic_cast<Part51*>(part) != nullptr)
            return "Part51";
        if (dynamic_cast<Part52*>(part) != nullptr)
            return "Part52";
        if (dynamic_cast<Part53*>(part) != nullptr)
            return "Part53";
        if (dynamic_cast<Part54*>(part) != nullptr)
            return "Part54";
        if (dynamic_cast<Part55*>(part) != nullptr)
            return "Part55";
        return "another effect";
    }

    StartedApp& started = sharedApp();
    Timeline* timeline = nullptr;
};

} // namespace

TEST_F(StartedSchedule, TheSixPartsStandAtTheirIndicesWithTheirFirstAndLastBeats) {
    struct Expected {
        int index;
        const char* name;
        float firstBeat; // the origin of the part's local time
        float lastBeat;  // the end of its last span added
    };
    for (const Expected& e :
         {Expected{part50Index, "Part50", 328.0f, 520.0f}, Expected{part51Index, "Part51", 72.0f, 168.0f},
          Expected{part52Index, "Part52", 168.0f, 232.0f}, Expected{part53Index, "Part53", 264.0f, 328.0f},
          Expected{part54Index, "Part54", 218.0f, 264.0f}, Expected{part55Index, "Part55", 8.0f, 72.0f}}) {
        Effect* part = timeline->at(static_cast<std::size_t>(e.index));
        EXPECT_EQ(partName(part), e.name) << "index " << e.index;
        EXPECT_EQ(part->spanStartBeat(), e.firstBeat) << e.name;
        EXPECT_EQ(part->spanEndBeat(), e.lastBeat) << e.name;
    }
}

// Every switch of the show, a hundredth of a beat before it and at it.
TEST_F(StartedSchedule, EachSwitchHandsOverAtItsBeat) {
    struct Switch {
        float beat;
        const char* before;
        const char* at;
    };
    const Switch switches[] = {
        {8.0f, "", "Part55"},         {72.0f, "Part55", "Part51"},  {168.0f, "Part51", "Part52"},
        {216.0f, "Part52", "Part52"}, {218.0f, "Part52", "Part54"}, {220.0f, "Part54", "Part52"},
        {222.0f, "Part52", "Part54"}, {224.0f, "Part54", "Part52"}, {226.0f, "Part52", "Part54"},
        {228.0f, "Part54", "Part52"}, {232.0f, "Part52", "Part54"}, {264.0f, "Part54", "Part53"},
        {328.0f, "Part53", "Part50"}, {432.0f, "Part50", "Part50"},
    };
    for (const Switch& s : switches) {
        EXPECT_EQ(activeAt(s.beat - 0.01f), s.before) << "just before beat " << s.beat;
        EXPECT_EQ(activeAt(s.beat), s.at) << "at beat " << s.beat;
    }
}

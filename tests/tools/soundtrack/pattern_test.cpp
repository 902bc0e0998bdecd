/*
 * Feeds short written patterns to readPattern and compares the notes, the total length and the
 * error messages, then checks how trackNotes lays clips on the time line and how automationAt
 * interpolates between keys. The readable and unreadable patterns stand in two tables, so a new
 * notation or error is covered by adding a row.
 */
#include "pattern.h"

#include <gtest/gtest.h>

namespace {

using soundtrack::Clip;
using soundtrack::Instrument;
using soundtrack::Note;
using soundtrack::Pattern;
using soundtrack::PatternKind;
using soundtrack::readPattern;
using soundtrack::Track;

// One note as the reader should return it; a chord is a single note with several pitches, and a
// drum hit has the pitch 0.
struct Expected {
    double beat;
    double lengthBeats;
    std::vector<int> pitches;
    float velocity;
};

// The total length includes rests, so it can exceed the end of the last note: "x~~." at half a
// beat per step lasts 2.0 beats although its note ends at 1.5.
struct PatternCase {
    const char* what;
    Pattern pattern;
    std::vector<Expected> notes;
    double lengthBeats;
};

// Bar lines and spaces take no time. In "X.o. | .x.." the last hit is the sixth step, so it falls
// on 5 * 0.25 = 1.25, and eight steps make 2.0 beats. Octaves count so that C-1 is 0, which puts
// Bb-1 at 10 and A4 at 69. Chord roots start from A2 = 45: C lands on 48, but G has to go up to
// 55.
const PatternCase readable[] = {
    {"hits with accents, ghosts, bar lines and spaces",
     {"drums", PatternKind::Hits, 0.25, "X.o. | .x.."},
     {{0.0, 0.25, {0}, 1.0f}, {0.5, 0.25, {0}, 0.4f}, {1.25, 0.25, {0}, 0.75f}},
     2.0},
    {"a hold lengthens the hit before it",
     {"riser", PatternKind::Hits, 0.5, "x~~."},
     {{0.0, 1.5, {0}, 0.75f}},
     2.0},
    {"notes with sharps, flats, octaves, ties and an accent",
     {"line", PatternKind::Notes, 0.25, "A4 ~ C#5! . Bb-1 | C0"},
     {{0.0, 0.5, {69}, 0.75f}, {0.5, 0.25, {73}, 1.0f}, {1.0, 0.25, {10}, 0.75f}, {1.25, 0.25, {12}, 0.75f}},
     1.5},
    {"chords voiced from A2 with the octave on top",
     {"chords", PatternKind::Chords, 4.0, "Am ~ G7 Cmaj7"},
     {{0.0, 8.0, {45, 48, 52, 57}, 0.75f},
      {8.0, 4.0, {55, 59, 62, 65, 67}, 0.75f},
      {12.0, 4.0, {48, 52, 55, 59, 60}, 0.75f}},
     16.0},
};

TEST(ReadPattern, ReadsEachNotation) {
    for (const PatternCase& c : readable) {
        soundtrack::PatternResult result = readPattern(c.pattern);
        // An error ends the test here, and so does a wrong count below, because the loop indexes
        // both lists.
        ASSERT_EQ(result.error, "") << c.what;
        EXPECT_DOUBLE_EQ(result.lengthBeats, c.lengthBeats) << c.what;
        ASSERT_EQ(result.notes.size(), c.notes.size()) << c.what;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(result.notes[i].beat, c.notes[i].beat) << c.what << ", note " << i;
            EXPECT_DOUBLE_EQ(result.notes[i].lengthBeats, c.notes[i].lengthBeats) << c.what << ", note " << i;
            EXPECT_EQ(result.notes[i].pitches, c.notes[i].pitches) << c.what << ", note " << i;
            EXPECT_FLOAT_EQ(result.notes[i].velocity, c.notes[i].velocity) << c.what << ", note " << i;
        }
    }
}

// The message is a fragment looked for inside the reader's error, so most rows leave out the
// pattern's name.
struct BadCase {
    const char* what;
    Pattern pattern;
    const char* message;
};

// Steps are numbered from 1 and rests count, so the tie in ". ~" is step 2. A tie can extend a
// note or another tie, but not a rest.
const BadCase unreadable[] = {
    {"unknown hit mark",
     {"drums", PatternKind::Hits, 0.25, "x.y."},
     "pattern \"drums\", step 3: cannot read \"y\""},
    {"note without octave", {"line", PatternKind::Notes, 0.25, "A4 C"}, "step 2: cannot read \"C\""},
    {"note with a two-digit octave",
     {"line", PatternKind::Notes, 0.25, "A10"},
     "step 1: cannot read \"A10\""},
    {"unknown chord quality",
     {"chords", PatternKind::Chords, 4.0, "Am Fdim"},
     "step 2: cannot read \"Fdim\""},
    {"tie with nothing before it", {"line", PatternKind::Notes, 0.25, ". ~"}, "step 2: cannot read \"~\""},
    {"tie after a rest", {"line", PatternKind::Notes, 0.25, "A4 . ~"}, "step 3: cannot read \"~\""},
    {"zero step length", {"line", PatternKind::Notes, 0.0, "A4"}, "step length must be positive"},
};

TEST(ReadPattern, NamesThePatternAndStepItCannotRead) {
    for (const BadCase& c : unreadable) {
        soundtrack::PatternResult result = readPattern(c.pattern);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
        EXPECT_TRUE(result.notes.empty() || !result.error.empty()) << c.what;
    }
}

TEST(TrackNotes, PlacesRepeatsTransposesAndScalesInBeatOrder) {
    // The clips hold a pointer to the pattern, so it has to live as long as the track does.
    constexpr Pattern riff{"riff", PatternKind::Notes, 0.5, "A1 . C2 ."};
    Track track{"bass", Instrument::Bass, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, {}, {}, {}};
    // The later clip is listed first to show that the result is sorted. The riff lasts 4 * 0.5 = 2
    // beats with notes at 0 and 1, so two repeats from beat 8 give 8, 9, 10 and 11, and the clip
    // at 4 gives 4 and 5. Transposing by 12 turns 33 and 36 into 45 and 48.
    track.clips = {Clip{8.0, &riff, 2, 12, 0.5f}, Clip{4.0, &riff, 1, 0, 1.0f}};
    soundtrack::TrackResult result = soundtrack::trackNotes(track);
    ASSERT_EQ(result.error, "");
    std::vector<double> beats;
    std::vector<int> pitches;
    for (const Note& note : result.notes) {
        beats.push_back(note.beat);
        pitches.push_back(note.pitches.front());
    }
    EXPECT_EQ(beats, (std::vector<double>{4.0, 5.0, 8.0, 9.0, 10.0, 11.0}));
    EXPECT_EQ(pitches, (std::vector<int>{33, 36, 45, 48, 45, 48}));
    // The first note of the clip at beat 8: the normal velocity 0.75 times the clip's 0.5.
    EXPECT_FLOAT_EQ(result.notes[2].velocity, 0.375f);
}

TEST(TrackNotes, ReportsTheTrackOfABadPattern) {
    constexpr Pattern bad{"bad", PatternKind::Hits, 0.25, "x?"};
    // The first step is readable, so the error has to come from the second; the track's name is
    // put in front of the reader's own message.
    Track track{"hats", Instrument::ClosedHat, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, {Clip{0.0, &bad}}, {}, {}};
    EXPECT_EQ(soundtrack::trackNotes(track).error,
              "track \"hats\": pattern \"bad\", step 2: cannot read \"?\"");
}

TEST(Automation, IsLinearBetweenKeysAndHeldOutside) {
    // Two keys share beat 16: the ramp up to 1.0 ends there and a new one starts from 0.5. At 18,
    // halfway to the key at 20, the value is therefore 0.25, not 0.5.
    std::vector<soundtrack::Key> keys{{8.0, 0.0f}, {16.0, 1.0f}, {16.0, 0.5f}, {20.0, 0.0f}};
    EXPECT_FLOAT_EQ(soundtrack::automationAt(keys, 0.0), 0.0f);
    EXPECT_FLOAT_EQ(soundtrack::automationAt(keys, 12.0), 0.5f);
    EXPECT_FLOAT_EQ(soundtrack::automationAt(keys, 18.0), 0.25f) << "a repeated beat jumps";
    EXPECT_FLOAT_EQ(soundtrack::automationAt(keys, 30.0), 0.0f);
    // With no keys there is nothing to hold, so the fallback given as the third argument comes
    // back.
    EXPECT_FLOAT_EQ(soundtrack::automationAt({}, 30.0, 0.7f), 0.7f);
}

} // namespace

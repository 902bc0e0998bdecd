#pragma once

#include "score.h"

#include <string>
#include <vector>

namespace soundtrack {

// A played note in absolute beats, as the instruments receive it.
struct Note {
    double beat;
    double lengthBeats;
    std::vector<int> pitches; // MIDI note numbers (A4 = 69); one for notes, several for chords
    float velocity;           // 0 ... 1
};

struct PatternResult {
    std::vector<Note> notes; // relative to the pattern's start
    double lengthBeats = 0.0;
    std::string error; // empty on success, else what and at which step
};

// Reads a pattern's text. Notation:
//   Hits:   "X...x...x..ox..." one step per character; spaces and | are ignored.
//   Notes:  "A3 ~ . C4! | E4 ~ ~ ." one step per token; ~ ties to the previous note, . rests,
//           | is a bar line, ! after a note accents it.
//   Chords: "Am ~ F ~ C ~ G ~" root (A-G, # or b) and quality: (none) major, m, 7, m7, maj7, sus2,
//           sus4, add9, madd9; voiced with the root between A2 and G#3 plus the octave on top.
PatternResult readPattern(const Pattern& pattern);

struct TrackResult {
    std::vector<Note> notes; // absolute beats, sorted by start
    std::string error;
};

// Expands a track's clips into notes, applying repeats, transposition and gain.
TrackResult trackNotes(const Track& track);

} // namespace soundtrack

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundtrack {

// The sound sources a track can play. Drums ignore pitch (except the tom); the rest play notes.
enum class Instrument {
    Kick,
    Snare,
    Clap,
    ClosedHat,
    OpenHat,
    Crash,
    Impact,
    Tom,
    Riser,
    Bass,
    Acid,
    Pad,
    Lead,
    Pluck,
    Stab
};

// How a pattern's text is read (see pattern.h for the notation).
enum class PatternKind {
    Hits,   // one character per step: X accent, x normal, o ghost, . rest, ~ hold the previous hit
    Notes,  // whitespace-separated steps: a note such as A3 or C#4 (! accents it), . rest, ~ tie
    Chords, // whitespace-separated steps: a chord such as Am, F, Cmaj7, Esus4, . rest, ~ tie
};

struct Pattern {
    std::string_view name;
    PatternKind kind;
    double stepBeats; // length of one step in beats: 0.25 sixteenths, 4 one chord per bar
    std::string_view text;
};

// One pattern placed in the arrangement.
struct Clip {
    double beat; // absolute start beat of the first repeat
    const Pattern* pattern;
    int repeats = 1;   // played back to back
    int transpose = 0; // semitones added to every pitch
    float gain = 1.0f; // velocity scale
};

// Automation key: the value at a beat, linear between keys, held before the first and after the last.
struct Key {
    double beat;
    float value;
};

struct Track {
    std::string_view name;
    Instrument instrument;
    float gain;       // linear level into the mix
    float pan;        // -1 left ... 1 right
    float delaySend;  // level into the dotted-eighth delay
    float reverbSend; // level into the hall
    float duck;       // depth of the sidechain ducking by the kick, 0 none ... 1 full
    std::vector<Clip> clips;
    std::vector<Key> cutoff; // filter opening 0 ... 1 (1 when empty)
    std::vector<Key> volume; // level automation (1 when empty)
};

struct Score {
    double bpm;
    double lengthBeats;
    std::vector<Track> tracks;
    std::vector<Key> masterVolume;
    float loudnessLufs; // integrated loudness the master is brought to
    float ceilingDb;    // sample peak the limiter never exceeds
};

// Evaluates an automation lane at a beat.
float automationAt(const std::vector<Key>& keys, double beat, float whenEmpty = 1.0f);

} // namespace soundtrack

// The arrangement of the soundtrack: 128 BPM, 4/4, A minor. Beats are absolute (bar n starts at
// beat 4n); the show's picture starts at beat 8 and ends at 432.
//
//   0 -   8  count-in: a noise swell, first boom on 8
//   8 -  72  intro: pads (Am F C G, two bars each) fade in, arpeggio from 24, kick and hats from 40,
//            bass from 56 (crash and boom), snare roll 68-72
//  72 - 168  verse: four on the floor, rolling bass, Am F C G; the theme from 104; stab hits on 84,
//            100, 132, 134; breaks on 136.25 and 139.25; a boom on 152; stabs 160, 164, 165.5
// 168 - 216  dark section: acid line over Dm Am F E, a pulse on every beat; held E chord 196-198.5,
//            a hit on 198.5 and a thud on 199, silence, then a beat-by-beat build 200-216 on E
// 216 - 232  call and response every two beats: acid answer (216, 220, 224) against stabs and claps
//            (218, 222, 226); dominant build 228-232 with a crash on 230
// 232 - 264  first drop: F G Em Am, stabs and hook on the 3-3-2 figure; big hits on 240, 248, 256;
//            snare build on 257.5, 259, 260.5, 262-263.5
// 264 - 328  drum part: tresillo kick and toms over Am G F E, then from 296 full drums over Am G F G
//            and the riff on the overlay rhythm; crashes 300, 312, 320; break 324-328 with hits on
//            325 and 327
// 328 - 432  finale: second drop 328-344, breakdown 344-352 (hit on 344), build 352-360 (boom on
//            352), last drop 360-392, outro 392-418, fade 418-426, the last chord rings to 448

#include "vostra_score.h"

#include "patterns.h"

#include <initializer_list>

using namespace soundtrack;

namespace vostra {
namespace {

// Chord roots as semitones from A, for riffs written in A.
constexpr int rootA = 0, rootC = 3, rootD = 5, rootE = -5, rootF = -4, rootG = -2;

void play(Track& track, double beat, const Pattern& pattern, int repeats = 1, float gain = 1.0f,
          int transpose = 0) {
    track.clips.push_back({beat, &pattern, repeats, transpose, gain});
}

// A one-bar riff played once per bar, transposed to each root in turn, for the given cycles.
void followRoots(Track& track, double beat, const Pattern& pattern, std::initializer_list<int> roots,
                 int cycles = 1, float gain = 1.0f) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (int root : roots) {
            play(track, beat, pattern, 1, gain, root);
            beat += bar;
        }
    }
}

// The same one-shot pattern on each listed beat.
void onBeats(Track& track, const Pattern& pattern, std::initializer_list<double> beats, float gain = 1.0f) {
    for (double beat : beats) {
        play(track, beat, pattern, 1, gain);
    }
}

// Bars of Am F C G arpeggios, each chord held for barsPerChord bars.
void verseArp(Track& track, double beat, int cycles, int barsPerChord = 1) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (const Pattern* chord : {&arpAm, &arpF, &arpC, &arpG}) {
            play(track, beat, *chord, barsPerChord);
            beat += bar * barsPerChord;
        }
    }
}

void dropArp(Track& track, double beat, int cycles) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (const Pattern* chord : {&arpF, &arpG, &arpEm, &arpAm}) {
            play(track, beat, *chord);
            beat += bar;
        }
    }
}

Track kick() {
    Track t{"kick", Instrument::Kick, 0.8f, 0.0f, 0.0f, 0.02f, 0.0f, {}, {}, {}};
    play(t, 40, halfTimeKick, 4);
    play(t, 56, fourOnTheFloor, 3);
    play(t, 72, fourOnTheFloor, 23);
    onBeats(t, hit, {164});
    play(t, 168, fourOnTheFloor, 7);
    play(t, 200, everyBeat, 4);
    for (double beat : {216.0, 220.0, 224.0}) {
        play(t, beat, twoBeatKick);
    }
    play(t, 228, everyBeat);
    play(t, 232, fourOnTheFloor, 7);
    play(t, 264, tresilloKick, 4);
    play(t, 296, fourOnTheFloor, 7);
    play(t, 328, fourOnTheFloor, 4);
    play(t, 352, everyBeat, 2);
    play(t, 360, fourOnTheFloor, 8);
    play(t, 392, fourOnTheFloor, 4);
    play(t, 408, halfTimeKick, 2);
    return t;
}

Track clap() {
    Track t{"clap", Instrument::Clap, 0.85f, 0.0f, 0.06f, 0.22f, 0.0f, {}, {}, {}};
    play(t, 88, backbeat, 19);
    play(t, 168, backbeat, 7);
    onBeats(t, hit, {201, 203, 205, 207, 209, 211, 213, 215});
    onBeats(t, hit, {218, 219, 222, 223, 226, 227});
    play(t, 232, backbeat, 6);
    play(t, 264, backbeat, 8, 0.8f);
    play(t, 296, backbeat, 7);
    play(t, 328, backbeat, 4);
    play(t, 360, backbeat, 8);
    play(t, 392, backbeat, 4);
    return t;
}

Track snare() {
    Track t{"snare", Instrument::Snare, 0.5f, 0.0f, 0.0f, 0.18f, 0.0f, {}, {}, {}};
    play(t, 68, sixteenthRoll);
    onBeats(t, hit, {84, 100, 132, 134, 136.25, 139.25, 152, 165.5});
    play(t, 148, sixteenthRoll, 1, 0.8f);
    play(t, 166, twoBeatFill, 1, 0.8f);
    play(t, 200, everyBeat, 2, 0.7f);
    play(t, 208, eighthNotes, 1, 0.8f);
    play(t, 212, sixteenthRoll);
    play(t, 228, twoBeatEighths, 1, 0.9f);
    play(t, 230, twoBeatRoll, 1, 0.8f);
    onBeats(t, hit, {257.5, 259, 260.5, 262, 262.5, 263, 263.5});
    onBeats(t, softHit, {199});
    onBeats(t, hit, {325});
    play(t, 327, oneBeatRoll, 1, 0.8f);
    play(t, 356, sixteenthRoll);
    return t;
}

Track hats() {
    Track t{"hats", Instrument::ClosedHat, 0.32f, 0.25f, 0.0f, 0.05f, 0.25f, {}, {}, {}};
    play(t, 40, offbeatHats, 7);
    play(t, 72, offbeatHats, 8);
    play(t, 104, sixteenthHats, 15);
    play(t, 168, sixteenthHats, 7);
    play(t, 200, sixteenthHats, 4, 0.8f);
    play(t, 232, sixteenthHats, 6);
    play(t, 264, sixteenthHats, 15);
    play(t, 328, sixteenthHats, 4);
    play(t, 352, offbeatHats, 2);
    play(t, 360, sixteenthHats, 8);
    play(t, 392, offbeatHats, 6);
    return t;
}

Track openHats() {
    Track t{"open hats", Instrument::OpenHat, 0.2f, -0.2f, 0.0f, 0.08f, 0.4f, {}, {}, {}};
    play(t, 120, offbeatHats, 11);
    play(t, 232, offbeatHats, 6);
    play(t, 296, offbeatHats, 7);
    play(t, 328, offbeatHats, 4);
    play(t, 360, offbeatHats, 8);
    return t;
}

Track crash() {
    Track t{"crash", Instrument::Crash, 0.38f, 0.0f, 0.0f, 0.12f, 0.0f, {}, {}, {}};
    onBeats(t, hit,
            {40,  56,  72,  84,  88,  100, 104, 120, 128, 132, 152, 160, 168, 184, 198.5, 216, 230, 232,
             240, 248, 256, 264, 296, 300, 312, 320, 325, 327, 328, 344, 352, 360, 376,   384, 392});
    return t;
}

Track impact() {
    Track t{"impact", Instrument::Impact, 0.45f, 0.0f, 0.0f, 0.35f, 0.0f, {}, {}, {}};
    onBeats(t, hit, {8}, 0.6f);
    onBeats(t, hit, {56, 72, 152, 168, 198.5, 232, 248, 264, 296, 328, 352, 360});
    onBeats(t, softHit, {199, 240, 256, 327});
    return t;
}

Track risers() {
    Track t{"risers", Instrument::Riser, 0.18f, 0.0f, 0.1f, 0.1f, 0.0f, {}, {}, {}};
    play(t, 4, riseOneBar, 1, 0.6f);
    play(t, 64, riseTwoBars);
    play(t, 144, riseTwoBars, 1, 0.8f);
    play(t, 160, riseTwoBars);
    play(t, 196, riseToHold, 1, 0.8f);
    play(t, 200, riseFourBars);
    play(t, 228, riseOneBar);
    play(t, 256, riseTwoBars);
    play(t, 324, riseOneBar);
    play(t, 344, riseTwoBars, 1, 0.7f);
    play(t, 352, riseTwoBars);
    return t;
}

Track toms() {
    Track t{"toms", Instrument::Tom, 0.5f, -0.1f, 0.05f, 0.2f, 0.0f, {}, {}, {}};
    play(t, 43, lowTom, 1, 0.8f);
    play(t, 46, midTom, 1, 0.8f);
    play(t, 51, lowTom, 1, 0.9f);
    play(t, 199, lowTom);
    play(t, 230, midTom);
    onBeats(t, midTom, {257.5, 259.0, 260.5, 262.0, 262.5, 263.0, 263.5}, 0.8f);
    play(t, 264, tresilloToms, 4);
    play(t, 327, lowTom);
    return t;
}

Track bass() {
    Track t{"bass", Instrument::Bass, 0.4f, 0.0f, 0.0f, 0.0f, 0.85f, {}, {}, {}};
    play(t, 24, introDrone, 1, 0.7f);
    followRoots(t, 56, offbeatBass, {rootC, rootC, rootG});
    followRoots(t, 72, rollingBass, {rootA, rootF, rootC, rootG}, 5);
    followRoots(t, 152, rollingBass, {rootA, rootF, rootC});
    followRoots(t, 168, rollingBass, {rootD, rootA, rootF, rootE, rootD, rootA, rootF});
    followRoots(t, 200, pulseBass, {rootE, rootE, rootE, rootE});
    double beat = 216;
    for (int root : {rootA, rootF, rootA, rootG, rootA, rootF}) {
        play(t, beat, halfBarBass, 1, 1.0f, root);
        beat += 2;
    }
    followRoots(t, 228, pulseBass, {rootE});
    followRoots(t, 232, rollingBass, {rootF, rootG, rootE, rootA});
    followRoots(t, 248, rollingBass, {rootF, rootG, rootE});
    beat = 264;
    for (int root : {rootA, rootG, rootF, rootE}) {
        play(t, beat, tresilloBass, 1, 1.0f, root);
        beat += 8;
    }
    followRoots(t, 296, rollingBass, {rootA, rootG, rootF, rootG});
    followRoots(t, 312, rollingBass, {rootA, rootG, rootF});
    followRoots(t, 328, rollingBass, {rootF, rootG, rootE, rootA});
    followRoots(t, 352, offbeatBass, {rootE, rootA});
    followRoots(t, 360, rollingBass, {rootF, rootG, rootE, rootA}, 2);
    followRoots(t, 392, rollingBass, {rootA, rootF, rootC, rootG});
    followRoots(t, 408, offbeatBass, {rootA, rootF}, 1, 0.8f);
    return t;
}

Track acid() {
    Track t{"acid", Instrument::Acid, 0.5f, 0.1f, 0.25f, 0.1f, 0.5f, {}, {}, {}};
    // The line is written in D: D, A, F and E are 0, -5, +3 and +2 semitones from it.
    followRoots(t, 168, acidLine, {0, -5, 3, 2, 0, -5, 3});
    followRoots(t, 200, acidLine, {2, 2, 2, 2});
    onBeats(t, acidAnswer, {216, 220, 224});
    play(t, 264, acidAnswer, 16, 0.7f);
    t.cutoff = {{168, 0.4f}, {184, 0.75f}, {196, 0.45f}, {200, 0.2f}, {216, 1.0f},
                {228, 1.0f}, {264, 0.3f},  {280, 0.6f},  {296, 0.4f}};
    return t;
}

Track pad() {
    Track t{"pad", Instrument::Pad, 0.6f, 0.0f, 0.0f, 0.35f, 0.55f, {}, {}, {}};
    play(t, 8, introChords, 2);
    play(t, 72, verseChords, 6);
    play(t, 168, darkChords, 2);
    play(t, 200, pedalDominant);
    play(t, 216, callChords);
    play(t, 232, dropChords, 2);
    play(t, 264, drumPartChords);
    play(t, 296, drumPartVerse, 2);
    play(t, 328, dropChords, 2);
    play(t, 360, dropChords, 2);
    play(t, 392, verseChords, 2);
    play(t, 424, lastChord);
    t.cutoff = {{8, 0.35f},   {40, 0.6f},  {72, 0.85f}, {168, 0.6f}, {196, 0.8f}, {200, 0.2f}, {216, 0.9f},
                {264, 0.45f}, {296, 0.7f}, {328, 0.9f}, {344, 0.5f}, {360, 1.0f}, {440, 0.3f}};
    // Fades in with the picture; the hold on E stops dead at 198.75 and the pedal swells from 200.
    t.volume = {{8, 0.4f},      {16, 2.5f},  {40, 1.6f},  {72, 1.0f},  {198.5, 1.0f},
                {198.75, 0.0f}, {200, 0.0f}, {201, 0.6f}, {216, 0.9f}, {232, 1.0f}};
    return t;
}

Track stabs() {
    Track t{"stabs", Instrument::Stab, 0.5f, 0.0f, 0.22f, 0.3f, 0.4f, {}, {}, {}};
    onBeats(t, stabG, {84, 100, 132, 134});
    onBeats(t, stabC, {160});
    onBeats(t, stabG, {164, 165.5});
    onBeats(t, stabE, {198.5});
    onBeats(t, stabF, {218, 219.5, 226, 227.5});
    onBeats(t, stabG, {222, 223.5});
    play(t, 232, dropStabs, 2, 1.0f, 12);
    onBeats(t, stabG, {325, 327});
    play(t, 328, dropStabs, 1, 1.0f, 12);
    play(t, 360, dropStabs, 2, 1.0f, 12);
    return t;
}

Track lead() {
    Track t{"lead", Instrument::Lead, 0.55f, 0.0f, 0.3f, 0.28f, 0.3f, {}, {}, {}};
    play(t, 104, theme, 2);
    play(t, 232, hook, 2);
    play(t, 328, hook);
    play(t, 344, hook, 1, 0.6f, -12);
    play(t, 360, hook, 2);
    play(t, 392, theme, 1, 0.8f);
    t.cutoff = {{104, 0.5f}, {136, 0.8f}, {168, 0.8f}, {232, 1.0f},
                {344, 0.4f}, {360, 1.0f}, {392, 0.6f}, {424, 0.3f}};
    return t;
}

Track arp() {
    Track t{"arp", Instrument::Pluck, 0.45f, -0.3f, 0.45f, 0.2f, 0.4f, {}, {}, {}};
    play(t, 24, arpC, 2);
    play(t, 32, arpG, 2);
    verseArp(t, 40, 1, 2);
    verseArp(t, 72, 2);
    verseArp(t, 136, 2);
    dropArp(t, 328, 2);
    dropArp(t, 360, 2);
    verseArp(t, 392, 2);
    t.cutoff = {{24, 0.15f}, {72, 0.85f}, {104, 0.6f}, {136, 0.9f}, {344, 0.5f}, {360, 0.9f}, {424, 0.2f}};
    return t;
}

Track riff() {
    Track t{"riff", Instrument::Pluck, 0.35f, 0.3f, 0.3f, 0.2f, 0.3f, {}, {}, {}};
    play(t, 296, overlayRiff, 4);
    t.cutoff = {{296, 0.6f}, {324, 1.0f}};
    return t;
}

} // namespace
} // namespace vostra

Score vostraScore() {
    using namespace vostra;
    Score score;
    score.bpm = 128.0;
    score.lengthBeats = 448.0;
    score.tracks = {kick(), clap(), snare(), hats(), openHats(), crash(), impact(), risers(),
                    toms(), bass(), acid(),  pad(),  stabs(),    lead(),  arp(),    riff()};
    score.masterVolume = {{418, 1.0f}, {426, 0.3f}, {440, 0.08f}, {447, 0.0f}};
    score.loudnessLufs = -14.0f;
    score.ceilingDb = -1.5f;
    return score;
}

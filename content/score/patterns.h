#pragma once

// The patterns of the soundtrack. Steps are sixteenth notes unless a pattern says otherwise; a bar
// line | every four beats. Notation (Hits, Notes, Chords) as described in pattern.h.

#include "score.h"

namespace vostra {

using soundtrack::Pattern;
using soundtrack::PatternKind;

constexpr double sixteenth = 0.25;
constexpr double eighth = 0.5;
constexpr double bar = 4.0;

// ---- Drums, one bar unless noted -------------------------------------------------------------
constexpr Pattern fourOnTheFloor{"four on the floor", PatternKind::Hits, sixteenth, "X...x...x...x..."};
constexpr Pattern halfTimeKick{"half-time kick", PatternKind::Hits, sixteenth, "X.......x......."};
constexpr Pattern backbeat{"backbeat", PatternKind::Hits, sixteenth, "....X.......X..."};
constexpr Pattern offbeatHats{"offbeat hats", PatternKind::Hits, sixteenth, "..x...x...x...x."};
constexpr Pattern sixteenthHats{"sixteenth hats", PatternKind::Hits, sixteenth, "oox.oox.oox.oox."};
constexpr Pattern everyBeat{"every beat", PatternKind::Hits, sixteenth, "x...x...x...x..."};
constexpr Pattern eighthNotes{"eighth notes", PatternKind::Hits, sixteenth, "x.x.x.x.x.x.x.x."};
constexpr Pattern sixteenthRoll{"sixteenth roll", PatternKind::Hits, sixteenth, "ooooooooxxxxXXX."};
constexpr Pattern twoBeatKick{"two-beat kick", PatternKind::Hits, sixteenth, "X...x..."};
constexpr Pattern twoBeatFill{"two-beat fill", PatternKind::Hits, sixteenth, "x.x.xxx."};
constexpr Pattern twoBeatEighths{"two-beat eighths", PatternKind::Hits, sixteenth, "x.x.x.x."};
constexpr Pattern twoBeatRoll{"two-beat roll", PatternKind::Hits, sixteenth, "oooxxxX."};
constexpr Pattern oneBeatRoll{"one-beat roll", PatternKind::Hits, sixteenth, "XxX."};
constexpr Pattern hit{"hit", PatternKind::Hits, sixteenth, "X"};
constexpr Pattern softHit{"soft hit", PatternKind::Hits, sixteenth, "o"};

// Two bars: the 3-3-2 figure the show's rhythm lights follow (beats 0, 1.5, 3, 4.5, 6, 7).
constexpr Pattern tresilloKick{"tresillo kick", PatternKind::Hits, sixteenth,
                               "X.....x.....x... | ..x.....x...x..."};
constexpr Pattern tresilloToms{"tresillo toms", PatternKind::Notes, sixteenth,
                               "A2 . . . . . C3 . . . . . E3 . . . | . . C3 . . . . . G3 . . . A3 . . ."};
constexpr Pattern lowTom{"low tom", PatternKind::Notes, sixteenth, "E2"};
constexpr Pattern midTom{"mid tom", PatternKind::Notes, sixteenth, "A2"};

// Noise sweeps arriving on the downbeat after them. Rolls and fills leading into a downbeat rest on
// their last sixteenth, so the hit lands in a moment of space.
constexpr Pattern riseTwoBeats{"rise, two beats", PatternKind::Hits, sixteenth, "x~~~~~~~"};
constexpr Pattern riseOneBar{"rise, one bar", PatternKind::Hits, sixteenth, "x~~~~~~~~~~~~~~~"};
constexpr Pattern riseTwoBars{"rise, two bars", PatternKind::Hits, eighth, "x~~~~~~~~~~~~~~~"};
constexpr Pattern riseFourBars{"rise, four bars", PatternKind::Hits, 1.0, "x~~~~~~~~~~~~~~~"};
constexpr Pattern riseToHold{"rise into the hold", PatternKind::Hits, sixteenth, "x~~~~~~~~~"};

// ---- Harmony: one chord per bar --------------------------------------------------------------
constexpr Pattern introChords{"intro chords", PatternKind::Chords, bar, "Am ~ F ~ C ~ G ~"};
constexpr Pattern verseChords{"verse chords", PatternKind::Chords, bar, "Am F C G"};
constexpr Pattern darkChords{"dark chords", PatternKind::Chords, bar, "Dm Am F E"};
constexpr Pattern dropChords{"drop chords", PatternKind::Chords, bar, "F G Em Am"};
constexpr Pattern drumPartChords{"drum-part chords", PatternKind::Chords, bar, "Am ~ G ~ F ~ E ~"};
constexpr Pattern drumPartVerse{"drum-part verse", PatternKind::Chords, bar, "Am G F G"};
// Two beats per chord: the call (Am) and the responses of the alternation, then the dominant.
constexpr Pattern callChords{"call chords", PatternKind::Chords, 2.0, "Am F Am G Am F E ~"};
constexpr Pattern pedalDominant{"E pedal", PatternKind::Chords, bar, "E ~ ~ ~"};
constexpr Pattern lastChord{"last chord", PatternKind::Chords, bar, "Amadd9 ~ ~ ~ ~"};

// Stabs of the drop, on the 3-3-2 figure.
constexpr Pattern dropStabs{"drop stabs", PatternKind::Chords, sixteenth,
                            "F . . . . . F . . . . . F . . . | . . G . . . . . G . . . G . . . | "
                            "Em . . . . . Em . . . . . Em . . . | . . Am . . . . . Am . . . Am . . ."};
// Single stabs for the accents, half a beat long.
constexpr Pattern stabG{"stab G", PatternKind::Chords, eighth, "G"};
constexpr Pattern stabE{"stab E", PatternKind::Chords, eighth, "E"};
constexpr Pattern stabF{"stab F", PatternKind::Chords, eighth, "F"};
constexpr Pattern stabC{"stab C", PatternKind::Chords, eighth, "C"};

// ---- Bass, one bar in A, transposed to each chord's root -------------------------------------
constexpr Pattern rollingBass{"rolling bass", PatternKind::Notes, sixteenth,
                              ". A1 A2 A1 . A1 A2 A1 . A1 A2 A1 . A1 A2 A1"};
// Whole notes under the intro's C G Am F, two bars each.
constexpr Pattern introDrone{"intro drone", PatternKind::Notes, bar, "C2 ~ G1 ~ A1 ~ F1 ~"};
constexpr Pattern offbeatBass{"offbeat bass", PatternKind::Notes, sixteenth,
                              ". . A1 . . . A1 . . . A1 . . . A1 ."};
constexpr Pattern halfBarBass{"half-bar bass", PatternKind::Notes, sixteenth, ". A1 A2 A1 . A1 A2 A1"};
constexpr Pattern pulseBass{"pulse bass", PatternKind::Notes, sixteenth,
                            "A1 . A1 . A1 . A1 . A1 . A1 . A1 . A1 ."};
constexpr Pattern tresilloBass{"tresillo bass", PatternKind::Notes, sixteenth,
                               "A1 ~ ~ ~ ~ ~ A1 ~ ~ ~ ~ ~ A2 ~ ~ ~ | ~ ~ A1 ~ ~ ~ ~ ~ A1 ~ ~ ~ A2 ~ ~ ~"};

// ---- Acid line: one bar in D on root and fifth only, so it fits major and minor chords alike when
// transposed to each root; and a two-beat answer in A ----------------------------------------
constexpr Pattern acidLine{"acid line", PatternKind::Notes, sixteenth,
                           "D2 D2 D3! D2 . D2 A2! D2 . A2 D2 D3! . A1 D2 D2!"};
constexpr Pattern acidAnswer{"acid answer", PatternKind::Notes, sixteenth, "A1 A2! A1 C2 . A1 E2! ."};

// ---- Arpeggios: one bar per chord ------------------------------------------------------------
constexpr Pattern arpAm{"arp Am", PatternKind::Notes, sixteenth,
                        "A4 E5 C5 E5 A5 E5 C5 E5 A4 E5 C5 E5 A5 E5 C5 E5"};
constexpr Pattern arpF{"arp F", PatternKind::Notes, sixteenth,
                       "A4 F5 C5 F5 A5 F5 C5 F5 A4 F5 C5 F5 A5 F5 C5 F5"};
constexpr Pattern arpC{"arp C", PatternKind::Notes, sixteenth,
                       "G4 E5 C5 E5 G5 E5 C5 E5 G4 E5 C5 E5 G5 E5 C5 E5"};
constexpr Pattern arpG{"arp G", PatternKind::Notes, sixteenth,
                       "G4 D5 B4 D5 G5 D5 B4 D5 G4 D5 B4 D5 G5 D5 B4 D5"};
constexpr Pattern arpEm{"arp Em", PatternKind::Notes, sixteenth,
                        "G4 E5 B4 E5 G5 E5 B4 E5 G4 E5 B4 E5 G5 E5 B4 E5"};

// The riff of the drum part, on the show's overlay rhythm (0, .5, 1, 1.5, 2, 2.5, 3, 4, 4.5, 5, 6,
// 6.5, 7 in every eight beats).
constexpr Pattern overlayRiff{
    "overlay riff", PatternKind::Notes, sixteenth,
    "A5 . E5 . A5 . C6 . A5 . E5 . G5 . . . | A5 . E5 . A5 . . . D6 . C6 . A5 . . ."};

// ---- Melodies --------------------------------------------------------------------------------
// The theme, over Am F C G twice: a question and its answer.
constexpr Pattern theme{"theme", PatternKind::Notes, sixteenth,
                        "A4 ~ C5 ~ E5 ~ ~ ~ D5 ~ C5 ~ E5 ~ ~ ~ | F5 ~ ~ ~ E5 ~ C5 ~ A4 ~ ~ ~ C5 ~ ~ ~ | "
                        "G5 ~ ~ ~ E5 ~ C5 ~ D5 ~ E5 ~ G5 ~ ~ ~ | D5 ~ ~ ~ ~ ~ B4 ~ C5 ~ D5 ~ B4 ~ G4 ~ | "
                        "A4 ~ C5 ~ E5 ~ ~ ~ A5 ~ G5 ~ E5 ~ ~ ~ | F5 ~ ~ ~ A5 ~ ~ ~ G5 ~ F5 ~ E5 ~ C5 ~ | "
                        "E5 ~ ~ ~ G5 ~ ~ ~ C6 ~ ~ ~ B5 ~ G5 ~ | A5 ~ ~ ~ ~ ~ ~ ~ B5 ~ ~ ~ ~ ~ . ."};
// The hook of the drops, over F G Em Am, on the 3-3-2 figure.
constexpr Pattern hook{"hook", PatternKind::Notes, sixteenth,
                       "A5 ~ ~ ~ ~ ~ C6 ~ ~ ~ ~ ~ A5 ~ ~ ~ | . . G5 ~ ~ ~ ~ ~ B5 ~ ~ ~ D6 ~ ~ ~ | "
                       "E6 ~ ~ ~ ~ ~ D6 ~ ~ ~ ~ ~ B5 ~ ~ ~ | . . C6 ~ ~ ~ ~ ~ B5 ~ ~ ~ A5 ~ ~ ~"};

} // namespace vostra

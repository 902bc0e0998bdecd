/*
 * Parses the text notation of patterns and expands a track's clips into one sorted list of notes.
 * The text is cut into steps, each step is read according to the pattern's kind, and its index
 * sets its beat; rests and ties are handled before a step is read as a note, so they work in every
 * kind. Tracks then place copies of the parsed notes at each repeat of each clip. The first
 * problem ends the work, and its message gains context on the way up, from step and pattern to
 * track.
 */
#include "pattern.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <sstream>

namespace soundtrack {
namespace {

constexpr float normalVelocity = 0.75f;
constexpr float accentVelocity = 1.0f;
constexpr float ghostVelocity = 0.4f;

struct ChordQuality {
    std::string_view suffix;
    std::array<int, 4> intervals; // above the root; -1 ends the list
};

constexpr std::array<ChordQuality, 9> chordQualities{{
    {"", {0, 4, 7, -1}},
    {"m", {0, 3, 7, -1}},
    {"7", {0, 4, 7, 10}},
    {"m7", {0, 3, 7, 10}},
    {"maj7", {0, 4, 7, 11}},
    {"sus2", {0, 2, 7, -1}},
    {"sus4", {0, 5, 7, -1}},
    {"add9", {0, 4, 7, 14}},
    {"madd9", {0, 3, 7, 14}},
}};

// Pitch class of a letter with an optional sharp or flat; advances past what it read.
std::optional<int> readPitchClass(std::string_view& text) {
    constexpr std::array<int, 7> letterClasses{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        return std::nullopt;
    }
    int pitchClass = letterClasses[static_cast<size_t>(text[0] - 'A')];
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        pitchClass += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Adding 12 keeps the remainder non-negative: Cb is 0 - 1 and wraps to 11, while B# is 12 and
    // wraps to 0.
    return (pitchClass + 12) % 12;
}

std::optional<int> readNote(std::string_view text) {
    std::optional<int> pitchClass = readPitchClass(text);
    bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Exactly one digit must remain, so "C10" and a note without an octave are both refused.
    if (!pitchClass || text.size() != 1 || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    int octave = (text[0] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at MIDI note 0, so A4 is 9 + 12 * 5 = 69.
    return *pitchClass + 12 * (octave + 1);
}

std::optional<std::vector<int>> readChord(std::string_view text) {
    std::optional<int> pitchClass = readPitchClass(text);
    if (!pitchClass) {
        return std::nullopt;
    }
    // The whole remainder must match a suffix: "Am7" leaves "m7", and an unknown ending is an
    // error, not a plain triad.
    auto quality = std::find_if(chordQualities.begin(), chordQualities.end(),
                                [&](const ChordQuality& q) { return q.suffix == text; });
    if (quality == chordQualities.end()) {
        return std::nullopt;
    }
    // Shifting by 3 makes A the lowest root: A gives 45, C gives 48 and G# gives 56. "Am"
    // therefore becomes 45, 48, 52 and, with the octave below, 57.
    int root = 45 + (*pitchClass + 3) % 12; // A2 ... G#3
    std::vector<int> pitches;
    for (int interval : quality->intervals) {
        if (interval >= 0) {
            pitches.push_back(root + interval);
        }
    }
    // Comes after a ninth at root + 14, so the pitches are not always in ascending order.
    pitches.push_back(root + 12);
    return pitches;
}

// The returned views point into the pattern's text and are valid only as long as it is.
std::vector<std::string_view> steps(const Pattern& pattern) {
    std::vector<std::string_view> result;
    std::string_view text = pattern.text;
    for (size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        size_t length = 1;
        // Outside Hits a token runs to the next whitespace, so a bar line needs a space before it:
        // "C4 | E4" is two steps, but "C4|E4" is one unreadable token.
        if (pattern.kind != PatternKind::Hits) {
            while (i + length < text.size() && !std::isspace(static_cast<unsigned char>(text[i + length]))) {
                ++length;
            }
        }
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

std::optional<Note> readStep(PatternKind kind, std::string_view step, double beat, double stepBeats) {
    if (kind == PatternKind::Hits) {
        constexpr std::string_view marks = "Xxo";
        constexpr std::array<float, 3> velocities{accentVelocity, normalVelocity, ghostVelocity};
        // The position in marks selects the velocity, so both lists must keep the same order.
        // steps never returns an empty step, so step[0] exists.
        size_t mark = marks.find(step[0]);
        if (mark == std::string_view::npos) {
            return std::nullopt;
        }
        return Note{beat, stepBeats, {0}, velocities[mark]};
    }
    float velocity = normalVelocity;
    // The size check keeps a lone "!" from being stripped down to nothing; it then fails as an
    // unreadable step.
    if (step.size() > 1 && step.back() == '!') {
        velocity = accentVelocity;
        step.remove_suffix(1);
    }
    if (kind == PatternKind::Notes) {
        std::optional<int> pitch = readNote(step);
        if (!pitch) {
            return std::nullopt;
        }
        return Note{beat, stepBeats, {*pitch}, velocity};
    }
    std::optional<std::vector<int>> chord = readChord(step);
    if (!chord) {
        return std::nullopt;
    }
    return Note{beat, stepBeats, std::move(*chord), velocity};
}

std::string stepError(const Pattern& pattern, size_t index, std::string_view step) {
    std::ostringstream message;
    message << "pattern \"" << pattern.name << "\", step " << index + 1 << ": cannot read \"" << step << "\"";
    return message.str();
}

} // namespace

PatternResult readPattern(const Pattern& pattern) {
    PatternResult result;
    // The negated comparison also refuses NaN.
    if (!(pattern.stepBeats > 0.0)) {
        result.error = "pattern \"" + std::string(pattern.name) + "\": step length must be positive";
        return result;
    }
    std::vector<std::string_view> all = steps(pattern);
    for (size_t i = 0; i < all.size(); ++i) {
        std::string_view step = all[i];
        // Multiplied from the index instead of accumulated, so long patterns do not drift. Rests
        // and ties count as steps too.
        double beat = static_cast<double>(i) * pattern.stepBeats;
        if (step == ".") {
            continue;
        }
        if (step == "~") {
            // The last note must reach this step. With half-beat steps, "A3 ~ . ~" fails at the
            // last tie: the note ends at beat 1.0 and the tie is at 1.5. The small tolerance
            // absorbs rounding from repeated lengthening.
            bool extends = !result.notes.empty() &&
                           result.notes.back().beat + result.notes.back().lengthBeats >= beat - 1e-9;
            if (!extends) {
                result.error = stepError(pattern, i, step) + " (a tie needs a sounding step before it)";
                return result;
            }
            result.notes.back().lengthBeats += pattern.stepBeats;
            continue;
        }
        std::optional<Note> note = readStep(pattern.kind, step, beat, pattern.stepBeats);
        if (!note) {
            result.error = stepError(pattern, i, step);
            return result;
        }
        result.notes.push_back(std::move(*note));
    }
    // Counts every step, trailing rests included, so repeats stay on the grid.
    result.lengthBeats = static_cast<double>(all.size()) * pattern.stepBeats;
    return result;
}

TrackResult trackNotes(const Track& track) {
    TrackResult result;
    for (const Clip& clip : track.clips) {
        if (clip.pattern == nullptr) {
            result.error = "track \"" + std::string(track.name) + "\": a clip has no pattern";
            return result;
        }
        // Parsed even if the clip has no repeats, so faulty text is still reported.
        PatternResult pattern = readPattern(*clip.pattern);
        if (!pattern.error.empty()) {
            result.error = "track \"" + std::string(track.name) + "\": " + pattern.error;
            return result;
        }
        for (int repeat = 0; repeat < clip.repeats; ++repeat) {
            // A clip at beat 16 with a 4-beat pattern starts its third repeat at 16 + 2 * 4 = 24.
            double start = clip.beat + repeat * pattern.lengthBeats;
            // Taken by value, because the next repeat needs the parsed notes unshifted.
            for (Note note : pattern.notes) {
                note.beat += start;
                note.velocity *= clip.gain;
                for (int& pitch : note.pitches) {
                    pitch += clip.transpose;
                }
                result.notes.push_back(std::move(note));
            }
        }
    }
    // Clips may overlap or be listed out of order, while the mixer needs ascending beats.
    // Stability keeps simultaneous notes in clip order, which fixes the indices their seeds are
    // made from.
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const Note& a, const Note& b) { return a.beat < b.beat; });
    return result;
}

} // namespace soundtrack

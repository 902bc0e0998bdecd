/*
 * Renders pitched notes by running oscillators through a low-pass filter and adding the result to
 * the stereo buffer. Each voice keeps its oscillators and filters as locals and hands two lambdas
 * to a shared loop: one retunes the filter at a slow control rate, the other makes a sample. The
 * loop owns timing, envelope and velocity, so the lambdas return unscaled sound. Pad and stab
 * share a chord renderer, while the other voices play only the first pitch of the note. A note
 * must therefore carry at least one pitch.
 */
#include "synths.h"

#include "envelope.h"
#include "filter.h"
#include "oscillator.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace soundtrack {
namespace {

constexpr size_t controlInterval = 16; // samples between filter coefficient updates

// Runs a voice over its note and release tail. control(t, opening) is called every controlInterval
// samples with the track's filter opening; sample(t, left, right) once per sample.
template <typename Control, typename Sample>
void addVoice(const Note& note, const VoiceContext& context, StereoBuffer& out, const Adsr& envelope,
              Control control, Sample sample) {
    size_t start = context.sampleOf(note.beat);
    float noteSeconds = static_cast<float>(note.lengthBeats * context.samplesPerBeat) / context.sampleRate;
    // The voice runs past the note's end by the release tail; the loop below also stops at the end
    // of the buffer, cutting a tail that does not fit.
    size_t length = static_cast<size_t>((noteSeconds + envelope.tail()) * context.sampleRate);
    for (size_t i = 0; i < length && start + i < out.frames(); ++i) {
        float t = static_cast<float>(i) / context.sampleRate;
        // True at i = 0, so the filter has its coefficients before the first sample is drawn. At
        // 44.1 kHz an update comes about every 0.36 ms.
        if (i % controlInterval == 0) {
            control(t, context.opening(start + i));
        }
        float left = 0.0f;
        float right = 0.0f;
        sample(t, left, right);
        // Velocity scales the finished sample, after a voice's own saturation, so it does not
        // change how hard the tanh stages are driven.
        float level = envelope.level(t, noteSeconds) * note.velocity;
        // Added rather than assigned, because notes overlap in the same buffer.
        out.left[start + i] += left * level;
        out.right[start + i] += right * level;
    }
}

// Detuned saws spread across the stereo field: the "supersaw" of pads and stabs.
class SuperSaw {
public:
    static constexpr size_t voices = 5;

    SuperSaw(float pitch, float sampleRate, uint32_t seed) {
        // Offsets in semitones, so 0.2 is 20 cents. They are uneven so that the beating between
        // the saws does not fall into one regular pulse.
        constexpr std::array<float, voices> detune{-0.19f, -0.08f, 0.0f, 0.09f, 0.2f};
        Random random(seed);
        for (size_t i = 0; i < voices; ++i) {
            increments[i] = midiToHz(pitch + detune[i]) / sampleRate;
            // Seeded random phases keep the saws from starting in step, and the same seed gives
            // the same sound again.
            oscillators[i] = Oscillator(random.unit());
        }
    }

    // Adds to left and right, so the caller zeroes them once and can sum several chord notes.
    void next(float& left, float& right) {
        // Each saw's two weights add up to 1, so panning moves it without changing its summed
        // level.
        constexpr std::array<float, voices> toLeft{1.0f, 0.25f, 0.6f, 0.85f, 0.1f};
        for (size_t i = 0; i < voices; ++i) {
            float value = oscillators[i].saw(increments[i]);
            left += value * toLeft[i];
            right += value * (1.0f - toLeft[i]);
        }
    }

private:
    std::array<Oscillator, voices> oscillators;
    std::array<float, voices> increments{};
};

// A chord of supersaws through one low-pass per side.
void renderSuperSawChord(const Note& note, const VoiceContext& context, StereoBuffer& out,
                         const Adsr& envelope, float baseHz, float rangeHz, float decaySeconds, float gain) {
    std::vector<SuperSaw> saws;
    for (size_t i = 0; i < note.pitches.size(); ++i) {
        // A different seed per chord note gives each its own set of phases; unsigned wrap-around
        // is harmless here.
        saws.emplace_back(static_cast<float>(note.pitches[i]), context.sampleRate,
                          context.seed + static_cast<uint32_t>(i) * 7919u);
    }
    // The filter carries state from sample to sample, so each side needs its own.
    StateVariableFilter filterLeft;
    StateVariableFilter filterRight;
    // Keeps chords of different sizes at similar loudness. The division by 2 is in integers: a
    // triad has 15 saws and divides the gain by 7.
    float scale = gain / static_cast<float>(note.pitches.size() * SuperSaw::voices / 2);
    addVoice(
        note, context, out, envelope,
        [&](float t, float opening) {
            // A decay of 0 turns the sweep off and leaves the cutoff to the automation alone. With
            // the stab's values and a fully open filter it starts at 7900 Hz and has dropped to
            // about 3475 Hz after 0.18 s.
            float hz =
                baseHz + rangeHz * opening * (decaySeconds > 0.0f ? std::exp(-t / decaySeconds) : 1.0f);
            filterLeft.set(hz / context.sampleRate, 0.15f);
            filterRight.set(hz / context.sampleRate, 0.15f);
        },
        [&](float, float& left, float& right) {
            float sumLeft = 0.0f;
            float sumRight = 0.0f;
            for (SuperSaw& saw : saws) {
                saw.next(sumLeft, sumRight);
            }
            left = filterLeft.lowPass(sumLeft) * scale;
            right = filterRight.lowPass(sumRight) * scale;
        });
}

} // namespace

float midiToHz(float pitch) {
    // Twelve equal steps per octave around A4: 69 gives 440 Hz, 57 gives 220 Hz. Fractional
    // pitches work, which the detuning relies on.
    return 440.0f * std::exp2((pitch - 69.0f) / 12.0f);
}

void renderBass(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float increment = midiToHz(static_cast<float>(note.pitches.front())) / context.sampleRate;
    Oscillator saw;
    Oscillator sub;
    StateVariableFilter filter;
    addVoice(
        note, context, out, {0.003f, 0.12f, 0.8f, 0.02f},
        [&](float t, float opening) {
            // Fully open at velocity 1, the cutoff starts at 2390 Hz and settles at 790 Hz. At
            // opening 0 it stays at 90 Hz.
            float hz = 90.0f + 700.0f * opening + 1600.0f * opening * note.velocity * std::exp(-t / 0.06f);
            filter.set(hz / context.sampleRate, 0.3f);
        },
        [&](float, float& left, float& right) {
            // The sine bypasses the filter, so the fundamental stays even when the cutoff is low.
            float tone = filter.lowPass(saw.saw(increment)) + 0.8f * sub.sine(increment);
            left = right = std::tanh(1.4f * tone) * 0.8f;
        });
}

void renderAcid(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float increment = midiToHz(static_cast<float>(note.pitches.front())) / context.sampleRate;
    // Velocity above 0.9 counts as an accent and widens the sweep: with the filter fully open the
    // onset is at 4260 Hz instead of 2170 Hz.
    float accent = note.velocity > 0.9f ? 1.0f : 0.45f;
    Oscillator saw;
    StateVariableFilter filter;
    addVoice(
        note, context, out, {0.002f, 0.25f, 0.65f, 0.015f},
        [&](float t, float opening) {
            float hz = 160.0f + (300.0f + 3800.0f * accent * std::exp(-t / 0.14f)) * opening;
            filter.set(hz / context.sampleRate, 0.86f);
        },
        [&](float, float& left, float& right) {
            left = right = std::tanh(2.0f * filter.lowPass(saw.saw(increment))) * 0.55f;
        });
}

void renderPad(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    renderSuperSawChord(note, context, out, {0.45f, 1.2f, 0.8f, 0.55f}, 800.0f, 4200.0f, 0.0f, 0.5f);
}

void renderStab(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    renderSuperSawChord(note, context, out, {0.002f, 0.18f, 0.3f, 0.12f}, 900.0f, 7000.0f, 0.18f, 0.8f);
}

void renderLead(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float pitch = static_cast<float>(note.pitches.front());
    Oscillator sawA;
    // Distinct start phases keep the three oscillators from lining up at the onset.
    Oscillator sawB(0.37f);
    Oscillator square(0.71f);
    Oscillator vibrato;
    StateVariableFilter filter;
    float vibratoIncrement = 5.5f / context.sampleRate;
    float baseIncrement = midiToHz(pitch) / context.sampleRate;
    addVoice(
        note, context, out, {0.006f, 0.35f, 0.7f, 0.12f},
        [&](float t, float opening) {
            float hz = 900.0f + 5200.0f * opening * (0.45f + 0.55f * std::exp(-t / 0.35f));
            filter.set(hz / context.sampleRate, 0.3f);
        },
        [&](float t, float& left, float& right) {
            // Vibrato waits 0.25 s, then grows to its full 0.12 semitones at 0.75 s, so short
            // notes stay steady; at 0.5 s the depth is 0.06.
            float depth = std::clamp((t - 0.25f) * 2.0f, 0.0f, 1.0f) * 0.12f;
            float increment = baseIncrement * std::exp2(depth * vibrato.sine(vibratoIncrement) / 12.0f);
            // The two saws sit about 7 cents either side of the pitch and beat slowly, 3.5 times a
            // second at 440 Hz. The square plays an octave below.
            float tone = sawA.saw(increment * 1.004f) + sawB.saw(increment * 0.996f) +
                         0.35f * square.square(increment * 0.5f);
            left = right = filter.lowPass(tone) * 0.4f;
        });
}

void renderPluck(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float increment = midiToHz(static_cast<float>(note.pitches.front())) / context.sampleRate;
    Oscillator pulse;
    Oscillator saw(0.5f);
    StateVariableFilter filter;
    addVoice(
        note, context, out, {0.002f, 0.2f, 0.0f, 0.15f},
        [&](float t, float opening) {
            // Velocity shapes brightness as well as level: at full opening and velocity the cutoff
            // falls from 6750 Hz to about 2640 Hz in 0.09 s.
            float hz = 250.0f + 6500.0f * opening * note.velocity * std::exp(-t / 0.09f);
            filter.set(hz / context.sampleRate, 0.35f);
        },
        [&](float, float& left, float& right) {
            left = right = filter.lowPass(pulse.pulse(increment, 0.3f) + 0.5f * saw.saw(increment)) * 0.45f;
        });
}

} // namespace soundtrack

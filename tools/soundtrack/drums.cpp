/*
 * Synthesises drum hits sample by sample and mixes them into a stereo buffer. Each render function
 * sets up its own phase, noise and filters, then gives addHit a lambda that computes one frame.
 * addHit places the hit, calls the lambda in time order and applies velocity and the closing fade.
 * The lambdas advance running state on each call, so frames cannot be skipped or reordered; none
 * of that state outlives the hit.
 */
#include "drums.h"

#include "filter.h"
#include "oscillator.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace soundtrack {
namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

// Calls sample(t, left, right) for every sample of a hit of the given length, adding the results to
// the buffer from the note's start; the last 20 ms fade out so a cut tail never clicks.
template <typename SampleFunction>
void addHit(const Note& note, const VoiceContext& context, StereoBuffer& out, float seconds,
            SampleFunction sample) {
    size_t start = context.sampleOf(note.beat);
    size_t length = static_cast<size_t>(seconds * context.sampleRate);
    size_t fade = static_cast<size_t>(0.02f * context.sampleRate);
    // The second condition drops whatever would run past the end of the buffer, so a late hit is
    // simply cut short.
    for (size_t i = 0; i < length && start + i < out.frames(); ++i) {
        float t = static_cast<float>(i) / context.sampleRate;
        float left = 0.0f;
        float right = 0.0f;
        sample(t, left, right);
        // At 44100 Hz the fade is 882 frames: the gain is 1 until the last 882 and reaches 1/882
        // on the final one. Comparing i + fade with length, not i with length - fade, avoids
        // unsigned wraparound when the hit is shorter than the fade.
        float edge = i + fade > length ? static_cast<float>(length - i) / static_cast<float>(fade) : 1.0f;
        out.left[start + i] += left * note.velocity * edge;
        out.right[start + i] += right * note.velocity * edge;
    }
}

// Six detuned squares at inharmonic ratios: the metallic core of hats and cymbals.
class Metal {
public:
    explicit Metal(float baseHz) : base(baseHz) {}

    float next(float sampleRate) {
        constexpr std::array<float, 6> ratios{2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
        float sum = 0.0f;
        for (size_t i = 0; i < ratios.size(); ++i) {
            // The step is in cycles per sample. A base of 330 puts the lowest square at 660 Hz and
            // the highest near 2709 Hz.
            sum += oscillators[i].square(base * ratios[i] / sampleRate);
        }
        return sum / 6.0f;
    }

private:
    float base;
    std::array<Oscillator, 6> oscillators{};
};

// Independent noise for each side, each through its own filter: wide cymbals, claps and sweeps.
class StereoNoise {
public:
    struct Sample {
        float whiteLeft, whiteRight;                              // the unfiltered noise
        StateVariableFilter::Outputs filteredLeft, filteredRight; // through each side's filter
    };

    // The right seed is derived from the left with wrapping 32-bit arithmetic. An even seed gives
    // an odd one and the reverse, so the two sides never start from the same seed.
    explicit StereoNoise(uint32_t seed) : left(seed), right(seed * 747796405u + 2891336453u) {}

    // Cutoffs as fractions of the sample rate; the sides differ a little for width.
    void set(float cutoffLeft, float cutoffRight, float resonance) {
        filterLeft.set(cutoffLeft, resonance);
        filterRight.set(cutoffRight, resonance);
    }

    Sample next() {
        float whiteLeft = left.bipolar();
        float whiteRight = right.bipolar();
        // Each white sample is drawn once and used twice, so a caller mixing raw and filtered
        // noise gets both from the same instant.
        return {whiteLeft, whiteRight, filterLeft.process(whiteLeft), filterRight.process(whiteRight)};
    }

private:
    Random left;
    Random right;
    StateVariableFilter filterLeft;
    StateVariableFilter filterRight;
};

} // namespace

void renderKick(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float phase = 0.0f;
    Random noise(context.seed);
    StateVariableFilter click;
    click.set(4000.0f / context.sampleRate, 0.0f);
    addHit(note, context, out, 0.5f, [&](float t, float& left, float& right) {
        // The pitch drops from 46 + 130 + 60 = 236 Hz towards 46 Hz. The 4 ms term shapes the
        // attack, the 28 ms term the audible fall.
        float hz = 46.0f + 130.0f * std::exp(-t / 0.028f) + 60.0f * std::exp(-t / 0.004f);
        // Phase is accumulated in cycles because the frequency changes: sin(twoPi * hz * t) would
        // give the wrong pitch while hz is falling.
        phase += hz / context.sampleRate;
        float body = std::sin(twoPi * phase) * std::exp(-t / 0.3f);
        float transient = click.highPass(noise.bipolar()) * std::exp(-t / 0.0025f) * 0.5f;
        // tanh rounds off the peaks and keeps the result within 0.95 before velocity is applied.
        left = right = std::tanh(1.8f * (body + transient)) * 0.95f;
    });
}

void renderSnare(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float phase = 0.0f;
    Random noise(context.seed);
    StateVariableFilter band;
    band.set(3800.0f / context.sampleRate, 0.2f);
    StateVariableFilter low;
    low.set(180.0f / context.sampleRate, 0.0f);
    addHit(note, context, out, 0.45f, [&](float t, float& left, float& right) {
        // The body falls from 255 Hz to 185 Hz with a 15 ms time constant.
        phase += (185.0f + 70.0f * std::exp(-t / 0.015f)) / context.sampleRate;
        float body = std::sin(twoPi * phase) * std::exp(-t / 0.06f) * 0.7f;
        float white = noise.bipolar();
        // Both filters must receive the same noise sample. Their sum is a peak around 3800 Hz over
        // a quieter layer of everything above about 180 Hz.
        float rattle = (band.bandPass(white) * 1.3f + low.highPass(white) * 0.35f) * std::exp(-t / 0.13f);
        left = right = std::tanh(1.4f * (body + rattle));
    });
}

void renderClap(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    StereoNoise noise(context.seed);
    noise.set(1150.0f / context.sampleRate, 1250.0f / context.sampleRate, 0.45f);
    addHit(note, context, out, 0.4f, [&](float t, float& left, float& right) {
        constexpr std::array<float, 3> bursts{0.0f, 0.006f, 0.012f};
        float envelope = 0.0f;
        for (float burst : bursts) {
            // Each burst adds nothing before its own start. At 6 ms the first has decayed to about
            // 0.18 as the second enters at 1, so the envelope jumps to about 1.18.
            envelope += t >= burst ? std::exp(-(t - burst) / 0.0035f) : 0.0f;
        }
        constexpr float tailStart = 0.012f;
        // The long tail enters together with the third burst, so the envelope rises by 2 at 12 ms.
        envelope += t >= tailStart ? std::exp(-(t - tailStart) / 0.1f) : 0.0f;
        StereoNoise::Sample sample = noise.next();
        left = sample.filteredLeft.band * envelope * 1.6f;
        right = sample.filteredRight.band * envelope * 1.6f;
    });
}

void renderHat(const Note& note, const VoiceContext& context, StereoBuffer& out, float decaySeconds) {
    Random noise(context.seed);
    Metal metal(330.0f);
    StateVariableFilter high;
    high.set(7500.0f / context.sampleRate, 0.25f);
    // Five time constants bring the level down to about 0.7% before the 20 ms fade begins. A decay
    // of 0.05 s gives a hit of 0.27 s. decaySeconds must be above zero, as it is also a divisor.
    addHit(note, context, out, decaySeconds * 5.0f + 0.02f, [&](float t, float& left, float& right) {
        float source = metal.next(context.sampleRate) + 0.6f * noise.bipolar();
        left = right = high.highPass(source) * std::exp(-t / decaySeconds) * 0.8f;
    });
}

void renderCrash(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    StereoNoise noise(context.seed);
    noise.set(4200.0f / context.sampleRate, 4600.0f / context.sampleRate, 0.1f);
    Metal metal(470.0f);
    StateVariableFilter ringFilter;
    ringFilter.set(4400.0f / context.sampleRate, 0.1f);
    addHit(note, context, out, 3.2f, [&](float t, float& left, float& right) {
        // A 1 ms linear ramp avoids a step at the start. After it, a 30 ms splash and a 0.8 s wash
        // begin with equal weight.
        float envelope =
            std::min(t / 0.001f, 1.0f) * (0.6f * std::exp(-t / 0.8f) + 0.6f * std::exp(-t / 0.03f));
        // The ring is computed once per frame and shared by both sides, so it stays in the centre
        // while the noise supplies the width.
        float ring = ringFilter.highPass(metal.next(context.sampleRate)) * 0.5f;
        StereoNoise::Sample sample = noise.next();
        left = (sample.filteredLeft.high + ring) * envelope * 0.7f;
        right = (sample.filteredRight.high + ring) * envelope * 0.7f;
    });
}

void renderImpact(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float phase = 0.0f;
    StereoNoise noise(context.seed);
    noise.set(1800.0f / context.sampleRate, 2000.0f / context.sampleRate, 0.1f);
    addHit(note, context, out, 2.6f, [&](float t, float& left, float& right) {
        // The boom sinks from 124 Hz to 34 Hz.
        phase += (34.0f + 90.0f * std::exp(-t / 0.12f)) / context.sampleRate;
        float boom = std::sin(twoPi * phase) * std::exp(-t / 0.8f);
        float burst = std::exp(-t / 0.22f) * 0.7f;
        float snap = std::exp(-t / 0.012f) * 0.5f;
        StereoNoise::Sample sample = noise.next();
        // Each side is saturated after mixing, so the loud boom also compresses the noise on top
        // of it. The unfiltered snap dies away in a few hundredths of a second, leaving the
        // low-passed burst and the boom.
        left = std::tanh(1.5f * (boom + sample.filteredLeft.low * burst + sample.whiteLeft * snap));
        right = std::tanh(1.5f * (boom + sample.filteredRight.low * burst + sample.whiteRight * snap));
    });
}

void renderTom(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    float phase = 0.0f;
    // The note must carry at least one pitch; any further ones are ignored.
    float hz = midiToHz(static_cast<float>(note.pitches.front()));
    Random noise(context.seed);
    StateVariableFilter band;
    band.set(2 * hz / context.sampleRate, 0.3f);
    addHit(note, context, out, 0.7f, [&](float t, float& left, float& right) {
        // The pitch starts at 1.7 times the note's frequency and settles onto it: a 110 Hz note
        // begins at 187 Hz.
        phase += hz * (1.0f + 0.7f * std::exp(-t / 0.035f)) / context.sampleRate;
        float body = std::sin(twoPi * phase) * std::exp(-t / 0.2f);
        float skin = band.bandPass(noise.bipolar()) * std::exp(-t / 0.012f) * 0.6f;
        left = right = std::tanh(1.3f * (body + skin));
    });
}

void renderRiser(const Note& note, const VoiceContext& context, StereoBuffer& out) {
    StereoNoise noise(context.seed);
    // A zero length gives addHit no frames to visit, so the division by seconds below is never
    // reached.
    float seconds = static_cast<float>(note.lengthBeats * context.samplesPerBeat) / context.sampleRate;
    int counter = 0;
    addHit(note, context, out, seconds, [&](float t, float& left, float& right) {
        float progress = std::min(t / seconds, 1.0f);
        // Setting the filters costs a tangent per side, so it is done on every sixteenth frame.
        // The counter starts at 0, which makes the first frame set them before any noise is
        // filtered.
        if (counter++ % 16 == 0) {
            // The sweep is exponential, so it rises by equal musical intervals in equal times: 250
            // Hz at the start, about 1581 Hz halfway and 10000 Hz at the end.
            float cutoff = 250.0f * std::pow(40.0f, progress) / context.sampleRate;
            noise.set(cutoff, cutoff * 1.05f, 0.55f);
        }
        // Cut away just before the downbeat, so the hit it leads to lands in a moment of space.
        float cut = std::clamp((seconds - 0.03f - t) / 0.08f, 0.0f, 1.0f);
        float level = progress * progress * cut;
        StereoNoise::Sample sample = noise.next();
        left = sample.filteredLeft.band * level * 1.5f;
        right = sample.filteredRight.band * level * 1.5f;
    });
}

} // namespace soundtrack

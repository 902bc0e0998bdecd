/*
 * Renders a score into an unmastered stereo mix. All tracks are first expanded into notes, because
 * the ducking curve needs the kicks of every kick track before any audio is finished. Worker
 * threads then render runs of notes into separate buffers, and the worker completing a track's
 * last run assembles it, applies level, ducking and pan, and queues it for the buses. Once the
 * workers have joined, the delay and hall sends are processed into the dry sum and the master
 * volume is applied. Notes, ducking and layouts are only read while workers run; a mutex guards
 * the progress they share.
 */
#include "mix.h"

#include "pattern.h"
#include "space.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <numeric>
#include <optional>
#include <thread>

namespace soundtrack {
namespace {

constexpr size_t automationInterval = 64; // samples between evaluations of the level automation

// Everything the tracks feed: the dry stereo sum and the mono sends of the two effect buses.
struct Buses {
    StereoBuffer dry;
    std::vector<float> delay;
    std::vector<float> hall;

    explicit Buses(size_t frames) : dry(frames), delay(frames, 0.0f), hall(frames, 0.0f) {}
};

// Beats are absolute score positions, and sample 0 of the render lies at fromBeat. At 120 bpm and
// 44100 Hz a beat is 22050 samples.
struct Timing {
    float sampleRate;
    double samplesPerBeat;
    double fromBeat;
    double toBeat;
    size_t frames;
};

// Gain reduction of the sidechain, 0 ... 1: full 3 ms after each kick, released over ~0.3 s.
std::vector<float> duckingCurve(const std::vector<Note>& kicks, const Timing& timing) {
    std::vector<float> curve(timing.frames, 0.0f);
    for (size_t k = 0; k < kicks.size(); ++k) {
        double beat = kicks[k].beat - timing.fromBeat;
        // Each kick owns the samples up to the next one, which requires kicks sorted by beat. The
        // last one gets a far-off end and runs to the end of the render.
        double next = k + 1 < kicks.size() ? kicks[k + 1].beat - timing.fromBeat : 1e9;
        // A kick before the range is skipped only if its successor is also before it; otherwise
        // its release still reaches into the excerpt.
        if (next < 0.0) {
            continue;
        }
        long first = std::lround(beat * timing.samplesPerBeat);
        long last = std::lround(next * timing.samplesPerBeat);
        // n starts at 0 for an earlier kick, but t still counts from the kick itself, so the
        // release enters at the right depth.
        for (long n = std::max(first, 0L); n < last && n < static_cast<long>(timing.frames); ++n) {
            float t = static_cast<float>(n - first) / timing.sampleRate;
            // Halfway up the attack, at 1.5 ms, this gives about 0.49; at 3 ms about 0.97, at 110
            // ms 0.37 and at 300 ms 0.07.
            curve[static_cast<size_t>(n)] = std::min(t / 0.003f, 1.0f) * std::exp(-t / 0.11f);
        }
    }
    return curve;
}

// Depends only on the track and the note's index in the whole track, so a note gets the same seed
// whichever part or thread renders it and wherever an excerpt begins.
uint32_t noteSeed(size_t track, size_t note) {
    uint32_t seed =
        static_cast<uint32_t>(track + 1) * 0x9e3779b1u ^ static_cast<uint32_t>(note) * 0x85ebca77u;
    return seed ^ (seed >> 15);
}

// Notes are rendered in parts of about this many beats, several parts of a track at once.
constexpr double partBeats = 32.0;
// Longer than any voice rings after its note ends (crash and impact decays, the pad's release).
constexpr double tailBeats = 12.0;

// A run of a track's notes rendered into one buffer of its own.
struct Part {
    size_t track;
    size_t firstNote; // notes [firstNote, endNote) of the track
    size_t endNote;
    size_t start; // sample of the render at which the part's buffer begins
    size_t frames;
};

// Expects notes sorted by beat, as trackNotes returns them. A part opens at a note rather than on
// a fixed grid: notes at beats 0, 16, 32 and 40 make one part from 0 and one from 32. Parts may
// overlap in time, since the tail of one rings into the next. A track without notes in the range
// yields no parts.
std::vector<Part> splitIntoParts(size_t track, const std::vector<Note>& notes, const Timing& timing) {
    std::vector<Part> parts;
    double partStart = 0.0;
    double end = 0.0;
    for (size_t k = 0; k < notes.size(); ++k) {
        const Note& note = notes[k];
        if (note.beat < timing.fromBeat || note.beat >= timing.toBeat) {
            continue;
        }
        if (parts.empty() || note.beat >= partStart + partBeats) {
            partStart = note.beat;
            // Adding 0.5 rounds to the nearest sample; the range check above keeps the value from
            // being negative.
            size_t start = static_cast<size_t>((note.beat - timing.fromBeat) * timing.samplesPerBeat + 0.5);
            parts.push_back({track, k, k, start, 0});
            end = note.beat;
        }
        parts.back().endNote = k + 1;
        // The maximum matters because a long early note can outlast the notes that follow it.
        end = std::max(end, note.beat + note.lengthBeats + tailBeats);
        // Tails are cut at the end of the render, so finishTrack can add the buffer without
        // checking bounds.
        size_t last =
            std::min(timing.frames, static_cast<size_t>((end - timing.fromBeat) * timing.samplesPerBeat) + 1);
        parts.back().frames = last - parts.back().start;
    }
    return parts;
}

// Reads shared data as const and fills a buffer of its own, which is why workers call it without
// holding the lock.
StereoBuffer renderPart(const Track& track, const std::vector<Note>& notes, const Part& part,
                        const Timing& timing) {
    StereoBuffer out(part.frames);
    for (size_t k = part.firstNote; k < part.endNote; ++k) {
        if (notes[k].beat < timing.fromBeat || notes[k].beat >= timing.toBeat) {
            continue;
        }
        VoiceContext context{timing.sampleRate, timing.samplesPerBeat, timing.fromBeat,
                             part.start,        &track.cutoff,         noteSeed(part.track, k)};
        renderNote(track.instrument, notes[k], context, out);
    }
    return out;
}

// Sums a track's parts in order, then applies its level automation, the ducking and its pan.
StereoBuffer finishTrack(const Track& track, std::vector<StereoBuffer>& parts,
                         const std::vector<Part>& layout, const std::vector<float>& ducking,
                         const Timing& timing) {
    StereoBuffer out(timing.frames);
    for (size_t p = 0; p < parts.size(); ++p) {
        for (size_t i = 0; i < parts[p].frames(); ++i) {
            // Adding, not assigning, lets a part's tail overlap the start of the next part. parts
            // and layout must share the same indices.
            out.left[layout[p].start + i] += parts[p].left[i];
            out.right[layout[p].start + i] += parts[p].right[i];
        }
        // Frees the part as soon as it is summed, to hold down peak memory.
        parts[p] = StereoBuffer();
    }
    // Constant-power pan, scaled so that the centre leaves the level unchanged: pan 0 gives a
    // factor of 1 on both sides, pan -1 gives about 1.414 on the left and 0 on the right.
    float angle = (std::clamp(track.pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    float toLeft = std::cos(angle) * std::numbers::sqrt2_v<float>;
    float toRight = std::sin(angle) * std::numbers::sqrt2_v<float>;
    float volume = 1.0f;
    for (size_t n = 0; n < timing.frames; ++n) {
        // The automation is evaluated at sample 0 and then held for 64 samples, about 1.5 ms at
        // 44100 Hz.
        if (n % automationInterval == 0) {
            volume =
                automationAt(track.volume, timing.fromBeat + static_cast<double>(n) / timing.samplesPerBeat);
        }
        // duck scales the curve's depth: at a curve value of 0.97, a duck of 1 leaves 3 % of the
        // level and a duck of 0.5 about half.
        float gain = track.gain * volume * (1.0f - track.duck * ducking[n]);
        out.left[n] *= gain * toLeft;
        out.right[n] *= gain * toRight;
    }
    return out;
}

// The sends are taken after gain, ducking and pan, so a ducked track also feeds less into the
// effects. The caller must hold the mutex in renderTracks, because the buses are shared.
void addToBuses(const Track& track, const StereoBuffer& rendered, Buses& buses) {
    for (size_t n = 0; n < rendered.frames(); ++n) {
        buses.dry.left[n] += rendered.left[n];
        buses.dry.right[n] += rendered.right[n];
        float mono = 0.5f * (rendered.left[n] + rendered.right[n]);
        buses.delay[n] += mono * track.delaySend;
        buses.hall[n] += mono * track.reverbSend;
    }
}

// Voice-seconds of a track, weighted by its sound's oscillator count.
double renderCost(const Track& track, const std::vector<Note>& notes) {
    bool supersaw = track.instrument == Instrument::Pad || track.instrument == Instrument::Stab;
    double cost = 0.0;
    for (const Note& note : notes) {
        // A rough weight for ordering only, with 4 beats allowed for ringing. An 8-beat pad chord
        // of four pitches costs 12 * 4 * 5 = 240, a one-beat single note of another sound 5. Notes
        // outside the rendered range count too.
        cost += (note.lengthBeats + 4.0) * static_cast<double>(note.pitches.size()) * (supersaw ? 5.0 : 1.0);
    }
    return cost;
}

// Renders the tracks' parts on several threads, the costliest track first and all its parts at
// once, so only a few tracks are in memory at a time. A track is summed from its parts in order
// and the tracks join the buses in that same fixed order, so the floating-point sums, and with
// them the output bytes, do not depend on the thread count or on which part finishes first.
void renderTracks(const Score& score, const std::vector<std::vector<Note>>& notes,
                  const std::vector<float>& ducking, const Timing& timing, const MixOptions& options,
                  Buses& buses) {
    size_t trackCount = score.tracks.size();
    std::vector<size_t> addOrder(trackCount);
    std::iota(addOrder.begin(), addOrder.end(), size_t{0});
    std::vector<double> costs;
    std::vector<std::vector<Part>> layouts;
    for (size_t t = 0; t < trackCount; ++t) {
        costs.push_back(renderCost(score.tracks[t], notes[t]));
        layouts.push_back(splitIntoParts(t, notes[t], timing));
    }
    // Stable, so tracks of equal cost keep their score order and the order of the bus sums stays
    // fixed.
    std::stable_sort(addOrder.begin(), addOrder.end(),
                     [&](size_t a, size_t b) { return costs[a] > costs[b]; });
    std::vector<std::pair<size_t, size_t>> jobs; // (track, part)
    for (size_t t : addOrder) {
        for (size_t p = 0; p < layouts[t].size(); ++p) {
            jobs.emplace_back(t, p);
        }
    }

    // Guards nextJob, nextToAdd, partsLeft, finished and the buses, as well as the storing of
    // parts in rendered.
    std::mutex mutex;
    std::vector<std::vector<StereoBuffer>> rendered(trackCount);
    std::vector<size_t> partsLeft(trackCount);
    for (size_t t = 0; t < trackCount; ++t) {
        // Sized before the threads start, so workers fill existing slots and the vectors never
        // reallocate under them.
        rendered[t].resize(layouts[t].size());
        partsLeft[t] = layouts[t].size();
    }
    std::vector<std::optional<StereoBuffer>> finished(trackCount);
    size_t nextJob = 0;
    size_t nextToAdd = 0;
    // Call with the mutex held. A finished track waits until all before it in addOrder have been
    // added: with the order 2, 0, 1, track 0 finishing first stays in memory until track 2 is
    // done, then both are added. The progress callback also runs under the lock, so its calls
    // never overlap, but a slow one holds up the workers.
    auto addFinishedTracks = [&] {
        for (; nextToAdd < trackCount && finished[addOrder[nextToAdd]]; ++nextToAdd) {
            size_t t = addOrder[nextToAdd];
            addToBuses(score.tracks[t], *finished[t], buses);
            finished[t].reset();
            if (options.progress) {
                options.progress("track " + std::to_string(nextToAdd + 1) + "/" + std::to_string(trackCount) +
                                 " " + std::string(score.tracks[t].name));
            }
        }
    };
    {
        std::lock_guard lock(mutex);
        // These tracks have no jobs, so no worker would ever mark them finished, and every track
        // after them in addOrder would wait for good.
        for (size_t t = 0; t < trackCount; ++t) {
            if (partsLeft[t] == 0) {
                finished[t] = StereoBuffer(); // silent in this range: adds nothing
            }
        }
        addFinishedTracks();
    }
    auto worker = [&] {
        for (;;) {
            std::pair<size_t, size_t> job;
            {
                std::lock_guard lock(mutex);
                if (nextJob == jobs.size()) {
                    return;
                }
                job = jobs[nextJob++];
            }
            auto [t, p] = job;
            StereoBuffer part = renderPart(score.tracks[t], notes[t], layouts[t][p], timing);
            bool last;
            {
                std::lock_guard lock(mutex);
                rendered[t][p] = std::move(part);
                // Counting down under the lock lets exactly one worker see zero. No other thread
                // touches rendered[t] after that, so finishTrack can use it unlocked.
                last = --partsLeft[t] == 0;
            }
            if (!last) {
                continue;
            }
            StereoBuffer track = finishTrack(score.tracks[t], rendered[t], layouts[t], ducking, timing);
            std::lock_guard lock(mutex);
            finished[t] = std::move(track);
            addFinishedTracks();
        }
    };
    std::vector<std::thread> threads;
    // A thread count of 0 still starts one worker.
    for (unsigned i = 0; i < std::max(1u, options.threads); ++i) {
        threads.emplace_back(worker);
    }
    // The workers hold references to locals of this function, and the buses are complete only
    // after the last join.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace

MixResult mixScore(const Score& score, const MixOptions& options) {
    MixResult result;
    double toBeat = options.toBeat < 0.0 ? score.lengthBeats : options.toBeat;
    // Written as negated comparisons so that NaN is rejected as well.
    if (!(score.bpm > 0.0) || !(toBeat > options.fromBeat) || options.fromBeat < 0.0) {
        result.error = "the score's tempo and the rendered beat range must be positive";
        return result;
    }
    double samplesPerBeat = static_cast<double>(options.sampleRate) * 60.0 / score.bpm;
    Timing timing{options.sampleRate, samplesPerBeat, options.fromBeat, toBeat,
                  static_cast<size_t>(std::llround((toBeat - options.fromBeat) * samplesPerBeat))};
    std::vector<std::vector<Note>> notes;
    std::vector<Note> kicks;
    for (const Track& track : score.tracks) {
        TrackResult expanded = trackNotes(track);
        if (!expanded.error.empty()) {
            result.error = expanded.error;
            return result;
        }
        if (track.instrument == Instrument::Kick) {
            kicks.insert(kicks.end(), expanded.notes.begin(), expanded.notes.end());
        }
        notes.push_back(std::move(expanded.notes));
    }
    // Each track's notes are sorted, but joining several kick tracks breaks the order duckingCurve
    // relies on.
    std::stable_sort(kicks.begin(), kicks.end(),
                     [](const Note& a, const Note& b) { return a.beat < b.beat; });
    std::vector<float> ducking = duckingCurve(kicks, timing);
    Buses buses(timing.frames);
    renderTracks(score, notes, ducking, timing, options, buses);
    // The echo time is three quarters of a beat, 0.375 s at 120 bpm.
    addPingPongDelay(buses.delay, static_cast<float>(0.75 * 60.0 / score.bpm), 0.38f, options.sampleRate,
                     buses.dry);
    addHall(buses.hall, 2.6f, options.sampleRate, buses.dry);
    // Applied after both effects, so a fade of the master volume takes the echoes and the hall
    // down with it.
    for (size_t n = 0; n < timing.frames; ++n) {
        float volume =
            automationAt(score.masterVolume, options.fromBeat + static_cast<double>(n) / samplesPerBeat);
        buses.dry.left[n] *= volume;
        buses.dry.right[n] *= volume;
    }
    result.audio = std::move(buses.dry);
    return result;
}

} // namespace soundtrack

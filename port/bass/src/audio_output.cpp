/*
 * Mixes every playing stream into one SDL audio device. SDL calls fill on its audio thread; fill
 * turns the byte count into frames, and mix lets each stream add its samples to 32-bit sums before
 * they are clamped to 16 bits. Opening the device settles the format, the mix buffer's size and
 * the latency that mix relies on. The map of streams changes only under the device lock, which
 * keeps the callback out.
 */
#include "audio_output.h"

#include <bass.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int outputChannels = 2;
constexpr Uint16 bufferFrames = 1024; // 23 ms at 44.1 kHz: the latency the heard position allows for
constexpr std::int64_t nsPerSecond = 1'000'000'000;

// Two streams at 30000 sum to 60000, which becomes 32767 here; a plain cast would wrap it to
// -5536.
std::int16_t saturated(std::int32_t sample) {
    return std::int16_t(std::clamp<std::int32_t>(sample, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

} // namespace

std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int AudioOutput::open(DWORD freq) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return BASS_ERROR_DRIVER;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = int(freq);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = outputChannels;
    wanted.samples = bufferFrames;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so this format holds throughout.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return BASS_ERROR_DRIVER;
    }
    // 1024 frames at 44100 Hz give 23219954 ns.
    latencyNs = std::int64_t(obtained.samples) * nsPerSecond / obtained.freq;
    sum.resize(std::size_t(obtained.samples) * obtained.channels);
    // SDL opens the device paused, so the callback first runs once latencyNs and sum are set.
    SDL_PauseAudioDevice(device, 0);
    return BASS_OK;
}

DWORD AudioOutput::add(std::unique_ptr<Stream> stream) {
    const DWORD handle = nextHandle++;
    // The lambda returns a bool because whileHeld stores its result, which a void call could not
    // supply.
    whileHeld([&] { return streams.emplace(handle, std::move(stream)).second; });
    return handle;
}

bool AudioOutput::remove(DWORD handle) {
    std::unique_ptr<Stream> removed;
    const bool found = whileHeld([&] {
        const auto it = streams.find(handle);
        if (it == streams.end()) {
            return false;
        }
        removed = std::move(it->second);
        streams.erase(it);
        return true;
    });
    return found; // the stream is destroyed here, outside the callback's lock
}

Stream* AudioOutput::find(DWORD handle) const {
    const auto it = streams.find(handle);
    return it == streams.end() ? nullptr : it->second.get();
}

void SDLCALL AudioOutput::fill(void* self, Uint8* out, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // The cap keeps a callback within sum and each stream's own buffer, both sized from
    // obtained.samples.
    const std::size_t frames =
        std::min(std::size_t(bytes) / (sizeof(std::int16_t) * output->obtained.channels),
                 std::size_t(output->obtained.samples));
    output->mix(reinterpret_cast<std::int16_t*>(out), frames);
}

// What is written now is heard once the buffer queued ahead of it has played.
void AudioOutput::mix(std::int16_t* out, std::size_t frames) {
    const std::int64_t audibleAtNs = monotonicNs() + latencyNs;
    const std::size_t samples = frames * obtained.channels;
    // Streams add to what is there, so the sums must start from zero.
    std::fill_n(sum.begin(), samples, 0);
    for (auto& entry : streams) {
        entry.second->render(sum.data(), frames, audibleAtNs);
    }
    std::transform(sum.begin(), sum.begin() + std::ptrdiff_t(samples), out, saturated);
}

/*
 * Renders one stream into the shared mix. Decoded PCM goes straight to the output buffer when the
 * formats match, and otherwise through an SDL audio stream that changes rate and channels. Each
 * rendered buffer is then reported to the clock, from which heardFrame derives the position. A
 * seek has to move decoder, converter and clock together.
 */
#include "stream.h"

#include <algorithm>

namespace {

constexpr std::size_t decodeChunkFrames = 1152; // one MPEG-1 layer III frame

} // namespace

// The parameter is empty once moved from, so later initialisers read this->decoder, which is
// declared first and therefore already set.
Stream::Stream(std::unique_ptr<Mp3Decoder> decoder, const SDL_AudioSpec& output)
    : decoder(std::move(decoder)), outputChannels(output.channels),
      outputPcm(std::size_t(output.samples) * output.channels), clock(output.freq, this->decoder->rate()) {
    const int channels = this->decoder->channels();
    if (this->decoder->rate() != output.freq || channels != output.channels) {
        converter = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), int(this->decoder->rate()),
                                       AUDIO_S16SYS, output.channels, output.freq);
        converterReady = converter != nullptr;
        decodedPcm.resize(decodeChunkFrames * std::size_t(channels));
    }
}

Stream::~Stream() {
    if (converter) {
        SDL_FreeAudioStream(converter);
    }
}

bool Stream::seek(std::int64_t frame) {
    // The decoder goes first, so a failed seek leaves the converter and clock as they were.
    if (!decoder->seek(frame)) {
        return false;
    }
    if (converter) {
        // Drops audio converted from before the seek, which would otherwise be played first.
        SDL_AudioStreamClear(converter);
    }
    decoderEnded = false;
    clock.restart(frame);
    return true;
}

std::int64_t Stream::heardFrame(std::int64_t nowNs) const {
    return std::min(clock.heard(nowNs), decoder->lengthFrames());
}

std::size_t Stream::produceConverted(std::int16_t* out, std::size_t frames) {
    const int frameBytes = outputChannels * int(sizeof(std::int16_t));
    const int wantedBytes = int(frames) * frameBytes;
    // One read can serve several callbacks: 1152 frames at 22050 Hz become about 2304 at 44100 Hz,
    // more than two buffers of 1024.
    while (SDL_AudioStreamAvailable(converter) < wantedBytes && !decoderEnded) {
        const std::size_t decoded = decoder->read(decodedPcm.data(), decodeChunkFrames);
        if (decoded == 0) {
            // Flushing releases the samples the converter still holds back for resampling;
            // decoderEnded then stops further reads until a seek.
            SDL_AudioStreamFlush(converter);
            decoderEnded = true;
            break;
        }
        const int decodedBytes = int(decoded * std::size_t(decoder->channels()) * sizeof(std::int16_t));
        SDL_AudioStreamPut(converter, decodedPcm.data(), decodedBytes);
    }
    const int got = SDL_AudioStreamGet(converter, out, wantedBytes);
    return got > 0 ? std::size_t(got / frameBytes) : 0;
}

std::size_t Stream::produce(std::int16_t* out, std::size_t frames) {
    return converter ? produceConverted(out, frames) : decoder->read(out, frames);
}

void Stream::render(std::int32_t* mix, std::size_t frames, std::int64_t audibleAtNs) {
    if (!playing) {
        return;
    }
    const std::size_t produced = produce(outputPcm.data(), frames);
    const std::size_t samples = produced * std::size_t(outputChannels);
    for (std::size_t i = 0; i < samples; ++i) {
        mix[i] += outputPcm[i];
    }
    // Silence after the end is handed over too, so the position runs on to the end and stops there.
    clock.handedOver(audibleAtNs, std::int64_t(frames));
}

#pragma once
// One playing MP3 stream: its decoder, the conversion to the output's format where the two differ, and
// the clock of what has been heard. Positions are sample frames of the stream's own format.
//
// render runs on the audio thread; play and seek run with the output locked, so never during render;
// heardFrame may run at any time.

#include "mp3_decoder.h"
#include "playback_clock.h"

#include <SDL.h>

#include <memory>
#include <vector>

class Stream {
public:
    // output: the format of the device (16-bit), with samples the frames of each callback.
    Stream(std::unique_ptr<Mp3Decoder> decoder, const SDL_AudioSpec& output);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool valid() const { return converterReady; }
    long rate() const { return decoder->rate(); }
    int bytesPerFrame() const { return decoder->channels() * int(sizeof(std::int16_t)); }
    std::int64_t lengthFrames() const { return decoder->lengthFrames(); }

    void play() { playing = true; }
    bool seek(std::int64_t frame);
    std::int64_t heardFrame(std::int64_t nowNs) const;
    // Played and not yet heard to its end.
    bool playingAt(std::int64_t nowNs) const { return playing && heardFrame(nowNs) < lengthFrames(); }

    // Adds frames output frames of this stream to mix (interleaved, output channels), silence once it
    // has ended, and records them as audible at audibleAtNs.
    void render(std::int32_t* mix, std::size_t frames, std::int64_t audibleAtNs);

private:
    std::size_t produce(std::int16_t* out, std::size_t frames);
    std::size_t produceConverted(std::int16_t* out, std::size_t frames);

    std::unique_ptr<Mp3Decoder> decoder;
    SDL_AudioStream* converter = nullptr; // null when the stream already has the output's format
    bool converterReady = true;
    bool decoderEnded = false; // the converter has been flushed
    int outputChannels;
    std::vector<std::int16_t> outputPcm;  // one callback's frames in the output's format
    std::vector<std::int16_t> decodedPcm; // decoder frames on their way into the converter
    PlaybackClock clock;
    bool playing = false;
};

#pragma once

#include "voice.h"

namespace soundtrack {

// Drums synthesised from oscillators and noise; each adds one hit to the buffer at the note's start.
void renderKick(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderSnare(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderClap(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderHat(const Note& note, const VoiceContext& context, StereoBuffer& out, float decaySeconds);
void renderCrash(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderImpact(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderTom(const Note& note, const VoiceContext& context, StereoBuffer& out);
// A noise sweep rising over the note's whole length, arriving at its end.
void renderRiser(const Note& note, const VoiceContext& context, StereoBuffer& out);

} // namespace soundtrack

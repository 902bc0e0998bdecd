#pragma once

#include "voice.h"

namespace soundtrack {

// Pitched voices: subtractive (oscillators through a resonant state-variable filter) with the
// track's cutoff automation opening the filter.
void renderBass(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderAcid(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderPad(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderLead(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderPluck(const Note& note, const VoiceContext& context, StereoBuffer& out);
void renderStab(const Note& note, const VoiceContext& context, StereoBuffer& out);

} // namespace soundtrack

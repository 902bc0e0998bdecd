/*
 * Computes an envelope level directly from time: the held curve until the note ends, then an
 * exponential fall from wherever that curve stood.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {
namespace {

float held(const Adsr& envelope, float time) {
    if (time < envelope.attack) {
        return time / envelope.attack;
    }
    float sinceAttack = time - envelope.attack;
    return envelope.sustain + (1.0f - envelope.sustain) * std::exp(-sinceAttack / envelope.decay);
}

} // namespace

float Adsr::level(float time, float noteLength) const {
    if (time < 0.0f) {
        return 0.0f;
    }
    if (time < noteLength) {
        return held(*this, time);
    }
    // With attack 0.1, a note of 0.05 releases from 0.5.
    float atEnd = held(*this, std::max(noteLength, 0.0f));
    return atEnd * std::exp(-(time - noteLength) / release);
}

} // namespace soundtrack

/*
 * Looks up automation by a linear scan over keys, which must be sorted by rising beat.
 */
#include "score.h"

namespace soundtrack {

float automationAt(const std::vector<Key>& keys, double beat, float whenEmpty) {
    if (keys.empty()) {
        return whenEmpty;
    }
    if (beat <= keys.front().beat) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // Strict comparison skips a span of zero length, so two keys on one beat make a jump
        // without dividing by zero.
        if (beat < keys[i].beat) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            double u = (beat - a.beat) / (b.beat - a.beat);
            return static_cast<float>(static_cast<double>(a.value) +
                                      u * static_cast<double>(b.value - a.value));
        }
    }
    return keys.back().value;
}

} // namespace soundtrack

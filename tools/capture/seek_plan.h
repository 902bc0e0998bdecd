#pragma once
// Which of the frames run before a kept one must still be drawn. Within a part every frame draws what
// it samples before sampling it, so a frame run with drawing skipped leaves nothing a later frame of
// the same part shows. Across a change of the active parts a shared target can carry a picture: the
// environment cube that Part52 samples is the one the part before it drew last. So the frames around
// every change of the active parts are drawn; every other frame only advances the show's state (its
// random draws, animations and accumulated values), which does not depend on drawing.

#include "frame_schedule.h"

#include <cstdint>
#include <functional>

// The parts active at a beat, one bit per part.
using ActiveParts = std::function<std::uint32_t(float beat)>;

// The show's beat at a time since its first frame, as the clock gives it (beat 4 at time 0).
double beatAtNanoseconds(std::int64_t nanoseconds);

// Marks as drawn every frame after which the active parts may change before the next frame runs.
// Beats are compared with a margin, since the show's single-precision clock may round across a
// part's first beat differently from this computation.
void markHandOffFrames(std::vector<ScheduledFrame>& frames, const ActiveParts& activeParts);

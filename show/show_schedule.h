#pragma once
// Which part plays when: the spans of the six parts, relative to the script's base beat.

#include "timeline.h"

namespace VAREVOZAZ::EFFECT {

// Timeline indices of the parts, in the order they are added.
enum PartIndex { part50Index, part51Index, part52Index, part53Index, part54Index, part55Index, partCount };

// Adds every span in show order; a base beat of 8 gives the absolute beats of the show.
void addShowSchedule(Timeline& timeline, float baseBeat);

} // namespace VAREVOZAZ::EFFECT

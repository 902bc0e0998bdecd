#pragma once

#include "score.h"

// The soundtrack of the show: 128 BPM, 4/4, A minor, 448 beats. Built on each call.
soundtrack::Score vostraScore();

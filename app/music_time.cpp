/*
 * Switches once from stream position to timer, with an offset that hides the change.
 */
#include "music_time.h"

float MusicTime::seconds(float musicSeconds, bool musicEnded, float timerSeconds) {
    if (!carried && musicEnded) {
        carried = true;
        timerOffset = musicSeconds - timerSeconds;
    }
    return carried ? timerSeconds + timerOffset : musicSeconds;
}

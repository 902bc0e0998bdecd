#pragma once
// The show's seconds while music is on: the play position, and from the first frame at which the
// stream has been heard to its end, the timer carried on from the position where the stream stopped.
// A soundtrack shorter than the show, or cut short, so still reaches the end beat without a jump.

class MusicTime {
public:
    float seconds(float musicSeconds, bool musicEnded, float timerSeconds);

private:
    bool carried = false;     // the stream has ended: time comes from the timer from now on
    float timerOffset = 0.0f; // added to the timer's seconds once carried
};

#include "demo_app.h"
#include "show_timing.h"

#include "platform/demo_timer.h"
#include "platform/music_player.h"
#include "show/timeline.h"

// The clock side of a frame: the show starts at the first frame, time comes from the music when it
// plays (from the timer once a short soundtrack has ended), and the end beat requests the end of the
// loop (the frame is still finished).

void DemoApp::startShow() {
    startBeat = static_cast<float>(startBeatWhole) + showStartBeatOffset;
    delete timer;
    timer = new DemoTimer(startBeat);
    timer->start(bpm);
    if (musicPlayer != nullptr) {
        musicPlayer->play();
        musicPlayer->seek(startBeat * 60.0f / bpm);
    }
    timeline->broadcast(broadcastValue);
}

void DemoApp::readShowTime() {
    timer->tick();
    float beats = timer->beats();
    float seconds = timer->seconds();
    if (musicPlayer != nullptr) {
        seconds = musicTime.seconds(musicPlayer->position(), musicPlayer->ended(), seconds);
        beats = bpm * seconds / 60.0f;
    }
    if (beats >= endBeat)
        quitRequestedFlag = true;
    frameContext.deltaSeconds = timer->deltaSeconds();
    frameContext.deltaBeats = timer->deltaBeats();
    frameContext.seconds = seconds;
    frameContext.beats = beats;
    frameContext.tint = tint;
    frameContext.cameraMove = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    frameContext.cameraTurn = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

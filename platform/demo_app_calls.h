#pragma once
// What the floors below the application (assets, collada, effects, show) use of the one application
// object: its loading step, its screen quad, its colour-noise texture and the device it publishes.
// They include this header and platform/frame_context.h, never app/demo_app.h with the whole
// application; app/demo_app.cpp defines the calls.

#include <d3d9.h>

// DemoApp::instance()->loadingStep(); nothing while no application object exists (tools, tests).
void demoLoadingStep();
// DemoApp::instance()->drawScreenQuad(); nothing while no application object exists.
void demoDrawScreenQuad();
// The application's "texRandom", or null while there is no application object or no texture yet.
IDirect3DTexture9* demoRandomTexture();

// The device the scene geometry code reads; published during start-up.
extern IDirect3DDevice9* demoDevice;

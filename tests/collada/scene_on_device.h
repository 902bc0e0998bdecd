#pragma once
// Scenes on the application's device: one application for the whole program, started on the
// off-screen display before the first test, since the resource manager keeps the device of the first
// one started and the effects it compiled live on that device.

#include "../assets/started_app.h"

#include <gtest/gtest.h>

namespace colladatest {

class SceneOnDevice : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace colladatest

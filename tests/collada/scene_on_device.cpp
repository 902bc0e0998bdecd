#include "scene_on_device.h"

namespace colladatest {

namespace {

class StartedAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { started = new StartedApp; }
    void TearDown() override {
        delete started;
        started = nullptr;
    }
    static StartedApp* started;
};

StartedApp* StartedAppEnvironment::started = nullptr;
const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new StartedAppEnvironment);

} // namespace

void SceneOnDevice::SetUp() {
    ASSERT_NE(StartedAppEnvironment::started, nullptr);
    ASSERT_EQ(StartedAppEnvironment::started->initCode, 0);
    ASSERT_NE(demoDevice, nullptr);
}

} // namespace colladatest

/*
 * Stops a test before its body when application or device is missing.
 */
#include "scene_on_device.h"

namespace colladatest {

void SceneOnDevice::SetUp() {
    ASSERT_EQ(sharedApp().initCode, 0);
    ASSERT_NE(demoDevice, nullptr);
}

} // namespace colladatest

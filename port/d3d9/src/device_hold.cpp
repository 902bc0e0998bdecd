/*
 * Takes a device reference at construction and gives it back through releaseHold at destruction.
 */
#include "device_hold.h"

#include "device.h"

namespace d3d9port {

DeviceHold::DeviceHold(Device& device) : device_(&device) {
    device_->retain();
}

DeviceHold::~DeviceHold() {
    device_->releaseHold();
}

} // namespace d3d9port

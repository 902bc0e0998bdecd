#pragma once
// Keeps a device's GL context alive for as long as one of its objects lives (see Device).

namespace d3d9port {

class Device;

class DeviceHold {
public:
    explicit DeviceHold(Device& device);
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;
    ~DeviceHold();
    Device& operator*() const { return *device_; }
    Device* operator->() const { return device_; }

private:
    Device* device_;
};

} // namespace d3d9port

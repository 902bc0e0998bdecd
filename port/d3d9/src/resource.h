#pragma once
// The common part of the device's resources: the device they belong to and their type.

#include "device_hold.h"

#include <d3d9.h>
#include <port_com.h>

namespace d3d9port {

class Device;
IDirect3DDevice9* publicDevice(Device& device);

template <class Interface, D3DRESOURCETYPE type>
class Resource : public ComObject<Interface> {
public:
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr)
            return D3DERR_INVALIDCALL;
        *device = publicDevice(*device_);
        (*device)->AddRef();
        return D3D_OK;
    }
    D3DRESOURCETYPE GetType() override { return type; }
    Device& device() const { return *device_; }

protected:
    explicit Resource(Device& device) : device_(device) {}

private:
    DeviceHold device_;
};

} // namespace d3d9port

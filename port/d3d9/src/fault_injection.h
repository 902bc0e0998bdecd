#pragma once
// The device's side of d3d9_fault.h: every call of a kind asks here first whether it must fail.

#include <d3d9.h>
#include <d3d9_fault.h>

namespace d3d9port {

// D3D_OK, or the kind's failure result when an armed fault falls on this call. Counts the call.
HRESULT injectedFailure(FaultCall kind);

} // namespace d3d9port

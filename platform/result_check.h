#pragma once
// The result check every tested Direct3D call goes through; it remembers the last result.

#include <windows.h>

namespace VAREVOZAZ {

bool failed(HRESULT hr);
HRESULT lastResult();

// low if low > value, else high if high < value, else value (so low wins when low > high).
float clamp(const float& value, const float& low, const float& high);

} // namespace VAREVOZAZ

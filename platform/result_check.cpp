/*
 * Tests HRESULTs while recording the latest one for lastResult, and limits floats to a range.
 */
#include "result_check.h"

namespace VAREVOZAZ {

namespace {

HRESULT lastCheckedResult = S_OK;

} // namespace

bool failed(HRESULT hr) {
    lastCheckedResult = hr;
    // Success codes such as S_FALSE are not negative and pass.
    return hr < 0;
}

HRESULT lastResult() {
    return lastCheckedResult;
}

float clamp(const float& value, const float& low, const float& high) {
    if (low > value)
        return low;
    if (high < value)
        return high;
    return value;
}

} // namespace VAREVOZAZ

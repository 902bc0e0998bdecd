#pragma once
// Cameras: the perspective optics whose current values give the projection.

#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class CPOpticNode;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLCamera {
public:
    virtual ~CLCamera() = default;

    float xfov = 45.0f; // the creation defaults; the projection reads the optics instead
    float aspect = 1.0f;
    float znear = 1.0f;
    float zfar = 1000.0f;
    std::vector<nsColladaParser::CPOpticNode*> optics; // the perspective's children, in document order
};

} // namespace nsDedoZudazu::nsColladaLoader

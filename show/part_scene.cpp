#include "part_scene.h"

namespace VAREVOZAZ::EFFECT {

PartScene::~PartScene() {
    scene.release();
    parser.release();
}

void PartScene::load(const std::wstring& member) {
    parser.parse(member);
    scene.build(parser);
    scene.link();
}

} // namespace VAREVOZAZ::EFFECT

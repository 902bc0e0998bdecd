/*
 * Finds a scene's scripted material values by name and later writes one frame's values through
 * them. Tables pair each handle member with its material and parameter names, so a lookup is a
 * walk over rows, and the writer then decides by groups which handles receive a value.
 */
#include "part50_handles.h"

#include "part_scene.h"

namespace VAREVOZAZ::EFFECT {

namespace {

using Id = ScalarId<Part50Handles>;

// Several rows may share one material, since each row addresses a single parameter of it.
const Id scalarIds[] = {
    {&Part50Handles::qesk7, L"mattekstiposs_qesk", L"cc7"},
    {&Part50Handles::dorn7, L"mattekstiposs_dorn", L"cc7"},
    {&Part50Handles::zor7, L"mattekstiposs_zor", L"cc7"},
    {&Part50Handles::tul11, L"tulitusmat", L"cd11"},
    {&Part50Handles::tul8, L"tulitusmat", L"cc8"},
    {&Part50Handles::tul4, L"tulitusmat", L"cc4"},
    {&Part50Handles::tulb11, L"tulitusmat2", L"cd11"},
    {&Part50Handles::tulb10, L"tulitusmat2", L"cd10"},
    {&Part50Handles::tulb4, L"tulitusmat2", L"cc4"},
    {&Part50Handles::tulb8, L"tulitusmat2", L"cc8"},
};
// After the ramps.
const Id slideIds[] = {
    {&Part50Handles::liru11, L"matliru1", L"cd11"},
    {&Part50Handles::liru10, L"matliru1", L"cd10"},
    {&Part50Handles::liru8, L"matliru1", L"cc8"},
};

const wchar_t* const rampMaterials[part50RampCount] = {L"matluiskat", L"matluiskat2", L"matluiskat3",
                                                       L"matluiskatsisus", L"matluiskatsisus2"};

} // namespace

Part50Handles findPart50Handles(const PartScene& main) {
    Part50Handles h;
    findScalars(main, scalarIds, h);
    // Every ramp's "cd11" is looked up before the first "cc8", which keeps the lookups in table
    // order.
    for (int k = 0; k < part50RampCount; ++k)
        h.ramp11[k] = main.scalar(rampMaterials[k], L"cd11");
    for (int k = 0; k < part50RampCount; ++k)
        h.ramp8[k] = main.scalar(rampMaterials[k], L"cc8");
    findScalars(main, slideIds, h);
    return h;
}

// The two draw modes in the values have no handle and are not written here.
void writePart50Values(const Part50Handles& h, const Part50Values& v) {
    h.qesk7.write(v.qesk7);
    h.dorn7.write(v.dorn7);
    h.zor7.write(v.zor7);
    // tul4 waits for the next group, so it stays unwritten when "tulitusmat2" lacks either key
    // handle.
    if (h.tul11.found() && h.tul8.found()) {
        h.tul11.write(v.tul11);
        h.tul8.write(v.tul8);
    }
    if (h.tulb11.found() && h.tulb8.found()) {
        h.tul4.write(v.tul4);
        h.tulb4.write(v.tulb4);
        h.tulb10.write(v.tulb10);
        h.tulb11.write(v.tulb11);
        h.tulb8.write(v.tulb8);
    }
    for (int k = 0; k < part50RampCount; ++k) {
        h.ramp11[k].write(v.ramp11[k]);
        h.ramp8[k].write(v.ramp8[k]);
    }
    if (h.liru11.found() && h.liru8.found()) {
        h.liru11.write(v.liru11);
        h.liru8.write(v.liru8);
        h.liru10.write(v.liru10);
    }
}

} // namespace VAREVOZAZ::EFFECT

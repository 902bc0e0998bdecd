#pragma once
// The closing part's scripted material values in the main scene, found once in init, and the rule
// by which the beat script's values reach them.

#include "part50_script.h"
#include "scripted_value.h"

namespace VAREVOZAZ::EFFECT {

struct PartScene;

struct Part50Handles {
    ScriptedValue qesk7; // "mattekstiposs_qesk"/"cc7"
    ScriptedValue dorn7; // "mattekstiposs_dorn"/"cc7"
    ScriptedValue zor7;  // "mattekstiposs_zor"/"cc7"
    ScriptedValue tul11; // "tulitusmat"/"cd11", "cc8", "cc4"
    ScriptedValue tul8;
    ScriptedValue tul4;
    ScriptedValue tulb11; // "tulitusmat2"/"cd11", "cd10", "cc4", "cc8"
    ScriptedValue tulb10;
    ScriptedValue tulb4;
    ScriptedValue tulb8;
    ScriptedValue ramp11[part50RampCount]; // "cd11" and "cc8" of the five ramp materials
    ScriptedValue ramp8[part50RampCount];
    ScriptedValue liru11; // "matliru1"/"cd11", "cd10", "cc8"
    ScriptedValue liru10;
    ScriptedValue liru8;
};

// In the table's order; any may be absent.
Part50Handles findPart50Handles(const PartScene& main);

// Each group of values is written only when the handles it is conditioned on exist: the first firing
// line on "cd11" and "cc8", the second (with both lines' "cc4" and its "cd10") on its own "cd11" and
// "cc8", the slide, "cd10" included, on its "cd11" and "cc8"; the rest one by one.
void writePart50Values(const Part50Handles& handles, const Part50Values& values);

} // namespace VAREVOZAZ::EFFECT

/*
 * Turns a string into one mesh of extruded strokes. Each character's stroke string is looked up
 * and parsed into polylines on the glyph grid, then every segment is scaled, widened into a
 * rectangle, extruded and appended. The pen moves right by the same advance for every character,
 * drawn or not.
 */
#include "scenes/shapes.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace scenes::shapes {

namespace {

// Stroke glyphs on a grid four units wide and six tall (baseline 0): polylines of "x,y" points
// separated by spaces, polylines separated by "|".
struct Glyph {
    char character;
    const char* strokes;
};

constexpr Glyph glyphs[] = {
    {'A', "0,0 0,4 2,6 4,4 4,0|0,3 4,3"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|3,3 4,2 4,1 3,0 0,0"},
    {'C', "4,6 0,6 0,0 4,0"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,6 0,6 0,0 4,0|0,3 3,3"},
    {'F', "4,6 0,6 0,0|0,3 3,3"},
    {'G', "4,5 4,6 0,6 0,0 4,0 4,3 2,3"},
    {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', "1,6 3,6|2,6 2,0|1,0 3,0"},
    {'J', "4,6 4,0 0,0 0,2"},
    {'K', "0,0 0,6|4,6 0,3 4,0"},
    {'L', "0,6 0,0 4,0"},
    {'M', "0,0 0,6 2,3 4,6 4,0"},
    {'N', "0,0 0,6 4,0 4,6"},
    {'O', "0,0 0,6 4,6 4,0 0,0"},
    {'P', "0,0 0,6 4,6 4,3 0,3"},
    {'Q', "0,0 0,6 4,6 4,0 0,0|2,2 4,-1"},
    {'R', "0,0 0,6 4,6 4,3 0,3 4,0"},
    {'S', "4,6 0,6 0,3 4,3 4,0 0,0"},
    {'T', "0,6 4,6|2,6 2,0"},
    {'U', "0,6 0,0 4,0 4,6"},
    {'V', "0,6 2,0 4,6"},
    {'W', "0,6 1,0 2,3 3,0 4,6"},
    {'X', "0,0 4,6|0,6 4,0"},
    {'Y', "0,6 2,3 4,6|2,3 2,0"},
    {'Z', "0,6 4,6 0,0 4,0"},
    {'0', "0,0 0,6 4,6 4,0 0,0|0,0 4,6"},
    {'1', "1,5 2,6 2,0|1,0 3,0"},
    {'2', "0,6 4,6 4,3 0,3 0,0 4,0"},
    {'3', "0,6 4,6 4,0 0,0|1,3 4,3"},
    {'4', "0,6 0,3 4,3|4,6 4,0"},
    {'5', "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0"},
    {'6', "4,6 0,6 0,0 4,0 4,3 0,3"},
    {'7', "0,6 4,6 1,0"},
    {'8', "0,0 0,6 4,6 4,0 0,0|0,3 4,3"},
    {'9', "4,3 0,3 0,6 4,6 4,0 0,0"},
    {'-', "1,3 3,3"},
    {'.', "2,0 2,1"},
    {':', "2,1 2,2|2,4 2,5"},
    {'!', "2,6 2,2|2,1 2,0"},
    {'?', "0,5 0,6 4,6 4,4 2,3 2,2|2,1 2,0"},
};

constexpr float glyphHeight = 6;
constexpr float advance = 6; // four units of glyph and two of space

// Lower case shares the upper-case strokes. Null means the table has no such character; text then
// leaves a gap, which is how a space works. The cast to unsigned char matters because toupper is
// undefined for negative values other than EOF.
const char* strokesOf(char c) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : glyphs) {
        if (g.character == upper) {
            return g.strokes;
        }
    }
    return nullptr;
}

// Begins with one empty polyline so the first point has a place to go, and each '|' starts
// another: "0,6 4,6|2,6 2,0" gives two polylines of two points. The input must follow the table's
// format exactly.
std::vector<std::vector<Vec2>> polylines(const char* strokes) {
    std::vector<std::vector<Vec2>> out(1);
    const char* p = strokes;
    const char* end = strokes + std::char_traits<char>::length(strokes);
    while (p < end) {
        if (*p == '|') {
            out.emplace_back();
            ++p;
        } else if (*p == ' ') {
            ++p;
        } else {
            Vec2 v;
            p = std::from_chars(p, end, v.x).ptr + 1; // skip the comma
            p = std::from_chars(p, end, v.y).ptr;
            out.back().push_back(v);
        }
    }
    return out;
}

// One stroke segment as a bar with square ends reaching half the width past both points, so
// that the bars of a polyline overlap at its corners.
std::vector<Vec2> bar(Vec2 a, Vec2 b, float halfWidth) {
    // The points must differ, since the length is a divisor. For a = (0,0), b = (4,0) and
    // halfWidth 0.5, along is (0.5,0) and left is (0,0.5), giving corners (-0.5,-0.5), (4.5,-0.5),
    // (4.5,0.5), (-0.5,0.5), in counter-clockwise order.
    Vec2 d = b - a;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 along = d * (halfWidth / l);
    Vec2 left = {-along.y, along.x};
    return {a - along - left, b + along - left, b + along + left, a - along + left};
}

} // namespace

Mesh text(std::string_view characters, float height, float depth, float strokeWidth) {
    // A height of 3 makes one grid unit 0.5 and the advance 3. strokeWidth is not scaled by this,
    // and strokes reach half of it beyond the nominal height.
    float unit = height / glyphHeight;
    Mesh out;
    float x = 0;
    for (char c : characters) {
        if (const char* strokes = strokesOf(c)) {
            for (const auto& line : polylines(strokes)) {
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    Vec2 a = {x + line[i].x * unit, line[i].y * unit};
                    Vec2 b = {x + line[i + 1].x * unit, line[i + 1].y * unit};
                    append(out, extrude(bar(a, b, strokeWidth / 2), depth));
                }
            }
        }
        x += advance * unit;
    }
    return out;
}

} // namespace scenes::shapes

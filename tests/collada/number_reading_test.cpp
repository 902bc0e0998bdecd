/*
 * Checks how the reader turns text into numbers, words and Base64 data, and which diagnostics it
 * prints on the way. Some tests parse a whole document through ParsedDocument, which captures
 * standard output during the parse, then walk to the wanted element and compare both its data and
 * the captured text. Others call the list readers and the Base64 decoder directly. The later tests
 * generate input from fixed seeds and compare against a slower reference: a wide stream, strtof,
 * or a decoder written step by step.
 */
#include "parsed_document.h"

#include "collada/base64.h"
#include "collada/geometry_elements.h"
#include "collada/number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <random>
#include <sstream>
#include <type_traits>
#include <vector>

using namespace nsDedoZudazu::nsColladaParser;
using colladatest::colladaDocument;
using colladatest::entryAt;
using colladatest::findLibrary;
using colladatest::ParsedDocument;

namespace {

const wchar_t* const floatDiagnostic = L"CPFloatArray::handleText: less received than expected: %d, %d";

// The element goes in verbatim, so callers can pass CDATA or omit the count attribute. It sits in
// the first source of the first geometry, which is exactly where floatArrayOf looks.
std::string floatArrayDocument(const std::string& arrayElement) {
    return colladaDocument("<library_geometries><geometry><mesh><source id=\"s\">" + arrayElement +
                           "</source></mesh></geometry></library_geometries>");
}

// Yields null when the geometry, mesh or source is absent, or when the array is of another class,
// so callers assert before dereferencing. Use the pointer only while the document lives, because
// its destructor releases the parser.
CPFloatArray* floatArrayOf(const ParsedDocument& document) {
    auto* geometry = entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0);
    if (geometry == nullptr || geometry->mesh == nullptr || geometry->mesh->sources.empty())
        return nullptr;
    return dynamic_cast<CPFloatArray*>(geometry->mesh->sources[0]->array);
}

// Encodes the floats' bytes in memory order, which must be little-endian to match what the tests
// expect. For {1.5f, -2.25f} the bytes are 00 00 C0 3F 00 00 10 C0 and the result is AADAPwAAEMA=.
std::string base64Of(const std::vector<float>& values) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes(values.size() * 4, '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        // The last group may hold only one or two bytes, and n records how many are real.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        // Absent bytes count as zero, so the group is 24 bits wide in every round. The cast to
        // unsigned char matters where char is signed: a byte such as 0xC0 would otherwise widen
        // with its upper bits set and spoil the bytes already shifted in.
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 characters, and '=' fills the group up to four. One leftover byte
        // thus gives two letters and "==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

} // namespace

// One case per line: the float_array as written, what it stores, what the reader prints.
TEST(NumberReading, FloatArrayTextAgainstItsDeclaredCount) {
    struct Case {
        const char* element;
        std::vector<float> stored;
        const char* printed;
    };
    // The diagnostic appears when the array is full and the text has not ended, so even a closing
    // newline triggers it. A list that ends early or stops at unreadable text prints nothing and
    // leaves zeros in the rest: with "1,2,3" the 1 is stored, the comma ends the reading, and two
    // zeros remain.
    const Case cases[] = {
        {"<float_array count=\"3\">1 2 3</float_array>", {1, 2, 3}, ""},
        {"<float_array count=\"3\">1 2 3 4</float_array>",
         {1, 2, 3},
         "CPFloatArray::handleText: less received than expected: 3, 3\n"},
        {"<float_array count=\"3\">\n1 2 3\n</float_array>",
         {1, 2, 3},
         "CPFloatArray::handleText: less received than expected: 3, 3\n"}, // whitespace after the last
        {"<float_array count=\"4\">1 2</float_array>", {1, 2, 0, 0}, ""},
        {"<float_array count=\"4\"> 1\t-2.5e1\r\n+3 .5</float_array>", {1, -25, 3, 0.5f}, ""},
        {"<float_array count=\"4\">1 2 x 3</float_array>", {1, 2, 0, 0}, ""}, // reading stops at x
        {"<float_array count=\"3\">1,2,3</float_array>", {1, 0, 0}, ""},
        {"<float_array count=\"2\">nan inf</float_array>", {0, 0}, ""},
        {"<float_array count=\"2\">1e99 2</float_array>", {0, 0}, ""}, // out of float range
        {"<float_array>1 2 3</float_array>", {}, ""},                  // no count: no data
        {"<float_array count=\"0\">1 2 3</float_array>", {}, ""},
        {"<float_array count=\"-5\">1 2 3</float_array>", {}, ""},
        {"<float_array count=\"2\"></float_array>", {0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const ParsedDocument document(floatArrayDocument(c.element));
        CPFloatArray* array = floatArrayOf(document);
        // A failed assertion leaves the whole test, so the remaining cases do not run; going on
        // would dereference null.
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->data, c.stored);
        // The element's count is that of the stored data, not the attribute as written: a declared
        // -5 ends up as 0, while a declared 2 with empty content stays 2.
        EXPECT_EQ(array->count, static_cast<std::int32_t>(c.stored.size()));
        EXPECT_EQ(document.printed, c.printed);
    }
}

TEST(NumberReading, ListsOfIntegersAndWords) {
    std::int32_t ints[3] = {};
    // The return value is the number of items stored. The last argument is the format of the
    // diagnostic, which takes two integers.
    EXPECT_EQ(readIntList(L"7 -8 +9", ints, 3, L"%d %d"), 3);
    EXPECT_EQ(ints[1], -8);
    EXPECT_EQ(readIntList(L"1.5 2", ints, 3, L"%d %d"), 1); // a stream reads 1 and then fails at "."
    // The first number exceeds the 32-bit range, which ends the reading before anything is
    // counted; the valid 1 behind it is not reached.
    EXPECT_EQ(readIntList(L"99999999999 1", ints, 3, L"%d %d"), 0);
    std::wstring words[2];
    ::testing::internal::CaptureStdout();
    // Three words meet room for two, so the diagnostic is printed. The format has no line end, yet
    // the output does: the reader adds it.
    EXPECT_EQ(readWordList(L" LINEAR\tBEZIER STEP", words, 2, L"names %d, %d"), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "names 2, 2\n");
    EXPECT_EQ(words[1], L"BEZIER");
    // The single-value readers skip leading whitespace, take the first item and ignore the rest.
    // Without a readable item they return zero or an empty word.
    EXPECT_EQ(readFloat(L" 45.5 ignored"), 45.5f);
    EXPECT_EQ(readFloat(L"none"), 0.0f);
    EXPECT_EQ(readInt(L"12abc"), 12);
    EXPECT_EQ(readWord(L"  a b"), L"a");
    EXPECT_EQ(readWord(L""), L"");
}

// Both lists carry one item more than their count allows: three names for two places, and four
// indices for one triangle with a single input, which has room for three. The surplus is dropped
// and the diagnostics follow document order.
TEST(NumberReading, NameArrayAndPrimitiveDiagnostics) {
    const ParsedDocument document(colladaDocument(R"(<library_geometries><geometry><mesh>
      <source id="n"><Name_array count="2">A B C</Name_array></source>
      <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2 3</p></triangles>
    </mesh></geometry></library_geometries>)"));
    EXPECT_EQ(document.printed, "CPNameArray::handleText: less received than expected: 2, 2\n"
                                "CPPrimitive::handleText: less received than expected: 3, 3\n");
    auto* mesh = entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0)->mesh;
    EXPECT_EQ(dynamic_cast<CPNameArray*>(mesh->sources[0]->array)->names,
              (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(mesh->triangles[0]->primitive->indices, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(NumberReading, TransformAndParameterDiagnostics) {
    // Every list except the scale holds one number too many. The scale fits exactly, with its text
    // ending at the last digit, and so adds no line to the output.
    const ParsedDocument document(colladaDocument(R"(<library_visual_scenes><visual_scene><node>
      <rotate>0 0 1 90 5</rotate><translate>1 2 3 4</translate><scale>1 1 1</scale>
      <matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1</matrix>
    </node></visual_scene></library_visual_scenes>
    <library_materials><material><instance_effect url="#e"><setparam ref="c">
      <float4>1 2 3 4 5</float4></setparam></instance_effect></material></library_materials>)"));
    EXPECT_EQ(document.printed, "CPRotateElement::handleText: less received than expected: 4, 4\n"
                                "CPTranslateElement::handleText: less received than expected: 3, 3\n"
                                "CPTranslateElement::handleText: less received than expected: 16, 16\n"
                                "CPParameterFloat4::handleText: less received than expected: 4, 4\n");
}

TEST(NumberReading, Base64CornerCases) {
    struct Case {
        const wchar_t* content;
        std::vector<std::uint32_t> words; // what two words of storage hold afterwards
        std::size_t filled;
    };
    // In "AQIDBAU" the first four characters give bytes 01 02 03 and the trailing BAU gives 04 05,
    // so the second word is 0x00000005. A word reached by even one byte counts as filled, but
    // never beyond the two available. An '=' does not end the decoding: it is skipped like other
    // foreign characters, and the A after it in "B=A" still counts.
    const Case cases[] = {
        {L"AQIDBAUGBwg=", {0x04030201, 0x08070605}, 2},        // eight bytes, little-endian
        {L"AQID\nBAUG\r\n BwgJ", {0x04030201, 0x08070605}, 2}, // whitespace passed over; extra bytes unused
        {L"AQIDBA==", {0x04030201, 0}, 1},                     // what the data do not reach is zero
        {L"AQIDBAU", {0x04030201, 0x00000005}, 2},             // three trailing characters: two bytes
        {L"AQIDBAUG", {0x04030201, 0x00000605}, 2},
        {L"AQIDBA", {0x04030201, 0}, 1},           // two trailing characters: one byte
        {L"AQIDB", {0x00030201, 0}, 1},            // one trailing character: nothing
        {L"A*Q.I-D\u00e9B=A", {0x04030201, 0}, 1}, // every non-alphabet character skipped
        {L"", {0, 0}, 0},
        {L"////////////", {0xFFFFFFFF, 0xFFFFFFFF}, 2},
    };
    for (const Case& c : cases) {
        // The storage starts out nonzero, so a zero found afterwards must have been written by the
        // decoder.
        std::uint32_t storage[2] = {0xDEADBEEF, 0xDEADBEEF};
        EXPECT_EQ(decodeBase64Words(c.content, storage, 2), c.filled);
        EXPECT_EQ(std::vector<std::uint32_t>(storage, storage + 2), c.words);
    }
}

TEST(NumberReading, FloatArrayAndIndicesFromBase64InCData) {
    const std::vector<float> values = {1.5f, -2.25f};
    // Inside CDATA the content is decoded as Base64 instead of being read as number text. Eight
    // bytes fill the two declared floats exactly, hence no diagnostic.
    const ParsedDocument document(
        floatArrayDocument("<float_array count=\"2\"><![CDATA[" + base64Of(values) + "]]></float_array>"));
    CPFloatArray* array = floatArrayOf(document);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->data, values);
    EXPECT_EQ(document.printed, "");
}

// A document of the production's kind: arrays of thousands of numbers as Base64, read back exactly.
TEST(NumberReading, LargeArraysInCDataReadBackExactly) {
    std::vector<float> positions(30000);
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<float>(i) * 0.37f - 1000.0f;
    // base64Of accepts only floats, so the indices travel as raw bits in a float vector of the
    // same length. Converting them by value would encode different bytes.
    std::vector<float> indexBits(3 * 10000);
    std::vector<std::int32_t> indices(indexBits.size());
    // 7919 shares no factor with 10000, so the indices run through 0 to 9999 three times in
    // scattered order: 0, 7919, 5838 and so on.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::int32_t>((i * 7919) % 10000);
    std::memcpy(indexBits.data(), indices.data(), indices.size() * 4);
    // The line breaks around the positions are part of the CDATA content, so the decoder has to
    // pass over them. The 30000 floats make 120000 bytes, or 160000 characters.
    const ParsedDocument document(colladaDocument(
        "<library_geometries><geometry id=\"big\"><mesh><source id=\"p\"><float_array count=\"30000\">"
        "<![CDATA[\n" +
        base64Of(positions) +
        "\n]]></float_array></source>"
        "<triangles count=\"10000\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p><![CDATA[" +
        base64Of(indexBits) + "]]></p></triangles></mesh></geometry></library_geometries>"));
    auto* mesh = entryAt<CPGeometry>(findLibrary<CPLibraryGeometries>(document), 0)->mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(dynamic_cast<CPFloatArray*>(mesh->sources[0]->array)->data, positions);
    EXPECT_EQ(mesh->triangles[0]->primitive->indices, indices);
    EXPECT_EQ(document.printed, "");
}

// The reader's floats against the C library's correctly rounded conversion, which the stream uses,
// over the forms exporters write: fixed and exponent notation, long and short, tiny and huge.
TEST(NumberReading, FloatsAreTheCorrectlyRoundedValuesOfTheirText) {
    // The start value must not be zero, since xorshift would then return zero forever.
    std::uint64_t state = 88172645463325252u; // xorshift: a fixed sequence of test numbers
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const char* formats[] = {"%.*f", "%.*e", "%.*g"};
    for (int i = 0; i < 50000; ++i) {
        // A six-decimal fraction below 1 is scaled by a power of two from -60 to 59. Nonzero
        // results stay well inside the normal float range, so every text must be readable and the
        // count below is always 1.
        const double magnitude =
            std::ldexp(static_cast<double>(next() % 1000000) / 1e6, static_cast<int>(next() % 120) - 60);
        const double number = (next() % 2 != 0) ? -magnitude : magnitude;
        // The longest text comes from fixed notation: a sign, 18 digits, a point and 11 decimals
        // make 31 characters, well within the buffer.
        char text[128];
        std::snprintf(text, sizeof text, formats[next() % 3], static_cast<int>(next() % 12), number);
        const std::wstring wide(text, text + std::strlen(text));
        float read = -1.0f;
        ASSERT_EQ(readFloatList(wide.c_str(), &read, 1, L"%d %d"), 1) << text;
        // The reference is strtof on the same text, not number, because printing with few digits
        // has already rounded the value. This comparison treats -0 and 0 as equal; the list tests
        // further down tell them apart.
        EXPECT_EQ(read, std::strtof(text, nullptr)) << text;
    }
}

namespace {

// What a classic-locale wide stream stores from text into capacity items, and whether it would go on
// reading past them (which prints the diagnostic).
template <class Item>
std::vector<Item> readByStream(const std::wstring& text, std::size_t capacity, bool& wouldReadOn) {
    std::wistringstream stream(text);
    // Without this the stream would follow the global locale, whose decimal point or digit
    // grouping may differ.
    stream.imbue(std::locale::classic());
    std::vector<Item> items;
    Item item{};
    // Capacity is tested first, so once the list is full nothing more is extracted and the
    // stream's state still reflects the last item.
    while (items.size() < capacity && stream >> item)
        items.push_back(item);
    // Reading the last number sets eof only if it ran into the end of the text. With capacity 3,
    // "1 2 3" sets it, while "1 2 3 " does not and so calls for the diagnostic.
    wouldReadOn = items.size() == capacity && !stream.eof();
    return items;
}

// Tokens joined by assorted whitespace, sometimes with one that ends the reading among them.
std::wstring numberText(std::mt19937& random, const std::vector<std::wstring>& tokens,
                        const std::vector<std::wstring>& stoppers, std::size_t count) {
    const std::wstring spaces[] = {L" ", L"  ", L"\t", L"\r\n", L"\v", L"\f", L"\n      "};
    auto pick = [&](auto& from) -> const std::wstring& { return from[random() % std::size(from)]; };
    std::wstring text = random() % 4 == 0 ? pick(spaces) : L"";
    // About a third of the texts get a stopper; in the others stopAt equals count, which the loop
    // never reaches. count must be at least 1 for the remainder to be defined.
    const std::size_t stopAt = random() % 3 == 0 ? random() % count : count;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == stopAt ? pick(stoppers) : pick(tokens);
        // Tokens are always separated, but only about a quarter of the texts end in whitespace.
        // That ending decides the diagnostic when the list is exactly full.
        if (i + 1 < count || random() % 4 == 0)
            text += pick(spaces);
    }
    return text;
}

// Generates texts, reads each one both with the stream and with the list reader for Item, and
// requires the same number of items, the same bits and the same decision about the diagnostic.
template <class Item>
void expectListsReadAsAStreamReadsThem(const std::vector<std::wstring>& tokens,
                                       const std::vector<std::wstring>& stoppers) {
    std::mt19937 random(2026);
    for (int trial = 0; trial < 400; ++trial) {
        const std::size_t count = trial % 20 == 0 ? 3000 : 1 + random() % 80;
        const std::wstring text = numberText(random, tokens, stoppers, count);
        // Capacity lies within three of the token count in either direction, but is at least 1, so
        // lists overflow, fit exactly and fall short. The cast to a signed type comes before the
        // subtraction so that the spread can be negative.
        const auto spread = static_cast<std::ptrdiff_t>(random() % 7) - 3;
        const auto capacity = static_cast<std::size_t>(
            std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(count) + spread));
        bool wouldReadOn = false;
        const std::vector<Item> expected = readByStream<Item>(text, capacity, wouldReadOn);
        std::vector<Item> stored(capacity);
        ::testing::internal::CaptureStdout();
        int read = 0;
        if constexpr (std::is_same_v<Item, float>)
            read = readFloatList(text.c_str(), stored.data(), static_cast<int>(capacity), L"full %d %d");
        else
            read = readIntList(text.c_str(), stored.data(), static_cast<int>(capacity), L"full %d %d");
        const bool printed = !::testing::internal::GetCapturedStdout().empty();
        const std::string shown(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min<std::size_t>(text.size(), 200)));
        ASSERT_EQ(static_cast<std::size_t>(read), expected.size()) << shown;
        // Cuts off the places that were not filled, leaving only items that were read for the
        // comparison.
        stored.resize(expected.size());
        auto bits = [](const std::vector<Item>& items) { // -0 and 0 told apart
            std::vector<std::uint32_t> words;
            for (Item item : items)
                words.push_back(std::bit_cast<std::uint32_t>(item));
            return words;
        };
        EXPECT_EQ(bits(stored), bits(expected)) << shown;
        EXPECT_EQ(printed, wouldReadOn) << shown;
    }
}

} // namespace

// Long lists, where numbers are taken many characters at a time: every form an exporter writes, and
// the odd ones among them, come out as the stream reads them, up to the capacity and the diagnostic.
TEST(NumberReading, LongListsReadAsAStreamReadsThem) {
    expectListsReadAsAStreamReadsThem<std::int32_t>(
        {L"0", L"7", L"42", L"00012", L"12345678", L"123456789", L"2147483647", L"-5", L"+6", L"-2147483648",
         L"0000000000000009", L"99999999"},
        {L"x", L"1.5", L"2147483648", L"12\u01303", L"-", L"9999999999999999"});
    // 16777217 has no float of its own and lies midway between two, so it must round to the even
    // neighbour, 16777216.
    expectListsReadAsAStreamReadsThem<float>({L"0", L"-0", L"1", L"-0.5", L"45.4545", L"0.00454545",
                                              L"16777216", L"16777217", L"1.", L".5", L"-.25", L"+3", L"1e3",
                                              L"2.5E-2", L"12345678.12345678", L"0.123456789", L"99999999.9",
                                              L"1677721.7", L"123456789"},
                                             {L"x", L"1,5", L"nan", L"\u01302", L"-", L".", L"1e99"});
}

namespace {

// The decoding rule written out plainly: alphabet characters only, four to three bytes, a trailing
// two or three to one or two; count words filled from the start, the rest zero.
std::vector<std::uint32_t> decodeByRule(const std::wstring& content, std::size_t count, std::size_t& filled) {
    const std::wstring alphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    std::uint32_t group = 0;
    int held = 0;
    for (wchar_t c : content) {
        const std::size_t value = alphabet.find(c);
        if (value == std::wstring::npos)
            continue;
        group = group << 6 | static_cast<std::uint32_t>(value);
        // Four characters of six bits make 24 bits, which are three bytes, highest first.
        if (++held == 4) {
            bytes.insert(bytes.end(),
                         {static_cast<unsigned char>(group >> 16), static_cast<unsigned char>(group >> 8),
                          static_cast<unsigned char>(group)});
            group = 0;
            held = 0;
        }
    }
    // Three held characters carry 18 bits: two bytes, with the lowest two bits dropped. Two
    // characters carry 12 bits and give one byte; a single one has too few bits and is discarded.
    if (held == 3)
        bytes.insert(bytes.end(),
                     {static_cast<unsigned char>(group >> 10), static_cast<unsigned char>(group >> 2)});
    if (held == 2)
        bytes.push_back(static_cast<unsigned char>(group >> 4));
    // Rounds up, so a partly reached word counts. This has to come before the resize below, which
    // would make padding look like data.
    filled = std::min(count, (bytes.size() + 3) / 4);
    // Pads with zeros so that the copy has count * 4 bytes to read, and never shrinks; surplus
    // bytes are just not copied.
    bytes.resize(std::max(bytes.size(), count * 4));
    std::vector<std::uint32_t> words(count);
    std::memcpy(words.data(), bytes.data(), count * 4);
    return words;
}

} // namespace

// Long Base64, where characters are taken many at a time: line breaks, padding and characters outside
// the alphabet anywhere (some of which narrow to bytes near the alphabet's), against storage shorter
// and longer than the data.
TEST(NumberReading, LongBase64DecodesAsTheRuleSays) {
    const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 0x141 and 0xFF41 both have the low byte of 'A', so a decoder that looked only at that byte
    // would wrongly accept them.
    const wchar_t others[] = {L'\n', L'\r', L' ', L'=', L'-', L'@', 0x141, 0x1002B, 0xFF41, 0x7F, 0x80};
    std::mt19937 random(64);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t length = trial % 25 == 0 ? 40000 : random() % 600;
        // Sets how dense the foreign characters are. At 1 every character is foreign and nothing
        // is decoded; near 200 long unbroken runs of alphabet characters occur.
        const unsigned otherEvery = 1 + random() % 200;
        std::wstring content;
        for (std::size_t i = 0; i < length; ++i)
            content +=
                random() % otherEvery == 0 ? others[random() % std::size(others)] : alphabet[random() % 64];
        // length characters give at most length * 3 / 16 words, for instance 7500 from 40000. The
        // range goes up to eight words beyond that, so storage can be shorter or longer than the
        // data.
        const std::size_t count = 1 + random() % (length * 3 / 16 + 8);
        std::size_t filled = 0;
        const std::vector<std::uint32_t> expected = decodeByRule(content, count, filled);
        // The extra word is a guard behind the storage; the decoder is told only of count words.
        std::vector<std::uint32_t> words(count + 1, 0xDEADBEEF);
        // The decoder receives no length, so the copied terminator is what marks the end of the
        // text.
        const std::vector<wchar_t> exact(content.c_str(),
                                         content.c_str() + content.size() + 1); // no slack to read
        ASSERT_EQ(decodeBase64Words(exact.data(), words.data(), count), filled) << trial;
        EXPECT_EQ(words.back(), 0xDEADBEEF) << trial; // nothing written past the storage
        // Removes the guard so that the sizes match in the comparison.
        words.pop_back();
        EXPECT_EQ(words, expected) << trial;
    }
}

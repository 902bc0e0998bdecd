/*
 * Splits effect source into a description of its parameters, samplers and techniques and into
 * shader text from which the effect-only syntax has been erased. parseEffect runs the lexer, then
 * a Parser, which first pairs all brackets and then walks the top-level statements, sending each
 * to a handler by its first word. Handlers read tokens by index, append to the description and
 * overwrite what they consumed with spaces. Statements they do not recognise stay in the text for
 * the shader compiler. The first failure ends the parse and is reported with its line.
 */
#include "effect_parser.h"

#include "effect_lexer.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <strings.h>

namespace d3dx9port {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The length test comes first, so strncasecmp never reads beyond either view, which need not
    // end in a null.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Parser methods return this inside an optional, where nullopt means success; callers pass a
// failure straight up.
struct Failure {
    ParseOutcome outcome;
    unsigned line;
    std::string what;
};

// The parser's state: the tokens, where each bracket closes, and the text being cleaned.
class Parser {
public:
    // The cleaned text starts as a full copy of the source, so the byte positions stored in the
    // tokens are valid in both.
    Parser(std::string_view source, std::vector<Token> tokens)
        : tokens_(std::move(tokens)), cleaned_(source) {}

    std::optional<Failure> run(EffectDescription& effect);

private:
    std::vector<Token> tokens_;
    std::vector<std::size_t> match_; // for an opening bracket, the index of its closing one
    std::string cleaned_;

    // An index past the end yields the last token, so look-ahead such as i + 5 needs no range
    // check. The list must not be empty, and loops that wait for End rely on it being the last
    // token.
    const Token& at(std::size_t i) const { return tokens_[i < tokens_.size() ? i : tokens_.size() - 1]; }
    bool is(std::size_t i, char punct) const {
        return at(i).kind == TokenKind::Punct && at(i).text[0] == punct;
    }
    bool isWord(std::size_t i, std::string_view word) const {
        return at(i).kind == TokenKind::Identifier && at(i).text == word;
    }
    Failure fail(ParseOutcome outcome, std::size_t i, std::string what) const {
        return {outcome, at(i).line, std::move(what)};
    }

    std::optional<Failure> matchBrackets();
    std::optional<Failure> statementEnd(std::size_t first, std::size_t& end) const;
    std::optional<Failure> skipAnnotation(std::size_t& i) const;
    void blank(std::size_t firstToken, std::size_t endToken);

    std::optional<Failure> statement(std::size_t first, std::size_t end, EffectDescription& effect);
    std::optional<Failure> parameters(std::size_t i, std::size_t end, EffectDescription& effect);
    std::optional<Failure> declarator(std::size_t& i, std::size_t end, const ParameterDecl& type,
                                      EffectDescription& effect);
    std::vector<float> initialValues(std::size_t first, std::size_t end) const;
    std::optional<Failure> sampler(std::size_t i, EffectDescription& effect);
    std::optional<Failure> technique(std::size_t i, std::size_t end, EffectDescription& effect);
    std::optional<Failure> pass(std::size_t& i, PassDecl& pass);
    std::optional<Failure> assignment(std::size_t& i, std::size_t close, StateAssignment& out);
    std::optional<Failure> shader(const StateAssignment& state, std::size_t valueFirst, ShaderBinding& out);
};

// Keeps a stack of open brackets and records the partner when each one closes. In the tokens f ( a
// [ 1 ] ) the entries become match_[3] = 5 and match_[1] = 6. Angle brackets are left out, since
// they also serve as comparison operators.
std::optional<Failure> Parser::matchBrackets() {
    match_.assign(tokens_.size(), 0);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        if (tokens_[i].kind != TokenKind::Punct)
            continue;
        const char c = tokens_[i].text[0];
        if (c == '(' || c == '[' || c == '{') {
            open.push_back(i);
        } else if (c == ')' || c == ']' || c == '}') {
            const char wanted = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || tokens_[open.back()].text[0] != wanted)
                return fail(ParseOutcome::UnbalancedBrackets, i, std::string("unmatched '") + c + "'");
            match_[open.back()] = i;
            open.pop_back();
        }
    }
    // What is left on the stack was never closed; the innermost one is reported.
    if (!open.empty())
        return fail(ParseOutcome::UnbalancedBrackets, open.back(),
                    std::string("'") + tokens_[open.back()].text[0] + "' is never closed");
    return std::nullopt;
}

// Moves i from a '<' to just past its '>'.
std::optional<Failure> Parser::skipAnnotation(std::size_t& i) const {
    // Remembered so that the error names the line of the '<' and not the end of the source.
    const std::size_t open = i;
    for (++i; at(i).kind != TokenKind::End; ++i)
        if (is(i, '>')) {
            ++i;
            return std::nullopt;
        }
    return fail(ParseOutcome::UnclosedAnnotation, open, "annotation '<' is never closed");
}

// A statement ends at ';', or after a { } block unless it is a struct, whose declaration needs the ';'.
std::optional<Failure> Parser::statementEnd(std::size_t first, std::size_t& end) const {
    const bool isStruct = isWord(first, "struct");
    std::size_t i = first;
    while (at(i).kind != TokenKind::End) {
        if (is(i, ';')) {
            end = i + 1;
            return std::nullopt;
        }
        if (is(i, '<')) {
            // skipAnnotation has already moved i past the '>', so the loop goes on without another
            // step. Semicolons inside an annotation therefore do not end the statement.
            if (auto failure = skipAnnotation(i))
                return failure;
            continue;
        }
        // Jumping to the partner hides any ';' inside the brackets.
        if (is(i, '(') || is(i, '[')) {
            i = match_[i] + 1;
            continue;
        }
        if (is(i, '{')) {
            i = match_[i] + 1;
            if (isStruct)
                continue;
            // A ';' right after the block belongs to the statement, so it is not left behind as an
            // empty one.
            end = is(i, ';') ? i + 1 : i;
            return std::nullopt;
        }
        ++i;
    }
    // Source that stops without ';' forms a last statement ending at the End token, which is not
    // included.
    end = i;
    return std::nullopt;
}

// Overwrites the tokens from firstToken up to, but not including, endToken, along with the text
// between them. Spaces replace characters one for one and newlines stay, so later token positions
// remain valid and the shader compiler counts the same lines as the source.
void Parser::blank(std::size_t firstToken, std::size_t endToken) {
    if (endToken <= firstToken)
        return;
    const std::size_t from = at(firstToken).begin;
    const std::size_t to = at(endToken - 1).end;
    for (std::size_t b = from; b < to && b < cleaned_.size(); ++b)
        if (cleaned_[b] != '\n')
            cleaned_[b] = ' ';
}

std::optional<Failure> Parser::run(EffectDescription& effect) {
    // This has to come first, because the other steps jump through match_ without checking it.
    if (auto failure = matchBrackets())
        return failure;
    std::size_t i = 0;
    while (at(i).kind != TokenKind::End) {
        std::size_t end = i;
        if (auto failure = statementEnd(i, end))
            return failure;
        if (auto failure = statement(i, end, effect))
            return failure;
        // Moves on by at least one token each time, so the loop is sure to finish.
        i = end > i ? end : i + 1;
    }
    // The text is moved out, so a Parser can run only once.
    effect.shaderSource = std::move(cleaned_);
    return std::nullopt;
}

bool isTechniqueWord(std::string_view word) {
    return word == "technique" || word == "technique9" || word == "technique10" || word == "technique11";
}

bool isCombinedSamplerWord(std::string_view word) {
    return word == "sampler" || word == "sampler1D" || word == "sampler2D" || word == "sampler3D" ||
           word == "samplerCUBE";
}

std::optional<Failure> Parser::statement(std::size_t first, std::size_t end, EffectDescription& effect) {
    const Token& head = at(first);
    // A statement that starts with something else, such as a stray ';', is left in the shader
    // text.
    if (head.kind != TokenKind::Identifier)
        return std::nullopt;
    if (isTechniqueWord(head.text))
        return technique(first, end, effect);
    if (head.text == "SamplerState" || head.text == "SamplerComparisonState")
        return sampler(first, effect);
    if (isCombinedSamplerWord(head.text))
        return fail(
            ParseOutcome::UnsupportedSampler, first,
            "'" + std::string(head.text) +
                "' samplers are not supported: declare Texture2D t; SamplerState s { ... }; and sample "
                "with t.Sample(s, uv)");
    if (head.text == "string") {
        // The whole statement is erased and no parameter is recorded for it.
        blank(first, end);
        return std::nullopt;
    }
    // Functions, structs and other declarations also arrive here; parameters returns success
    // without touching them.
    return parameters(first, end, effect);
}

// The type of a parameter, from its type name; nullopt for a type that is not a parameter type.
std::optional<ParameterDecl> parameterType(std::string_view name) {
    ParameterDecl type;
    if (name == "Texture2D") {
        type.kind = ParameterKind::Texture2D;
        return type;
    }
    if (name == "Texture3D") {
        type.kind = ParameterKind::Texture3D;
        return type;
    }
    if (name == "TextureCube") {
        type.kind = ParameterKind::TextureCube;
        return type;
    }
    // What follows the base name gives the shape: nothing for a scalar, "3" for three columns,
    // "4x3" for four rows and three columns. Any other ending, as in "float5", means the name is
    // not a parameter type.
    std::string_view rest;
    if (name.starts_with("float")) {
        type.kind = ParameterKind::Float;
        rest = name.substr(5);
    } else if (name.starts_with("int")) {
        type.kind = ParameterKind::Int;
        rest = name.substr(3);
    } else if (name == "bool") {
        type.kind = ParameterKind::Bool;
        return type;
    } else {
        return std::nullopt;
    }
    const auto digit = [](char c) { return c >= '1' && c <= '4'; };
    if (rest.empty())
        return type;
    if (rest.size() == 1 && digit(rest[0])) {
        type.columns = static_cast<unsigned>(rest[0] - '0');
        return type;
    }
    if (rest.size() == 3 && digit(rest[0]) && rest[1] == 'x' && digit(rest[2])) {
        type.rows = static_cast<unsigned>(rest[0] - '0');
        type.columns = static_cast<unsigned>(rest[2] - '0');
        return type;
    }
    return std::nullopt;
}

bool isTextureKind(ParameterKind kind) {
    return kind == ParameterKind::Texture2D || kind == ParameterKind::Texture3D ||
           kind == ParameterKind::TextureCube;
}

std::optional<Failure> Parser::parameters(std::size_t i, std::size_t end, EffectDescription& effect) {
    // These modifiers do not affect what is recorded. Others, such as static, are not skipped, so
    // the type lookup fails on them and the declaration stays as it is.
    while (isWord(i, "uniform") || isWord(i, "shared") || isWord(i, "extern") || isWord(i, "row_major") ||
           isWord(i, "column_major"))
        ++i;
    if (at(i).kind != TokenKind::Identifier)
        return std::nullopt;
    const std::optional<ParameterDecl> type = parameterType(at(i).text);
    if (!type)
        return std::nullopt;
    std::size_t k = i + 1;
    // The element type in Texture2D<float4> has the same bracket form as an annotation, so the
    // same helper steps over it.
    if (isTextureKind(type->kind) && is(k, '<'))
        if (auto failure = skipAnnotation(k))
            return failure;
    if (at(k).kind != TokenKind::Identifier || is(k + 1, '('))
        return std::nullopt; // a function, or something the shader compiler judges
    // Each name in a list such as `float a, b = 2;` becomes a parameter of its own with the shared
    // type.
    while (k < end) {
        if (auto failure = declarator(k, end, *type, effect))
            return failure;
        if (!is(k, ','))
            break;
        ++k;
    }
    return std::nullopt;
}

// Whole numbers from 1 to 65536, for array sizes and state indexes.
std::optional<unsigned> wholeNumber(const Token& token, unsigned limit) {
    if (token.kind != TokenKind::Number)
        return std::nullopt;
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // The number must fill the whole token, so "2.0" and "4u" are refused, as is a value too large
    // for unsigned.
    if (ec != std::errc() || ptr != token.text.data() + token.text.size() || value > limit)
        return std::nullopt;
    return value;
}

// The numbers of an initialiser such as `{1, -2}` or `float2(1, 2)`, in order; true and false count 1 and 0.
std::vector<float> Parser::initialValues(std::size_t first, std::size_t end) const {
    std::vector<float> values;
    for (std::size_t i = first; i < end; ++i) {
        // The minus sign is taken as a token of its own and applied only when a number follows
        // directly.
        const bool negative = is(i, '-') && at(i + 1).kind == TokenKind::Number;
        if (negative)
            ++i;
        // Braces, commas and type names are passed over: `float2(1, -2)` gives 1 and -2, because
        // the 2 in float2 is part of an identifier.
        if (at(i).kind == TokenKind::Number) {
            // strtof needs a terminated string, hence the copy; it stops at a suffix, so "0.5f"
            // reads as 0.5.
            const float value = std::strtof(std::string(at(i).text).c_str(), nullptr);
            values.push_back(negative ? -value : value);
        } else if (isWord(i, "true") || isWord(i, "false")) {
            values.push_back(isWord(i, "true") ? 1.0f : 0.0f);
        }
    }
    return values;
}

// One `name [N] [: semantic] [<annotation>] [= initialiser]`, ending before ',' or ';'.
std::optional<Failure> Parser::declarator(std::size_t& i, std::size_t end, const ParameterDecl& type,
                                          EffectDescription& effect) {
    if (at(i).kind != TokenKind::Identifier)
        return fail(ParseOutcome::ExpectedName, i, "expected a parameter name");
    // Starts from a copy of the shared type, so an array size or default stays with this name and
    // does not leak into the next one.
    ParameterDecl parameter = type;
    parameter.name = std::string(at(i).text);
    ++i;
    if (is(i, '[')) {
        const std::optional<unsigned> size = wholeNumber(at(i + 1), 65536);
        if (!size || *size == 0 || !is(i + 2, ']'))
            return fail(ParseOutcome::BadArraySize, i, "array size of '" + parameter.name + "'");
        parameter.elements = *size;
        // Steps over the three tokens '[', number and ']'.
        i += 3;
    }
    // Everything from here to the end of the declarator is erased, while the type, name and array
    // size remain for the shader compiler. `float4 tint[2] : COLOR = {1, 1};` keeps only `float4
    // tint[2]` and the ';'.
    const std::size_t removedFrom = i;
    if (is(i, ':'))
        while (i < end && !is(i, '<') && !is(i, '=') && !is(i, ',') && !is(i, ';'))
            i = is(i, '(') ? match_[i] + 1 : i + 1;
    if (is(i, '<'))
        if (auto failure = skipAnnotation(i))
            return failure;
    if (is(i, '=')) {
        std::size_t last = i + 1;
        // Brackets are jumped as a whole; otherwise the comma in `float2(1, 2)` would end the
        // initialiser after the 1.
        while (last < end && !is(last, ',') && !is(last, ';'))
            last = is(last, '(') || is(last, '{') ? match_[last] + 1 : last + 1;
        parameter.defaults = initialValues(i + 1, last);
        i = last;
    }
    blank(removedFrom, i);
    effect.parameters.push_back(std::move(parameter));
    return std::nullopt;
}

// Reads `Name [index] = value ;` at i, before close; leaves i after the ';'.
std::optional<Failure> Parser::assignment(std::size_t& i, std::size_t close, StateAssignment& out) {
    if (at(i).kind != TokenKind::Identifier)
        return fail(ParseOutcome::BadAssignment, i, "expected a state name");
    out.name = std::string(at(i).text);
    out.line = at(i).line;
    ++i;
    if (is(i, '[')) {
        const std::optional<unsigned> index = wholeNumber(at(i + 1), 65536);
        if (!index || !is(i + 2, ']'))
            return fail(ParseOutcome::BadAssignment, i, "bad index of state '" + out.name + "'");
        out.index = *index;
        i += 3;
    }
    if (!is(i, '='))
        return fail(ParseOutcome::BadAssignment, i, "expected '=' after state '" + out.name + "'");
    ++i;
    while (i < close && !is(i, ';')) {
        // Value tokens are joined by single spaces, whatever the spacing in the source: `compile
        // vs_3_0 main()` becomes "compile vs_3_0 main ( )".
        if (!out.value.empty())
            out.value += ' ';
        out.value += at(i).text;
        ++i;
    }
    // Reaching the closing bracket before a ';' fails here, so the last state in a block needs its
    // ';' too.
    if (!is(i, ';') || out.value.empty())
        return fail(ParseOutcome::BadAssignment, i, "state '" + out.name + "' needs a value and ';'");
    ++i;
    return std::nullopt;
}

// Records the sampler and reduces its declaration to what HLSL accepts: `SamplerState s { Filter =
// LINEAR; };` leaves `SamplerState s` and the final ';'. A sampler without a block is recorded
// with no states and its text is not changed.
std::optional<Failure> Parser::sampler(std::size_t i, EffectDescription& effect) {
    SamplerDecl decl;
    if (at(i + 1).kind != TokenKind::Identifier)
        return fail(ParseOutcome::ExpectedName, i, "expected a sampler name");
    decl.name = std::string(at(i + 1).text);
    std::size_t k = i + 2;
    const std::size_t removedFrom = k;
    // The optional `= sampler_state` is counted as part of the block, so it is erased along with
    // it.
    if (is(k, '=') && isWord(k + 1, "sampler_state"))
        k += 2;
    if (is(k, '{')) {
        const std::size_t close = match_[k];
        // assignment leaves s after the ';' it consumed, so each round starts at the next state or
        // at the closing bracket.
        for (std::size_t s = k + 1; s < close;) {
            StateAssignment state;
            if (auto failure = assignment(s, close, state))
                return failure;
            decl.states.push_back(std::move(state));
        }
        blank(removedFrom, close + 1);
    }
    effect.samplers.push_back(std::move(decl));
    return std::nullopt;
}

// Checks the value token by token from valueFirst: compile, profile, entry, '(', ')' and ';' must
// stand at offsets 0 to 5. The joined text in state.value serves only for the NULL test.
std::optional<Failure> Parser::shader(const StateAssignment& state, std::size_t valueFirst,
                                      ShaderBinding& out) {
    out.line = state.line;
    // The binding then keeps its line but gets no profile or entry from this assignment.
    if (equalsNoCase(state.value, "NULL"))
        return std::nullopt;
    std::size_t i = valueFirst;
    if (!isWord(i, "compile") || at(i + 1).kind != TokenKind::Identifier ||
        at(i + 2).kind != TokenKind::Identifier || !is(i + 3, '('))
        return fail(ParseOutcome::BadShader, valueFirst,
                    state.name + " must be 'compile <profile> <entry>()' or NULL");
    if (!is(i + 4, ')'))
        return fail(ParseOutcome::ShaderArguments, i + 4,
                    "arguments to shader entry '" + std::string(at(i + 2).text) + "' are not supported");
    if (!is(i + 5, ';'))
        return fail(ParseOutcome::BadShader, i + 5, "expected ';' after " + state.name);
    out.profile = std::string(at(i + 1).text);
    out.entry = std::string(at(i + 2).text);
    return std::nullopt;
}

// Reads `pass [Name] [<annotation>] { ... }` at i; leaves i after the '}'.
std::optional<Failure> Parser::pass(std::size_t& i, PassDecl& out) {
    // Steps over the word `pass`, which the caller has already checked.
    ++i;
    if (at(i).kind == TokenKind::Identifier)
        out.name = std::string(at(i++).text);
    if (is(i, '<'))
        if (auto failure = skipAnnotation(i))
            return failure;
    if (!is(i, '{'))
        return fail(ParseOutcome::ExpectedBlock, i, "expected '{' to open pass '" + out.name + "'");
    const std::size_t close = match_[i];
    for (std::size_t s = i + 1; s < close;) {
        StateAssignment state;
        const std::size_t first = s;
        if (auto failure = assignment(s, close, state))
            return failure;
        // The value starts after `Name =`, two tokens, or after `Name [ 0 ] =`, five tokens. The
        // shader check needs this position because assignment has already moved s past the value.
        const std::size_t valueFirst = first + (is(first + 1, '[') ? 5 : 2);
        if (equalsNoCase(state.name, "VertexShader")) {
            if (auto failure = shader(state, valueFirst, out.vertexShader))
                return failure;
        } else if (equalsNoCase(state.name, "PixelShader")) {
            if (auto failure = shader(state, valueFirst, out.pixelShader))
                return failure;
        } else {
            // States other than the two shaders are kept as text, in source order; their names are
            // not checked here.
            out.states.push_back(std::move(state));
        }
    }
    i = close + 1;
    return std::nullopt;
}

// Reads the optional name and annotation, then the passes until the closing brace. A technique
// without passes is accepted, but anything between passes other than another pass is an error.
std::optional<Failure> Parser::technique(std::size_t i, std::size_t end, EffectDescription& effect) {
    TechniqueDecl decl;
    std::size_t k = i + 1;
    if (at(k).kind == TokenKind::Identifier)
        decl.name = std::string(at(k++).text);
    if (is(k, '<'))
        if (auto failure = skipAnnotation(k))
            return failure;
    if (!is(k, '{'))
        return fail(ParseOutcome::ExpectedBlock, k, "expected '{' to open technique '" + decl.name + "'");
    const std::size_t close = match_[k];
    for (std::size_t p = k + 1; p < close;) {
        if (!isWord(p, "pass"))
            return fail(ParseOutcome::ExpectedBlock, p, "expected 'pass' in technique '" + decl.name + "'");
        PassDecl passDecl;
        if (auto failure = pass(p, passDecl))
            return failure;
        decl.passes.push_back(std::move(passDecl));
    }
    // The whole technique goes, from its keyword through an optional final ';', since the shader
    // compiler has no use for it.
    blank(i, end);
    effect.techniques.push_back(std::move(decl));
    return std::nullopt;
}

// Ok is mapped as well, because parseEffect converts the outcome before it tests it.
ParseOutcome fromLex(LexOutcome outcome) {
    switch (outcome) {
    case LexOutcome::UnterminatedComment:
        return ParseOutcome::UnterminatedComment;
    case LexOutcome::UnterminatedString:
        return ParseOutcome::UnterminatedString;
    case LexOutcome::BadCharacter:
        return ParseOutcome::BadCharacter;
    case LexOutcome::Ok:
        break;
    }
    return ParseOutcome::Ok;
}

} // namespace

ParseResult parseEffect(std::string_view preprocessedSource) {
    ParseResult result;
    LexResult lexed = lexEffect(preprocessedSource);
    // Filled in from the lexer first; if the lexer succeeded, the parser's failure replaces it
    // below.
    Failure failure{fromLex(lexed.outcome), lexed.line, lexOutcomeName(lexed.outcome)};
    if (lexed.outcome == LexOutcome::Ok) {
        Parser parser(preprocessedSource, std::move(lexed.tokens));
        std::optional<Failure> parsed = parser.run(result.effect);
        if (!parsed)
            return result;
        failure = std::move(*parsed);
    }
    result.outcome = failure.outcome;
    result.line = failure.line;
    result.message = "line " + std::to_string(failure.line) + ": " + failure.what;
    // Drops whatever was collected before the error, so a failed result never carries a partial
    // description.
    result.effect = EffectDescription{};
    return result;
}

// Returns string literals, so the caller has nothing to free; a value outside the enumeration
// gives "Unknown".
const char* parseOutcomeName(ParseOutcome outcome) {
    switch (outcome) {
    case ParseOutcome::Ok:
        return "Ok";
    case ParseOutcome::UnterminatedComment:
        return "UnterminatedComment";
    case ParseOutcome::UnterminatedString:
        return "UnterminatedString";
    case ParseOutcome::BadCharacter:
        return "BadCharacter";
    case ParseOutcome::UnbalancedBrackets:
        return "UnbalancedBrackets";
    case ParseOutcome::UnclosedAnnotation:
        return "UnclosedAnnotation";
    case ParseOutcome::ExpectedName:
        return "ExpectedName";
    case ParseOutcome::ExpectedBlock:
        return "ExpectedBlock";
    case ParseOutcome::BadArraySize:
        return "BadArraySize";
    case ParseOutcome::BadAssignment:
        return "BadAssignment";
    case ParseOutcome::BadShader:
        return "BadShader";
    case ParseOutcome::ShaderArguments:
        return "ShaderArguments";
    case ParseOutcome::UnsupportedSampler:
        return "UnsupportedSampler";
    }
    return "Unknown";
}

} // namespace d3dx9port

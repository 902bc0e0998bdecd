#pragma once
// Tokens of preprocessed effect text. Each token keeps its byte range so that the parser can blank out
// the constructs the shader compiler must not see while every line stays where it was.

#include <cstddef>
#include <string_view>
#include <vector>

namespace d3dx9port {

enum class TokenKind {
    Identifier,
    Number,
    String, // "...", only in annotations
    Punct,  // one character: { } ( ) [ ] < > ; , = : | and the rest
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    std::size_t begin = 0; // byte offset in the source
    std::size_t end = 0;   // one past the last byte
    unsigned line = 1;
};

enum class LexOutcome {
    Ok,
    UnterminatedComment, // /* without */
    UnterminatedString,  // " without a closing " on the same line
    BadCharacter,        // a byte no token starts with (control characters, bytes >= 0x80)
};

struct LexResult {
    LexOutcome outcome = LexOutcome::Ok;
    unsigned line = 0;         // where the fault is
    std::vector<Token> tokens; // ends with one End token when the outcome is Ok
};

// Comments are skipped, and so are preprocessor lines (#line, #pragma) the preprocessor leaves behind.
LexResult lexEffect(std::string_view source);

const char* lexOutcomeName(LexOutcome outcome);

} // namespace d3dx9port

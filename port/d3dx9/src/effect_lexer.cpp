/*
 * Splits effect source into tokens that record their kind, text, position and line. lexEffect
 * alternates between skipTrivia, which passes over blanks, comments and directive lines, and
 * reading one token chosen by its first character; both move the same Cursor. On success the list
 * ends with an End token, while an error stops the scan with an outcome and a line.
 */
#include "effect_lexer.h"

namespace d3dx9port {

namespace {

bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isIdentifierChar(char c) {
    return isIdentifierStart(c) || isDigit(c);
}

// The reader's position in the text.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;    // next byte to read
    unsigned line = 1;     // line of that byte
    bool lineStart = true; // only blanks since the last newline, so '#' opens a directive

    bool done() const { return at >= text.size(); }
    // Gives '\0' past the end, so callers can look ahead without checking bounds and their loops
    // stop there.
    char peek(std::size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
    // The only step that counts lines. Code that changes the position directly must not pass over
    // a newline, or later tokens report the wrong line.
    void advance() {
        if (text[at] == '\n') {
            ++line;
            lineStart = true;
        }
        ++at;
    }
};

// Leaves the newline unread, so that advance later counts it and marks a new line start.
void skipToLineEnd(Cursor& c) {
    while (!c.done() && c.peek() != '\n')
        c.advance();
}

// Skips blanks, comments and directive lines; false when a block comment never ends.
bool skipTrivia(Cursor& c) {
    while (!c.done()) {
        const char ch = c.peek();
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v') {
            c.advance();
        } else if (ch == '/' && c.peek(1) == '/') {
            skipToLineEnd(c);
        } else if (ch == '/' && c.peek(1) == '*') {
            c.at += 2;
            while (!c.done() && !(c.peek() == '*' && c.peek(1) == '/'))
                c.advance();
            if (c.done())
                return false;
            c.at += 2;
        } else if (ch == '#' && c.lineStart) {
            skipToLineEnd(c);
        } else {
            return true;
        }
    }
    return true;
}

// Numbers as HLSL writes them: 12, 0x1F, 1.5, .5, 1e-3, 2.0f, 3u, 1.0h.
void readNumber(Cursor& c) {
    // Takes every identifier character after 0x, which covers the hex digits and a suffix such as
    // u.
    if (c.peek() == '0' && (c.peek(1) == 'x' || c.peek(1) == 'X')) {
        c.at += 2;
        while (isIdentifierChar(c.peek()))
            ++c.at;
        return;
    }
    while (isDigit(c.peek()) || c.peek() == '.')
        ++c.at;
    // An e counts as an exponent only if digits follow, with or without a sign. In 1e-3 the step
    // of 2 passes "e-" and the loop takes the 3; the final loop picks up suffixes such as f.
    if ((c.peek() == 'e' || c.peek() == 'E') &&
        (isDigit(c.peek(1)) || ((c.peek(1) == '-' || c.peek(1) == '+') && isDigit(c.peek(2))))) {
        c.at += 2;
        while (isDigit(c.peek()))
            ++c.at;
    }
    while (isIdentifierChar(c.peek()))
        ++c.at;
}

// Starts on the opening quote and ends just after the closing one. Strings may not span lines, so
// a newline or the end of the text gives false.
bool readString(Cursor& c) {
    ++c.at;
    while (!c.done() && c.peek() != '"' && c.peek() != '\n') {
        // Skips the backslash so that an escaped quote does not end the string. One before a
        // newline is left to the next test, which stops the loop at that newline.
        if (c.peek() == '\\' && c.peek(1) != '\n' && c.peek(1) != '\0')
            ++c.at;
        ++c.at;
    }
    if (c.peek() != '"')
        return false;
    ++c.at;
    return true;
}

} // namespace

// Token texts are views into the source, with quotes and escapes kept, so the source must outlive
// the tokens.
LexResult lexEffect(std::string_view source) {
    LexResult result;
    Cursor c{source};
    while (true) {
        if (!skipTrivia(c)) {
            // The line is where the scan stopped, which is the last line of the text, not the one
            // where the comment opened.
            result.outcome = LexOutcome::UnterminatedComment;
            result.line = c.line;
            return result;
        }
        Token token;
        token.begin = c.at;
        token.line = c.line;
        if (c.done()) {
            token.kind = TokenKind::End;
            result.tokens.push_back(token);
            return result;
        }
        // From here to the next newline a '#' is an ordinary Punct token, not a directive.
        c.lineStart = false;
        const char ch = c.peek();
        if (isIdentifierStart(ch)) {
            token.kind = TokenKind::Identifier;
            while (isIdentifierChar(c.peek()))
                ++c.at;
        } else if (isDigit(ch) || (ch == '.' && isDigit(c.peek(1)))) {
            token.kind = TokenKind::Number;
            readNumber(c);
        } else if (ch == '"') {
            token.kind = TokenKind::String;
            if (!readString(c)) {
                result.outcome = LexOutcome::UnterminatedString;
                result.line = c.line;
                return result;
            }
        } else if (static_cast<unsigned char>(ch) > 0x20 && static_cast<unsigned char>(ch) < 0x7F) {
            token.kind = TokenKind::Punct;
            // Punctuation is always one character, so "==" comes out as two tokens.
            ++c.at;
        } else {
            result.outcome = LexOutcome::BadCharacter;
            result.line = c.line;
            return result;
        }
        token.end = c.at;
        token.text = source.substr(token.begin, token.end - token.begin);
        result.tokens.push_back(token);
    }
}

const char* lexOutcomeName(LexOutcome outcome) {
    switch (outcome) {
    case LexOutcome::Ok:
        return "ok";
    case LexOutcome::UnterminatedComment:
        return "unterminated comment";
    case LexOutcome::UnterminatedString:
        return "unterminated string";
    case LexOutcome::BadCharacter:
        return "unexpected character";
    }
    return "unknown";
}

} // namespace d3dx9port

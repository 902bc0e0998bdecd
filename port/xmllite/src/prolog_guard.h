#pragma once
// Finds a document type declaration before anything of the document is delivered. It can only stand in
// the prolog (before the document element), so the guard follows the prolog's markup — the XML
// declaration, processing instructions, comments — byte by byte and stops at "<!D" or at the document
// element. Bytes above 0x7F are passed over, so a byte-order mark and non-ASCII text are followed too.

#include <cstddef>

namespace xmllite {

class PrologGuard {
public:
    // Follows the next `size` bytes; returns how many come before a declaration (all when none).
    std::size_t admit(const char* bytes, std::size_t size);
    bool refused() const { return state_ == State::Refused; }
    bool finished() const { return state_ == State::Finished; }

private:
    enum class State {
        Between,        // in the prolog, outside markup
        Open,           // after "<"
        Bang,           // after "<!"
        CommentOpening, // after "<!-"
        Comment,        // inside "<!-- ... -->"
        Instruction,    // inside "<? ... ?>"
        Finished,       // the document element has begun: nothing left to guard
        Refused,        // "<!D" seen: the input ends before its "<"
    };

    State step(char c);

    State state_ = State::Between;
    int dashes_ = 0;              // consecutive "-" just read inside a comment
    bool question_ = false;       // the last byte inside an instruction was "?"
    std::size_t markupStart_ = 0; // offset of the last "<" in the bytes seen so far
    std::size_t seen_ = 0;        // bytes followed so far
};

} // namespace xmllite

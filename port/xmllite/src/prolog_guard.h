#pragma once
// Keeps a document type declaration from ever reaching libxml2. It can only stand in the prolog (before
// the document element), so the guard follows the prolog's markup — XML and text declarations,
// processing instructions, comments — byte by byte as they pass to the parser, and cuts the input just
// before "<!DOCTYPE". libxml2 then sees an unfinished document, and the reader reports the refusal.
//
// Zero bytes and bytes above 0x7F are passed over in the prolog, so UTF-16 input and a byte-order mark
// are followed as well as UTF-8.

#include <cstddef>

namespace xmllite {

class PrologGuard {
public:
    // How many of the next `size` bytes may be given to the parser: all of them, or those before the
    // declaration (after which nothing more may be given).
    std::size_t admit(const char* bytes, std::size_t size);
    bool refused() const { return state_ == State::Refused; }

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

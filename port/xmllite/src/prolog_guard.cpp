/*
 * Walks the markup before the document element one byte at a time and ends the input just ahead of
 * "<!D". The state, the dash count and the offsets outlive a call, so markup cut by a block's end
 * goes on in the next one.
 */
#include "prolog_guard.h"

namespace xmllite {

std::size_t PrologGuard::admit(const char* bytes, std::size_t size) {
    if (state_ == State::Refused)
        return 0;
    const std::size_t start = seen_;
    for (std::size_t i = 0; i < size && state_ != State::Finished; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 || c > 0x7F)
            continue;
        // Counted over all calls: with 10 bytes followed earlier and "<" at index 3, markupStart_
        // becomes 13.
        if (c == '<' && state_ == State::Between)
            markupStart_ = start + i;
        state_ = step(static_cast<char>(c));
        if (state_ == State::Refused) {
            seen_ = markupStart_;
            // The "<" may have come with an earlier call; markupStart_ then lies before start, and
            // the plain difference would wrap.
            return markupStart_ > start ? markupStart_ - start : 0;
        }
    }
    seen_ = start + size;
    return size;
}

PrologGuard::State PrologGuard::step(char c) {
    switch (state_) {
    case State::Between:
        return c == '<' ? State::Open : State::Between;
    case State::Open:
        if (c == '?') {
            question_ = false;
            return State::Instruction;
        }
        return c == '!' ? State::Bang : State::Finished;
    case State::Bang:
        if (c == '-')
            return State::CommentOpening;
        return c == 'D' ? State::Refused : State::Finished;
    case State::CommentOpening:
        dashes_ = 0;
        return c == '-' ? State::Comment : State::Finished;
    case State::Comment:
        if (c == '>' && dashes_ >= 2)
            return State::Between;
        dashes_ = c == '-' ? dashes_ + 1 : 0;
        return State::Comment;
    case State::Instruction:
        if (c == '>' && question_)
            return State::Between;
        question_ = c == '?';
        return State::Instruction;
    default:
        return state_;
    }
}

} // namespace xmllite

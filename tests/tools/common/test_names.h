#pragma once

#include <cctype>
#include <string>

namespace tools_test {

// A readable case description as a test name: every character GoogleTest refuses becomes "_".
inline std::string testName(std::string description) {
    for (char& c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return description;
}

} // namespace tools_test

#pragma once
// A problem found in content: which file, where in it (a JSON pointer), and what is wrong.
#include <string>
#include <vector>

namespace wisp {

struct ContentError {
    std::string file;
    std::string location; // JSON pointer such as "/children/0/components/1/mass", or "line 3, column 5"
    std::string message;

    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

} // namespace wisp

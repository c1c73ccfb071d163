#pragma once

// Echoing text that came from a user or a file into a one-line message: the
// text is put in single quotes and every byte that is not printable ASCII is
// written as \xHH, so a file can neither split the message with a newline nor
// send escape sequences to the terminal that shows it.

#include <string>
#include <string_view>

namespace pelik {

std::string Quoted(std::string_view text);

// The same escaping without the quotes, for text that is already framed.
std::string Escaped(std::string_view text);

}  // namespace pelik

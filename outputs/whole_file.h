#pragma once

// One file written whole, as every output is: beside its name first, then
// renamed into place once every byte is on disk, so that a failure leaves
// the file that was there, or none. For a front end that saves one file at
// a user's word.

#include <string>
#include <string_view>

namespace pelik::outputs {

// "" once the file is in place, or the problem as one line:
// "could not write the state to 'x': No space left on device".
std::string WriteWholeFile(std::string_view what, const std::string& path, std::string_view bytes);

}  // namespace pelik::outputs

#pragma once

// What --help and --version print.

#include <string>

namespace pelik::runner {

// The text --help prints, with every default where it lives.
std::string UsageText();

// The line --version prints.
std::string VersionText();

}  // namespace pelik::runner

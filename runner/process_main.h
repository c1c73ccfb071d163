#pragma once

// The runner as a process: makes the standard descriptors safe, catches
// the stop signals, and runs the command line on the real console.

namespace pelik::runner {

int ProcessMain(int argc, char** argv);

}  // namespace pelik::runner

#pragma once

// A temporary file for what a batch cannot hold in memory while its runs
// wait for their turn to be written: beside the output, or in $TMPDIR
// (else /tmp) when the output is a stream. It is made without a name
// (O_TMPFILE), so that nothing is left of it however the process ends;
// where the file system cannot do that, it is made under the name of the
// output's own temporary files and unlinked at once, and a name that a
// kill leaves in between is one of the leftovers the next run clears.

#include "outputs/output_target.h"

namespace pelik::outputs {

// The file's descriptor, open for reading and writing; throws
// std::system_error naming the folder when it cannot be made.
int OpenSpillFile(const OutputTarget& output);

}  // namespace pelik::outputs

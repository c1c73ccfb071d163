#!/bin/sh
# A web test that cannot run here: says why, and exits with the status
# ctest counts as skipped.
echo "skipped: $1"
exit 77

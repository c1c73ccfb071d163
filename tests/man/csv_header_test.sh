#!/bin/sh
# The runner's man page, set at several line lengths, shows each CSV header
# as --help writes it: a column name broken by a hyphen would read as other
# column names.
#   csv_header_test.sh PAGE.1.gz
set -eu
page=$1
command -v groff >/dev/null || { echo "groff is missing" >&2; exit 77; }

# Every quoted header in the text, its line breaks and spaces taken out.
headers() { tr '\n' ' ' | grep -o '"run,seed[^"]*"' | tr -d ' '; }

expected=$(gzip -dc "$page" | headers)
[ -n "$expected" ] || { echo "$page holds no CSV header" >&2; exit 1; }
failed=0
for width in 50 65 80 100 130; do
  shown=$(gzip -dc "$page" | groff -man -Tascii -P-cbou -rLL="${width}n" 2>/dev/null | headers)
  if [ "$shown" != "$expected" ]; then
    printf '%s at %s columns shows the headers as\n%s\nnot\n%s\n' "$page" "$width" "$shown" "$expected" >&2
    failed=1
  fi
done
exit "$failed"

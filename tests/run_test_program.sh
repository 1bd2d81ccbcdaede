#!/usr/bin/env bash
# CTest starts every test program through this: it passes the program's
# output and status on unchanged, and when the program passed every test it
# ran but still failed (a sanitizer's check at exit, a crash in a destructor
# after main), it adds the program, the status and the sanitizer's lines, so
# nobody looks for a failed assertion that is not there.
set -u

# The test list CTest reads must stay the program's own output.
for argument in "$@"; do
  [[ "$argument" == --gtest_list_tests ]] && exec "$@"
done

output=$(mktemp) || exit 125
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)) && grep -q '^\[  PASSED  \]' "$output" && ! grep -q '^\[  FAILED  \]' "$output"; then
  if ((status > 128)); then
    how="killed by signal $(kill -l $((status - 128)))"
  else
    how="with status $status"
  fi
  echo "*** $(basename "$1") passed every test it ran, then failed at exit, $how."
  grep -E 'Sanitizer|Tracer caught|runtime error' "$output" | grep -v 'HINT:' | head -n 5 | sed 's/^/***   /'
fi
rm -f "$output"
# A program ended by a signal ends this script by the same one, as CTest
# names it by the signal.
if ((status > 128)); then
  kill -s "$(kill -l $((status - 128)))" $$
fi
exit "$status"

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

# The output goes on as it comes, through this script's own standard output,
# and a copy is kept to look at afterwards.
exec 3>&1
output=$({ "$@" 3>&- 4>&- 2>&1 | tee /dev/fd/4 >&3; exit "${PIPESTATUS[0]}"; } 4>&1)
status=$?
if ((status != 0)) && [[ "$output" == *$'\n[  PASSED  ]'* && "$output" != *$'\n[  FAILED  ]'* ]]; then
  if ((status > 128)); then
    how="killed by signal $(kill -l $((status - 128)))"
  else
    how="with status $status"
  fi
  echo "*** $(basename "$1") passed every test it ran, then failed at exit, $how."
  grep -E 'Sanitizer|Tracer caught|runtime error' <<<"$output" | grep -v 'HINT:' | head -n 5 | sed 's/^/***   /'
fi
# A program ended by a signal ends this script by the same one, as CTest
# names it by the signal.
if ((status > 128)); then
  kill -s "$(kill -l $((status - 128)))" $$
fi
exit "$status"

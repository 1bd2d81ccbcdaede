#!/usr/bin/env bash
# What the game costs while it waits on the title screen, per display
# driver: a Release build run headless under a virtual X server for 20 s
# (after SETTLE seconds to start, 3 by default), with the CPU share of one core, the peak resident
# memory (VmHWM), the thread count, the frames per second and whether
# OpenGL is mapped into the process (a software run should have none). Run by hand;
# it is no test: the figures depend on the machine and its load.
#
#   bench/game_idle.sh [seconds] [drivers...]
#   GAME=path/to/ilvars_doziz bench/game_idle.sh
# A sanitizer build needs ASAN_OPTIONS=verify_asan_link_order=0 (the frame
# counter is preloaded) and a longer SETTLE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
settle=${SETTLE:-3}
shift || true
drivers=("$@")
[[ ${#drivers[@]} -gt 0 ]] || drivers=(software opengl2)

# GAME names an already built game executable (its "res/" beside it) to
# measure instead of the Release build made here.
game=${GAME:-}
if [[ -z "$game" ]]; then
  build=build-bench-idle
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"${CORVANE_JOBS:-$(nproc)}" --target ilvars_doziz sample_archive >/dev/null
  game="$PWD/$build/app/ilvars_doziz"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counts the frames the game shows, whichever driver shows them, and writes
# the count to a file once a second.
cat >"$work/count_presents.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static unsigned long presents;
static time_t written;

static void counted(void) {
  ++presents;
  const time_t now = time(NULL);
  if (now == written) return;
  written = now;
  const char* path = getenv("COUNT_PRESENTS_FILE");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (!f) return;
  fprintf(f, "%lu\n", presents);
  fclose(f);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  counted();
  real(window);
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  counted();
  return real(window);
}
C
gcc -shared -fPIC -O2 -o "$work/count_presents.so" "$work/count_presents.c" -ldl

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
presents() { cat "$work/presents" 2>/dev/null || echo 0; }

printf '%-8s %8s %10s %8s %6s %7s\n' driver "cpu %" "VmHWM kB" threads fps opengl
for driver in "${drivers[@]}"; do
  config="$work/config-$driver"
  mkdir -p "$config/Ilvar's Doziz"
  printf '[display]\ndriver=%s\ntarget=window\n' "$driver" >"$config/Ilvar's Doziz/config"
  rm -f "$work/pid" "$work/presents"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy COUNT_PRESENTS_FILE="$work/presents" \
        LD_PRELOAD="$work/count_presents.so" \
    sh -c 'echo $$ >"$0"; exec "$1" --config-dir="$2"' "$work/pid" "$game" "$config" \
    >"$work/out-$driver.txt" 2>&1 &
  runner=$!
  sleep "$settle"
  pid=$(cat "$work/pid")
  cpu0=$(cpu_ticks "$pid"); frames0=$(presents); start=$(date +%s.%N)
  sleep "$seconds"
  cpu1=$(cpu_ticks "$pid"); frames1=$(presents); end=$(date +%s.%N)
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
  # Mesa's OpenGL (its GLX vendor library and its drivers) among the mapped
  # files; the dispatching libGL the game links is always there.
  opengl=no
  grep -qE 'libGLX_mesa|_dri\.so|libLLVM' "/proc/$pid/maps" && opengl=yes
  kill -TERM "$pid"
  wait "$runner" || true
  awk -v c0="$cpu0" -v c1="$cpu1" -v f0="$frames0" -v f1="$frames1" -v s="$start" -v e="$end" \
      -v hz="$ticks_per_second" -v d="$driver" -v m="$hwm" -v t="$threads" -v g="$opengl" \
      'BEGIN { w = e - s; printf "%-8s %8.1f %10d %8d %6.1f %7s\n", d, 100 * (c1 - c0) / hz / w, m, t, (f1 - f0) / w, g }'
done

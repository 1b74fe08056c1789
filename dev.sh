#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh run    install what is missing, build, start the game on the bundled Resources/
#   ./dev.sh test   install what is missing, build, run every test (plain and sanitizer builds)
#   ./dev.sh build  build only (no package install)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev liblua5.2-dev libpugixml-dev
  libogg-dev libvorbis-dev libtheora-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libopenal-dev
  libsdl2-dev libx11-dev libepoxy-dev xvfb xauth mesa-utils libgl1-mesa-dri libfreetype-dev fonts-dejavu-core python3)

JOBS=$(nproc 2>/dev/null || echo 4)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

build() { # build <dir> [--target <target>] [cmake args...]
  local dir=$1 target=()
  shift
  if [ "${1:-}" = "--target" ]; then
    target=(--target "$2")
    shift 2
  fi
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" "${target[@]}"
}

test_env() {
  export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2
}

# Every test program once as one process, as ctest never runs them: state that one test leaves
# behind for the next is caught here. The programs run side by side. tests_app is left to ctest:
# its tests start the program in processes of their own, so one process adds nothing there.
run_whole() { # run_whole <build dir>
  local dir program name failed=0 names=()
  dir=$(cd "$1" && pwd)
  for program in "$dir"/bin/tests_*; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    [ "$name" = tests_app ] && continue
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    rm -f "$dir/$name.whole.rc"
    (cd "$dir/tests" && { "$program" --gtest_brief=1 >"$dir/$name.whole.log" 2>&1 && echo 0 || echo $?; } \
      >"$dir/$name.whole.rc") &
    names+=("$name")
  done
  wait
  for name in "${names[@]}"; do
    if [ "$(cat "$dir/$name.whole.rc" 2>/dev/null)" = 0 ]; then
      echo "whole run: $name passed"
    else
      echo "whole run: $name FAILED"
      tail -n 60 "$dir/$name.whole.log" || true
      failed=1
    fi
  done
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  run)
    install_packages
    # Only the program and its data: the tests are built by "test".
    build build --target stonewake
    exec ./build/bin/stonewake
    ;;
  build)
    build build
    ;;
  test)
    install_packages
    test_env
    build build
    ctest --test-dir build --output-on-failure -j "$JOBS" -LE x11
    run_whole build
    if ctest --test-dir build -N -L x11 | grep -q "Total Tests: [1-9]"; then
      SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1366x768x24" \
        ctest --test-dir build --output-on-failure -L x11
    fi
    # Sanitizer build: the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
    # each in a process of its own. Of the program tests, those that play a level, its windows,
    # the editor and the front end by clicks and the program's start and end; the other program
    # tests spend their time in the software renderer, and the plain build has run them all.
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DTVZ_SANITIZE=address,undefined
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "x11|app"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L app \
      -R "^(LevelPlay\\.Level(One|Fifteen)|GameLevel|CraftByClicks|EditorPlay|FrontEnd|TutorialByClicks|QuestMarkByClicks|ExtrasAndGuide|TrophiesAndFinds|Program(Test|Restart)|StartScene|HandlersTest)\\."
    ;;
  *)
    sed -n '2,6p' "$0"
    exit 2
    ;;
esac

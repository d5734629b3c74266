#!/usr/bin/env bash
# Plays a level in a real window on a virtual display, driven by an input script, and keeps the
# frame it stops at:
#   tools/play_level_xvfb.sh LEVEL INPUT FRAMES SHOT
#   tools/play_level_xvfb.sh 2 assets/input/stage1_2_finish.txt 900 docs/screenshots/stage1_2_play.png
# Needs xvfb-run; the build in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
level=$1 input=$(realpath "$2") frames=$3 shot=$(realpath -m "$4")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" \
  ./build/default/game/torvik --level "$level" --seed 1 --input "$input" --frames "$frames" \
  --data-dir "$data" --screenshot "$shot"

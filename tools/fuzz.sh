#!/usr/bin/env bash
# A long run of one fuzzer: tools/fuzz.sh NAME [SECONDS] [JOBS]. NAME is tiled, sprites,
# settings, font, input_script, progress, png or sound; SECONDS defaults to an hour, JOBS to 1.
# What it finds goes to build/fuzz/tests/fuzz/artifacts/; docs/fuzzing.md says what to do then.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?"usage: tools/fuzz.sh NAME [SECONDS] [JOBS]"}
seconds=${2:-3600}
jobs=${3:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${name}_fuzz"
dir=build/fuzz/tests/fuzz
mkdir -p "$dir/artifacts"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
exec "$dir/${name}_fuzz" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "tests/fuzz/corpus/$name"

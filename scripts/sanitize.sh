#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them with leak detection on, then a bounded fuzz run.
# Only leaks inside system libraries are suppressed (scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDESKWAND_SANITIZE=ON -DDESKWAND_BENCHMARKS=OFF
cmake --build build-asan
echo "sanitizer build: $(($(date +%s) - start)) s"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

start=$(date +%s)
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600
echo "sanitizer tests: $(($(date +%s) - start)) s"

# More fuzz cases than the test run's, from seeds of their own.
build-asan/tests/fuzz/deskwand_fuzz --seed 1000000 --count "${DESKWAND_FUZZ_COUNT:-5000}"

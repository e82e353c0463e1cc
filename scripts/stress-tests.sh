#!/usr/bin/env bash
# Runs the whole test suite again and again where tests that wait on timing
# break: first with every core kept busy by a load generator, then pinned to
# two cores. Prints the tests that failed in any run and exits non-zero if
# one did.
#
#   scripts/stress-tests.sh [-n LOADED_RUNS] [-m PINNED_RUNS] [-- CTEST_ARGS...]
#
# Defaults: 20 runs under load, 5 on two cores. CTEST_ARGS go to every ctest
# run (-R pattern for a part of the suite). Each run's output is kept in
# build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."

loaded=20
pinned=5
while [ $# -gt 0 ]; do
    case "$1" in
        -n) loaded="$2"; shift 2 ;;
        -m) pinned="$2"; shift 2 ;;
        --) shift; break ;;
        -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "stress-tests.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
ctest_args=("$@")

scripts/install-deps.sh
scripts/build.sh

logs=build/stress
rm -rf "$logs"
mkdir -p "$logs"

load_pid=""
stop_load() {
    if [ -n "$load_pid" ]; then
        kill -TERM "$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
        load_pid=""
    fi
}
trap stop_load EXIT
trap 'exit 130' INT TERM

declare -A failures=()
total=0

# One run of the suite: its label, then the command that runs ctest.
run_suite() {
    local label="$1"
    shift
    total=$((total + 1))
    local log="$logs/run-$total.log"
    local failed_list=build/Testing/Temporary/LastTestsFailed.log
    rm -f "$failed_list"
    local start
    start=$(date +%s)
    local code=0
    "$@" --test-dir build --output-on-failure --timeout 300 "${ctest_args[@]}" >"$log" 2>&1 ||
        code=$?
    local seconds=$(($(date +%s) - start))
    local names=()
    if [ -f "$failed_list" ]; then
        # Lines are "index:name".
        mapfile -t names < <(cut -d: -f2- "$failed_list")
    elif [ "$code" -ne 0 ]; then
        names=("(ctest itself, exit $code; see $log)")
    fi
    for name in "${names[@]}"; do
        failures["$name"]=$((${failures["$name"]:-0} + 1))
    done
    if [ ${#names[@]} -eq 0 ]; then
        echo "$label: passed in $seconds s"
    else
        echo "$label: ${#names[@]} failed in $seconds s: ${names[*]} ($log)"
    fi
}

cores=$(nproc)
if [ "$loaded" -gt 0 ]; then
    stress-ng --cpu "$cores" --quiet &
    load_pid=$!
    for i in $(seq 1 "$loaded"); do
        run_suite "under load ($cores busy cores) $i/$loaded" ctest --parallel "$cores"
    done
    stop_load
fi
for i in $(seq 1 "$pinned"); do
    run_suite "on 2 cores $i/$pinned" taskset -c 0,1 ctest --parallel 2
done

if [ ${#failures[@]} -eq 0 ]; then
    echo "stress: $total runs ($loaded under load, $pinned on 2 cores), no test failed"
    exit 0
fi
echo "failed tests (runs out of $total):"
printf '%s\n' "${!failures[@]}" | sort | while IFS= read -r name; do
    echo "  $name  ${failures[$name]}"
done
echo "stress: $total runs ($loaded under load, $pinned on 2 cores), ${#failures[@]} tests failed"
exit 1

#!/usr/bin/env bash
# The world record table's throughput, on SQLite and on PostgreSQL (a throwaway cluster in a
# temporary directory, reached through its socket only): lifts verified a second (each one a
# replay in a process of its own, so a second per core is the figure per verifier), then
# pages of GET /api/records a second with 100,000 entries in the table.
#   bench/records.sh    BENCH_VERIFIERS (default 4) replays at once, BENCH_LIFTS (200) posted,
#                       BENCH_SECONDS (10) of reading by BENCH_READERS (8) clients
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
verifiers="${BENCH_VERIFIERS:-4}"
lifts="${BENCH_LIFTS:-200}"
seconds="${BENCH_SECONDS:-10}"
readers="${BENCH_READERS:-8}"
cmake --preset release >/dev/null
cmake --build --preset release -j"${BENCH_JOBS:-$(nproc)}" --target varstapunto-records varstapunto-records-bench \
  >/dev/null
server="$root/build/release/src/records/varstapunto-records"
bench="$root/build/release/bench/varstapunto-records-bench"

work="$(mktemp -d)"
pid=""
cluster=""
as_owner=()
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  if [ -n "$cluster" ]; then
    "${as_owner[@]}" "$cluster/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the server on DATABASE at a port it picks; sets pid and url.
start() {
  "$server" --port 0 --database "$1" --verifiers "$verifiers" --rate 1000000/60 \
    >"$work/server.out" 2>"$work/server.err" &
  pid=$!
  local line=""
  for _ in $(seq 100); do
    line="$(head -n 1 "$work/server.out")"
    [ -z "$line" ] || break
    sleep 0.1
  done
  [[ "$line" =~ (http://127\.0\.0\.1:[0-9]+) ]] || { cat "$work/server.err" >&2; exit 1; }
  url="${BASH_REMATCH[1]}"
}
stop() {
  kill "$pid"
  wait "$pid" || true
  pid=""
}

measure() {
  local name="$1" database="$2"
  echo "-- $name"
  start "$database"
  "$bench" post "$url" "$lifts" "$verifiers" | sed "s/\$/; $verifiers verifiers/"
  # The processor time of the replays (the server's children, all waited for): what one
  # verification costs a core, whatever else the machine runs.
  local ticks
  ticks="$(awk '{ print $16 + $17 }' "/proc/$pid/stat")"
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v n="$lifts" 'BEGIN {
    printf "replays: %.1f ms of processor time each, %.0f verifications a second per core\n",
           1000 * t / hz / n, n / (t / hz) }'
  stop
  "$bench" fill "$database" 100000
  start "$database"
  "$bench" read "$url" "$seconds" "$readers"
  stop
}

measure SQLite "sqlite:$work/records.sqlite"

cluster="$(find /usr/lib/postgresql -path '*/bin/initdb' 2>/dev/null | sort -V | tail -n 1 | xargs -r dirname)"
if [ -z "$cluster" ]; then
  echo "-- PostgreSQL: not installed (Debian's postgresql package), not measured"
  exit 0
fi
mkdir -p "$work/pg"
if [ "$(id -u)" -eq 0 ]; then
  # initdb refuses to run as root: the cluster is the user postgres's.
  chmod 711 "$work"
  chown postgres: "$work/pg"
  as_owner=(runuser -u postgres --)
fi
(cd "$work/pg" && "${as_owner[@]}" "$cluster/initdb" -D "$work/pg/data" -U records -A trust \
  -E UTF8 --locale=C >/dev/null)
(cd "$work/pg" && "${as_owner[@]}" "$cluster/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
  -o "-k $work/pg -c listen_addresses=" start >/dev/null)
measure PostgreSQL "postgresql:///postgres?host=$work/pg&user=records"

#!/usr/bin/env bash
# bench/services_load.sh [SECONDS]: calls per second and latency of tolvane-services at 1, 4 and 8
# server threads, on 127.0.0.1, against a throwaway PostgreSQL under /tmp whose port board holds
# 100000 players, and score reports with replay. Builds the release preset's server and load
# generators first.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
# A player's build: warnings are not errors here (CI builds with them as errors elsewhere).
TOLVANE_WERROR=OFF cmake --preset release > /dev/null
cmake --build --preset release --target tolvane-services tolvane_services_load tolvane_services_reports > /dev/null
server=build/release/server/tolvane-services
load=build/release/bench/tolvane_services_load
reports=build/release/bench/tolvane_services_reports
pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
dir="$(mktemp -d /tmp/tolvane-load-XXXXXX)"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); chown postgres "$dir"; fi
db_port=8478
port=8477
"${as_pg[@]}" "$pg_bin/initdb" -D "$dir/data" -A trust -U tolvane --no-sync > /dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -s -o "-k $dir -c listen_addresses= -p $db_port -c max_connections=50" start
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -m fast -w -s stop
  rm -rf "$dir"
}
trap cleanup EXIT
export TOLVANE_SERVICES_DATABASE="host=$dir port=$db_port dbname=postgres user=tolvane"
export TOLVANE_SERVICES_KEY="load-benchmark-key-of-thirty-two-characters"
export TOLVANE_SERVICES_PORT=$port TOLVANE_SERVICES_RATE_ACCOUNT=1000000 TOLVANE_SERVICES_RATE_ADDRESS=1000000
psql() { "${as_pg[@]}" "$pg_bin/psql" -h "$dir" -p "$db_port" -U tolvane -d postgres -qtA "$@"; }
start_server() {
  TOLVANE_SERVICES_THREADS=$1 "$server" > /dev/null 2> "$dir/server.log" &
  server_pid=$!
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/v1/boards/x" && return; sleep 0.1; done
}
start_server 1
kill "$server_pid" 2>/dev/null || cat "$dir/server.log"; wait "$server_pid" 2>/dev/null || true; server_pid=
board=CgkI9tKpx7oUEAIQFg
psql -c "INSERT INTO accounts (name) SELECT 'p' || i FROM generate_series(1, 100000) i" \
     -c "INSERT INTO best_scores SELECT '$board', id, floor(-ln(1 - random()) * 40)::bigint,
           timestamptz '2026-01-01' + random() * interval '300 days' FROM accounts" \
     -c "INSERT INTO board_score_counts SELECT board, score, count(*) FROM best_scores GROUP BY 1, 2" \
     -c "VACUUM ANALYZE"
for threads in 1 4 8; do
  start_server "$threads"
  clients=$((threads * 2))
  for kind in sign-in top around; do
    if [ "$kind" = around ]; then
      # Each load client's own account gets a middling best first (it signs in as device -1).
      "$load" "$port" around "$clients" 0.2 > /dev/null || true
      psql -c "INSERT INTO best_scores SELECT '$board', d.account_id, 27, now() FROM devices d
               ON CONFLICT DO NOTHING" -c "INSERT INTO board_score_counts SELECT board, score, count(*) FROM best_scores
               WHERE board = '$board' GROUP BY 1, 2 ON CONFLICT (board, score) DO UPDATE SET n = EXCLUDED.n"
    fi
    echo "threads=$threads $("$load" "$port" "$kind" "$clients" "$seconds")"
  done
  # Score reports with replay: 20 matches a client, played before and their tickets aged, as
  # their game time would have passed on the clock.
  "$reports" "$port" prepare "$clients" 20 "$dir/reports.jsonl"
  psql -c "UPDATE tickets SET issued_at = issued_at - interval '1 hour' WHERE used_at IS NULL"
  echo "threads=$threads $("$reports" "$port" send "$dir/reports.jsonl")"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
done

#!/usr/bin/env bash
# bench/services_rank.sh [ACCOUNTS...]: the rank query's time on one board of ACCOUNTS players
# (default 10000 1000000), in a throwaway PostgreSQL under /tmp, schema made by the server itself.
# Scores are small integers with huge groups of ties (an exponential spread, mean 40).
set -euo pipefail
cd "$(dirname "$0")/.."
server="${TOLVANE_SERVICES_BINARY:-build/release/server/tolvane-services}"
pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then sizes=(10000 1000000); fi
dir="$(mktemp -d /tmp/tolvane-rank-XXXXXX)"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); chown postgres "$dir"; fi
port=8479
"${as_pg[@]}" "$pg_bin/initdb" -D "$dir/data" -A trust -U tolvane --no-sync > /dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -s -o "-k $dir -c listen_addresses= -p $port -c shared_buffers=512MB" start
trap '"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -m fast -w -s stop; rm -rf "$dir"' EXIT
conn="host=$dir port=$port dbname=postgres user=tolvane"
# The server makes the schema at start; a port of 0 and an immediate stop are enough.
TOLVANE_SERVICES_DATABASE="$conn" TOLVANE_SERVICES_KEY="rank-benchmark-key-of-thirty-two-chars" TOLVANE_SERVICES_PORT=0 \
  timeout 5 "$server" > /dev/null 2>&1 || true
psql() { "${as_pg[@]}" "$pg_bin/psql" -h "$dir" -p "$port" -U tolvane -d postgres -qtA "$@"; }
# The server's rank query (service.cpp), with the player's values in place of its parameters.
rank_query() {
  echo "SELECT (SELECT COALESCE(SUM(n), 0) FROM board_score_counts WHERE board = '$board' AND score > $score)
    + (SELECT COALESCE(SUM(n), 0) FROM board_score_day_counts WHERE board = '$board' AND score = $score
       AND day < ('$at'::timestamptz AT TIME ZONE 'UTC')::date)
    + (SELECT count(*) FROM best_scores WHERE board = '$board' AND score = $score
       AND achieved_at >= date_trunc('day', '$at'::timestamptz AT TIME ZONE 'UTC') AT TIME ZONE 'UTC'
       AND (achieved_at, account_id) < ('$at'::timestamptz, $account::bigint)) + 1"
}
for n in "${sizes[@]}"; do
  board="B$n"
  # Loaded in bulk with the counting trigger off, then counted once, as the trigger would have.
  psql -c "INSERT INTO accounts (name) SELECT 'p' || i FROM generate_series(1, $n) i ON CONFLICT DO NOTHING" \
       -c "ALTER TABLE best_scores DISABLE TRIGGER best_scores_counted" \
       -c "INSERT INTO best_scores SELECT '$board', i, floor(-ln(1 - random()) * 40)::bigint,
             timestamptz '2026-01-01' + random() * interval '300 days' FROM generate_series(1, $n) i" \
       -c "ALTER TABLE best_scores ENABLE TRIGGER best_scores_counted" \
       -c "INSERT INTO board_score_counts SELECT board, score, count(*) FROM best_scores WHERE board = '$board' GROUP BY 1, 2" \
       -c "INSERT INTO board_score_day_counts SELECT board, score, (achieved_at AT TIME ZONE 'UTC')::date, count(*)
             FROM best_scores WHERE board = '$board' GROUP BY 1, 2, 3" \
       -c "VACUUM ANALYZE best_scores" -c "VACUUM ANALYZE board_score_counts" -c "VACUUM ANALYZE board_score_day_counts"
  # A middling player (the median score) and one among the biggest group of ties (score 0).
  for which in median tie; do
    if [ "$which" = median ]; then pick="ORDER BY score DESC LIMIT 1 OFFSET $((n / 2))"; else pick="AND score = 0 ORDER BY achieved_at DESC LIMIT 1"; fi
    read -r account score at < <(psql -F ' ' -c "SELECT account_id, score, replace(achieved_at::text, ' ', 'T') FROM best_scores WHERE board = '$board' $pick")
    best=999999
    for _ in 1 2 3 4 5; do
      ms=$(psql -c "EXPLAIN (ANALYZE, FORMAT JSON) $(rank_query)" \
           | sed -n 's/.*"Execution Time": \([0-9.]*\).*/\1/p')
      best=$(echo "$ms $best" | awk '{print ($1 < $2) ? $1 : $2}')
    done
    rank=$(psql -c "$(rank_query)")
    # The same rank by brute force: the counters must agree with the rows.
    counted=$(psql -c "SELECT count(*) + 1 FROM best_scores WHERE board = '$board' AND (score > $score OR (score = $score AND (achieved_at, account_id) < ('$at', $account)))")
    [ "$rank" = "$counted" ] || { echo "rank $rank from the counters, $counted from the rows" >&2; exit 1; }
    ties=$(psql -c "SELECT n FROM board_score_counts WHERE board = '$board' AND score = $score")
    echo "accounts=$n player=$which score=$score ties_at_score=$ties rank=$rank rank_query_ms=$best"
  done
done

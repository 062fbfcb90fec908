#!/usr/bin/env bash
# scripts/services.sh [DATA_FOLDER]: the game network on this machine. Installs what is missing,
# builds the server, makes a PostgreSQL cluster of its own in DATA_FOLDER (default
# build/services-data; kept between runs), listening on its Unix socket there and on 127.0.0.1
# only, starts it and the server, and prints the server's address. Ctrl-C stops both.
# Settings: TOLVANE_SERVICES_PORT (8470), TOLVANE_SERVICES_DB_PORT (8471), TOLVANE_SERVICES_ORIGINS,
# and the rest of the server's TOLVANE_SERVICES_* (README). The signing key is made once, kept in
# the data folder readable by its owner only, unless TOLVANE_SERVICES_KEY is set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

data="$(realpath -m "${1:-build/services-data}")"
db_port="${TOLVANE_SERVICES_DB_PORT:-8471}"
pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"

# A player's build: warnings are not errors here (CI builds with them as errors elsewhere).
TOLVANE_WERROR=OFF cmake --preset release > /dev/null
cmake --build --preset release --target tolvane-services

# PostgreSQL refuses to run as root: then its programs run as the `postgres` user, on a folder it owns.
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); fi
mkdir -p "$data"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data"; fi
chmod 700 "$data"
if [ ! -f "$data/cluster/PG_VERSION" ]; then
  "${as_pg[@]}" "$pg_bin/initdb" -D "$data/cluster" -A trust -U tolvane -E UTF8 --locale=C.UTF-8 > "$data/initdb.log"
fi

stop() {
  trap - INT TERM EXIT
  if [ -n "${server_pid:-}" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$data/cluster" -m fast -w -s stop 2>/dev/null || true
  echo "services: stopped"
}
trap stop INT TERM EXIT

"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$data/cluster" -l "$data/postgresql.log" -w -s \
  -o "-k $data -c listen_addresses=127.0.0.1 -p $db_port" start
if ! "${as_pg[@]}" "$pg_bin/psql" -h "$data" -p "$db_port" -U tolvane -d postgres -tAc \
  "SELECT 1 FROM pg_database WHERE datname = 'tolvane'" | grep -q 1; then
  "${as_pg[@]}" "$pg_bin/createdb" -h "$data" -p "$db_port" -U tolvane tolvane
fi

if [ -z "${TOLVANE_SERVICES_KEY:-}" ]; then
  if [ ! -f "$data/signing-key" ]; then
    (umask 077; head -c 48 /dev/urandom | base64 -w0 > "$data/signing-key")
  fi
  TOLVANE_SERVICES_KEY="$(cat "$data/signing-key")"
fi
export TOLVANE_SERVICES_KEY
export TOLVANE_SERVICES_DATABASE="host=$data port=$db_port dbname=tolvane user=tolvane"
export TOLVANE_SERVICES_ASSETS="$PWD/assets"

build/release/server/tolvane-services &
server_pid=$!
wait "$server_pid"

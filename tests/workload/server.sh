#!/usr/bin/env bash
# server.sh FOLDER ORDERS: keeps a database server for the workload, with the demo plant and so many further orders.
#
# Says "ready" whenever the server is up, and starts it again on SIGUSR1. Takes it away with all its data on SIGTERM.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/lib/postgres.sh
source "$here/../../scripts/lib/postgres.sh"
server=$1

start() {
    pg_start "$server" -c fsync=on -c 'log_line_prefix=%a %e '
}

trap 'pg_remove "$server"' EXIT
trap 'wish=start' USR1
# The signal may come again and again, and must not cut the tidying up short.
trap 'wish=stop' TERM INT
wish=start
start
pg_install --demo "$(pg_conninfo "$server")"
PGOPTIONS='-c search_path=DBA,public' pg_psql "$(pg_conninfo "$server")" --no-psqlrc --quiet --single-transaction \
    --set ON_ERROR_STOP=1 --set "orders=$2" --output /dev/null \
    --file "$PG_DATABASE_SOURCES/demo/30_shorthand.sql" --file "$here/plant.sql" --file "$here/witness.sql"

while [[ $wish == start ]]; do
    wish=
    echo ready
    until [[ $wish ]]; do sleep 0.1; done
    if [[ $wish == start ]]; then
        rm "$server/data/postmaster.pid"
        start
    fi
done

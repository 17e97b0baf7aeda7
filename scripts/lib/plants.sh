# shellcheck shell=bash
# The plants that the benchmarks compare. Source it after postgres.sh, from the repository's root.

# plant_psql SERVER PLANT [ARG ...]
plant_psql() {
    PGOPTIONS='-c search_path=DBA,public' pg_psql "$(pg_conninfo "$1" "$2")" -XAtq --set ON_ERROR_STOP=1 "${@:3}"
}

# plant_add SERVER PLANT SCRIPT SIZE: runs a script of bench/plants, then side by side the statements that it prints.
plant_add() {
    plant_psql "$1" "$2" --record-separator-zero --set "size=$4" --output /dev/null \
        --file database/demo/30_shorthand.sql --file bench/plants/orders.sql --file bench/plants/copies.sql \
        --file "bench/plants/$3.sql" |
        PGOPTIONS='-c search_path=DBA,public -c session_replication_role=replica' \
            xargs -0 -r -n 1 -P "$(nproc)" "$PG_BIN/psql" --dbname "user=korva $(pg_conninfo "$1" "$2")" -Xqc
}

# plant_make SERVER PLANT [SCRIPT SIZE ...]: a copy of the demo plant with these additions.
plant_make() {
    local server=$1 plant=$2
    shift 2
    echo "Making the plant $plant" >&2
    plant_psql "$server" postgres --command "create database $plant template korva"
    while (($#)); do
        plant_add "$server" "$plant" "$1" "$2"
        "$PG_BIN/vacuumdb" --dbname "user=korva $(pg_conninfo "$server" "$plant")" --analyze --quiet --jobs "$(nproc)"
        shift 2
    done
}

# plant_check SERVER PLANT: fails unless its books add up.
plant_check() {
    local faults
    faults=$(plant_psql "$1" "$2" --command 'select * from CheckInvariants() limit 10')
    [[ -z $faults ]] || { echo "The books of the plant $2 do not add up: $faults" >&2 && false; }
}

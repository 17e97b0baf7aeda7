# shellcheck shell=bash
# Private PostgreSQL servers: made on demand, reachable only through a socket in a 0700 folder.
#
# A server lives in a folder DIR of the caller's choice: DIR/data is its cluster and DIR/socket
# leads to its socket folder. The owner role is korva, and so is the first database.

PG_DATABASE_SOURCES="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../database" && pwd)"
PG_BIN=/usr/lib/postgresql/15/bin
PG_SOCKET_PREFIX=/tmp/korva-socket
# A throw-away server need not wait for the disk when it is made. The user's own database is made with
# checksums and synced (pg_join_private), so that a power cut soon after leaves it whole and a bad page is noticed.
PG_INITDB_OPTIONS=(--no-sync)

# Runs a command as the account that servers run under: PostgreSQL will not run as root.
pg_as_server() {
    if ((EUID == 0)); then
        (cd / && setpriv --reuid postgres --regid postgres --init-groups "$@")
    else
        "$@"
    fi
}

pg_hand_to_server() {
    ((EUID != 0)) || chown postgres: "$@"
}

# Where the cluster of DIR is kept when the postgres account cannot reach DIR, as under /root.
pg_refuge() {
    echo "/var/lib/postgresql/korva-$(realpath -m "$1" | sha256sum | cut -c1-16)"
}

pg_create() {
    local dir=$1 data
    mkdir -p "$dir"
    data=$(realpath "$dir")/data
    rm -rf "$data"
    if ! pg_as_server test -x "${data%/*}"; then
        data=$(pg_refuge "$dir")
        rm -rf "$data"
        ln -s "$data" "$dir/data"
    fi
    mkdir -m 0700 "$data" && pg_hand_to_server "$data" &&
        pg_as_server "$PG_BIN/initdb" --pgdata "$data" --username korva --locale=C -E UTF8 \
            --auth-local=trust --auth-host=reject "${PG_INITDB_OPTIONS[@]}" >/dev/null &&
        pg_as_server "$PG_BIN/postgres" --single -D "$data" postgres \
            <<<'create database korva' >/dev/null 2>&1
}

# pg_running DIR
pg_running() {
    [[ -f $1/data/PG_VERSION ]] &&
        pg_as_server "$PG_BIN/pg_ctl" status --pgdata "$(realpath "$1/data")" >/dev/null
}

# pg_start DIR [SERVER OPTION ...]: makes the server if need be and starts it, unless it runs.
pg_start() {
    local dir=$1 data socket options
    shift
    pg_running "$dir" && return
    [[ -f $dir/data/PG_VERSION ]] || pg_create "$dir" || return
    data=$(realpath "$dir/data")

    # A socket's path holds only 107 bytes, so it cannot live under DIR. After a crash the old
    # folder is used again, so that clients find the server where it was.
    if [[ -d $dir/socket ]] && pg_as_server test -O "$(readlink "$dir/socket")"; then
        socket=$(readlink "$dir/socket")
    else
        socket=$(mktemp -d "$PG_SOCKET_PREFIX.XXXXXXXX") && pg_hand_to_server "$socket" &&
            ln -sfn "$socket" "$dir/socket" || return
    fi

    options=$(printf '%q ' -k "$socket" -c listen_addresses= -c jit=off "$@")
    if ! pg_as_server env -u PGPORT "$PG_BIN/pg_ctl" start --wait --silent --pgdata "$data" \
        --log "$data/server.log" --options "$options" </dev/null >/dev/null; then
        tail "$data/server.log" >&2
        return 1
    fi
}

# pg_stop DIR
pg_stop() {
    if pg_running "$1"; then
        pg_as_server "$PG_BIN/pg_ctl" stop --wait --silent --mode fast \
            --pgdata "$(realpath "$1/data")" || return
    fi
    if [[ -L $1/socket ]]; then
        rm -rf "$(readlink "$1/socket")" "$1/socket"
    fi
}

# pg_remove DIR: stops the server and deletes it with all its data.
pg_remove() {
    pg_stop "$1" || return
    ((EUID != 0)) || rm -rf "$(pg_refuge "$1")"
    rm -rf "$1"
}

# pg_conninfo DIR [DBNAME]: how to reach the running server, without a user.
pg_conninfo() {
    echo "host=$(readlink "$1/socket") dbname=${2:-korva}"
}

# pg_psql CONNINFO [ARG ...]: psql, as the owner when CONNINFO is a private server's and names
# no user.
pg_psql() {
    local conninfo=$1
    shift
    if [[ $conninfo == *"host=$PG_SOCKET_PREFIX."* && $conninfo != *user=* ]]; then
        conninfo="user=korva $conninfo"
    fi
    "$PG_BIN/psql" --dbname "$conninfo" "$@"
}

# pg_install [--demo] CONNINFO: loads schema and routines into an empty database, all or nothing.
pg_install() {
    local folders=(schema routines) files=() folder file
    if [[ $1 == --demo ]]; then
        folders+=(demo)
        shift
    fi
    for folder in "${folders[@]}"; do
        for file in "$PG_DATABASE_SOURCES/$folder"/*.sql; do
            [[ -f $file ]] && files+=(--file "$file")
        done
    done
    PGCLIENTENCODING=UTF8 pg_psql "$1" --no-psqlrc --quiet --single-transaction \
        --set ON_ERROR_STOP=1 --output /dev/null "${files[@]}"
}

# pg_installed CONNINFO: whether the database holds the schema.
pg_installed() {
    [[ $(pg_psql "$1" -XAtc "select to_regnamespace('DBA') is not null") == t ]]
}

# pg_schema_version: the version of the schema in these sources.
pg_schema_version() {
    sed -n '/function DBA.SchemaVersion/,/^return/ s/^return \([0-9]*\);$/\1/p' \
        "$(dirname "${BASH_SOURCE[0]}")/../../database/schema/00_foundation.sql"
}

# The folder of the user's own database, whose data stays between runs.
pg_private_dir() {
    echo "${KORVA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/korva}/postgres"
}

# Whoever works on the user's own database holds a shared lock on descriptor 9, so that it stays up for all of them.
pg_open_private_lock() {
    mkdir -p "$(dirname "$(pg_private_dir)")"
    exec 9>"$(pg_private_dir).lock"
}

pg_remove_private() {
    pg_open_private_lock
    if ! flock --exclusive --nonblock 9; then
        echo "The database is in use. Quit the other KORVA or psql before starting over." >&2
        return 1
    fi
    pg_remove "$(pg_private_dir)"
}

# Starts the user's own database unless it runs, with the demo plant when it is new.
pg_join_private() {
    local dir
    local -a PG_INITDB_OPTIONS=(--data-checksums)
    dir=$(pg_private_dir)
    pg_open_private_lock
    flock --shared 9
    pg_start "$dir" 9>&- || return
    pg_installed "$(pg_conninfo "$dir")" || pg_install --demo "$(pg_conninfo "$dir")"
}

# The last one to leave stops the server.
pg_leave_private() {
    if flock --exclusive --nonblock 9; then
        pg_stop "$(pg_private_dir)"
    fi
}

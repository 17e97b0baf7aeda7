# shellcheck shell=bash

# build PRESET [TARGET...]: brings build/PRESET up to date. Run it from the repository's root.
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >&2
    cmake --build "build/$preset" --target "${@:-all}" >&2
}

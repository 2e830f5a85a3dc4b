# Shared by the scripts: messages, package installation, and the private X display and Wine prefix.

say() { printf '== %s\n' "$*" >&2; }

# Packages each task needs on Debian 12.
velto_packages_build="g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 libz-mingw-w64-dev cmake ninja-build ccache dpkg-dev"
velto_packages_run="wine wine64 fonts-wine fonts-liberation xvfb xauth openbox"
velto_packages_test="doctest-dev xdotool xclip ghostscript imagemagick netpbm gifsicle pngcheck"

velto_require_packages() {
    local wanted="" missing="" pkg
    for task in "$@"; do
        local var="velto_packages_$task"
        wanted="$wanted ${!var}"
    done
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $pkg"
    done
    [ -z "$missing" ] && return 0
    if ! command -v apt-get >/dev/null; then
        say "missing packages:$missing (install them with your system's package manager)"
        return 1
    fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    say "installing:$missing"
    $sudo apt-get update -q >/dev/null
    # Never wine32: the 32-bit loader cannot run here and would shadow wine64.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing >/dev/null
}

# Starts a private X display with a window manager and a Wine prefix inside build/<preset>, exporting
# DISPLAY, WINEPREFIX and friends. velto_stop_session ends only what this started.
velto_start_session() {
    local build_dir=$1
    mkdir -p "$build_dir"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$build_dir/wineprefix"
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    velto_xvfb_pid=$!
    local tries=0
    while [ ! -s "$fdfile" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    openbox >/dev/null 2>&1 &
    velto_openbox_pid=$!
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        say "creating the Wine prefix"
    fi
    wine wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1 &
    trap velto_stop_session EXIT
}

velto_stop_session() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "${velto_openbox_pid:-}" ] && kill "$velto_openbox_pid" 2>/dev/null || true
    [ -n "${velto_xvfb_pid:-}" ] && kill "$velto_xvfb_pid" 2>/dev/null || true
}

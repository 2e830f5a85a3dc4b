# Shared by the scripts: messages, package installation, and the private X display and Wine prefix.

say() { printf '== %s\n' "$*" >&2; }

# Packages each task needs on Debian 12.
# The cross binutils (strip, objdump) come with the compilers; .ci/check-demo calls them itself.
velto_packages_build="g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    libz-mingw-w64-dev cmake ninja-build ccache dpkg-dev"
velto_packages_run="wine wine64 fonts-wine fonts-liberation xvfb xauth openbox"
# The 32-bit loader, for the 32-bit test configurations; only where the kernel executes 32-bit programs.
velto_packages_run32="wine32:i386"
velto_packages_test="doctest-dev xdotool xclip ghostscript imagemagick netpbm gifsicle pngcheck"
velto_packages_fuzz="clang libclang-rt-14-dev libpng-dev cmake ninja-build ccache"
velto_packages_format="clang-format"
velto_packages_demo="imagemagick xdotool"
# The codec tables come from the locales' charmaps, and their test references from iconv (libc-bin).
velto_packages_codecs="python3 locales libc-bin"

velto_is_debian12() {
    [ -r /etc/os-release ] && (. /etc/os-release && [ "${ID:-}" = debian ] && [ "${VERSION_ID:-}" = 12 ])
}

# Installs the packages the named tasks need that are missing (on Debian 12; elsewhere it names them and
# fails). Tasks: build run run32 test fuzz format demo codecs.
velto_require_packages() {
    local wanted="" missing="" pkg task
    for task in "$@"; do
        local var="velto_packages_$task"
        wanted="$wanted ${!var}"
    done
    if ! command -v dpkg-query >/dev/null; then
        say "this system has no Debian package database; Velto's scripts need these Debian 12 packages or their"
        say "equivalents:$wanted"
        return 0
    fi
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $pkg"
    done
    [ -z "$missing" ] && return 0
    if ! velto_is_debian12 || ! command -v apt-get >/dev/null; then
        say "missing packages:$missing"
        say "install them (the names are Debian 12's) and run this again"
        return 1
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            say "missing packages:$missing; as root: apt-get install --no-install-recommends$missing"
            return 1
        fi
        sudo=sudo
    fi
    say "installing:$missing"
    local log add_i386=:
    log=$(mktemp)
    # Packages of the 32-bit architecture need it known to dpkg first (multiarch).
    case $missing in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || add_i386="$sudo dpkg --add-architecture i386" ;;
    esac
    if ! { $add_i386 && $sudo apt-get update -q && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends $missing; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        say "installing the packages failed"
        return 1
    fi
    rm -f "$log"
}

# Whether the kernel executes 32-bit x86 programs: a 93-byte one that only exits is tried, in the given
# folder, once per script. Without that the 32-bit loader cannot start, and would shadow the 64-bit one.
velto_runs_32bit() {
    if [ -z "${velto_runs_32bit_answer:-}" ]; then
        local probe="$1/.velto-probe32.$$"
        mkdir -p "$1"
        # ELF header, one loadable segment, then: mov eax, 1; xor ebx, ebx; int 0x80 (exit with 0).
        printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\10\64\0\0\0\0\0\0\0\0\0\0\0'\
'\64\0\40\0\1\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\200\4\10\0\200\4\10\135\0\0\0\135\0\0\0\5\0\0\0'\
'\0\20\0\0\270\1\0\0\0\61\333\315\200' >"$probe"
        chmod +x "$probe"
        velto_runs_32bit_answer=no
        "$probe" 2>/dev/null && velto_runs_32bit_answer=yes
        rm -f "$probe"
    fi
    [ "$velto_runs_32bit_answer" = yes ]
}

# Whether the 32-bit loader is installed: then `wine` is it, and it runs 64-bit programs as well, but only in
# a prefix made while it was there.
velto_has_wine32() { [ -x /usr/lib/wine/wine ] && velto_runs_32bit "${TMPDIR:-/tmp}"; }

# A prefix made before the 32-bit loader was installed has no syswow64, and no program starts in it
# ("could not load kernel32.dll"). Those in the build tree are ours: they are removed, to be made again.
velto_check_prefix() {
    local prefix=$1
    if [ -f "$prefix/system.reg" ] && [ ! -d "$prefix/drive_c/windows/syswow64" ] && velto_has_wine32; then
        say "the Wine prefix $prefix was made before wine32 was installed; making it again"
        WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
        rm -rf "$prefix"
    fi
}

# The size in bytes of a program once stripped by the binutils of the MinGW triple that built it.
velto_stripped_size() {
    local triple=$1 program=$2 stripped size
    stripped=$(mktemp)
    if ! "$triple-strip" -o "$stripped" "$program"; then
        rm -f "$stripped"
        return 1
    fi
    size=$(stat -c %s "$stripped")
    rm -f "$stripped"
    echo "$size"
}

# Settings every prefix gets once, recorded in a marker file so that a change to them reaches old prefixes.
velto_prefix_settings=3

# Starts a private X display with a window manager and a Wine prefix inside the given build folder,
# exporting DISPLAY, WINEPREFIX and friends. velto_stop_session, run on exit, ends only what this started.
# VELTO_WINDOWS_VERSION (win2k, win98, ...) picks the system that Wine reports to 32-bit programs; each
# version has a prefix of its own (wineprefix-win98), the default is Wine's own (wineprefix).
velto_start_session() {
    local build_dir=$1 where=${2:-private}
    mkdir -p "$build_dir"
    trap velto_stop_session EXIT
    trap 'exit 130' INT TERM HUP
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEPREFIX="$build_dir/wineprefix${VELTO_WINDOWS_VERSION:+-$VELTO_WINDOWS_VERSION}"

    if [ "$where" = user ] && [ -n "${DISPLAY:-}" ]; then
        velto_boot_prefix "$build_dir"
        return
    fi
    velto_start_display || return 1
    velto_boot_prefix "$build_dir"
}

# A private X display with a window manager, for the session's programs.
velto_start_display() {
    local fdfile tries=0
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    velto_xvfb_pid=$!
    while [ ! -s "$fdfile" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    local display
    display=$(head -n1 "$fdfile")
    rm -f "$fdfile"
    if [ -z "$display" ]; then
        say "the private X display did not start"
        return 1
    fi
    export DISPLAY=":$display"
    openbox >/dev/null 2>&1 &
    velto_openbox_pid=$!
}

velto_boot_prefix() {
    local build_dir=$1
    # Sessions of one prefix share it and its wine server; the last one to end stops the server. The list
    # of sessions, and booting, are guarded by a lock.
    velto_session_list=$WINEPREFIX.sessions
    velto_session_listed=1
    (
        flock 9
        echo $$ >>"$velto_session_list"
        velto_check_prefix "$WINEPREFIX"
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            say "creating the Wine prefix in $WINEPREFIX"
        fi
        # A server kept alive for the whole session lets each program start in a fraction of a second. The
        # services wineboot starts outlive it; with their output going nowhere they keep no pipe of CTest's open.
        wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
        wine wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
        if [ "$(cat "$WINEPREFIX/.velto-settings" 2>/dev/null)" != "$velto_prefix_settings" ]; then
            if [ -n "${VELTO_WINDOWS_VERSION:-}" ]; then
                wine reg add 'HKCU\Software\Wine' /v Version /d "$VELTO_WINDOWS_VERSION" /f </dev/null >/dev/null 2>&1 9>&-
            fi
            # A crash of a program without a handler of its own prints a backtrace and ends it, with no dialog
            # waiting for a click.
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 9>&-
            # Wine brings none of the standard Windows faces; the metric-compatible free ones stand in for them, so
            # that a fixed-pitch or serif request looks the way it does on Windows.
            local face
            for face in 'Arial=Liberation Sans' 'Courier New=Liberation Mono' 'Times New Roman=Liberation Serif'; do
                wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /t REG_SZ /d "${face#*=}" /f \
                    </dev/null >/dev/null 2>&1 9>&-
            done
            echo "$velto_prefix_settings" >"$WINEPREFIX/.velto-settings"
        fi
    ) 9>"$WINEPREFIX.lock"
}

velto_stop_session() {
    if [ -n "${velto_session_listed:-}" ]; then
        velto_session_listed=
        (
            flock 9
            # Sessions that died without ending count no more.
            others=""
            for pid in $(cat "$velto_session_list" 2>/dev/null); do
                [ "$pid" != $$ ] && kill -0 "$pid" 2>/dev/null && others="$others $pid"
            done
            printf '%s\n' $others >"$velto_session_list"
            [ -z "$others" ] && wineserver -k >/dev/null 2>&1 9>&-
        ) 9>"$WINEPREFIX.lock" || true
    fi
    if [ -n "${velto_openbox_pid:-}" ]; then
        kill "$velto_openbox_pid" 2>/dev/null || true
        velto_openbox_pid=
    fi
    if [ -n "${velto_xvfb_pid:-}" ]; then
        kill "$velto_xvfb_pid" 2>/dev/null || true
        wait "$velto_xvfb_pid" 2>/dev/null || true
        velto_xvfb_pid=
    fi
}

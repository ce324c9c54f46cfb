# Shared set-up of scripts/test and scripts/run: sourced, not run.
# Installs what the build and the tests need on a fresh Debian 12 machine,
# configures and builds both builds, and prepares a Wine prefix of the build's own.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(cmake make g++ git python3 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
          binutils-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 xvfb xauth
          googletest imagemagick sox gcc-multilib libx11-dev libxtst-dev xdotool
          colord-data liblcms2-utils)

missing_packages() {
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

install_packages() {
    local missing
    missing=$(missing_packages)
    [ -z "$missing" ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            echo "Hueglass needs these packages: $(echo $missing)" >&2
            echo "Run as root: dpkg --add-architecture i386 && apt-get update && apt-get install -y $(echo $missing)" >&2
            exit 1
        fi
    fi
    echo "== installing: $(echo $missing)"
    "${sudo[@]}" dpkg --add-architecture i386
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
}

build_all() {
    echo "== building the Windows program and its tests"
    cmake -S "$ROOT" -B "$BUILD/win" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD/win" -j "$JOBS"
    echo "== building the native logic tests (AddressSanitizer, UBSan)"
    cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$BUILD/native" -j "$JOBS"
}

# Native helpers the Windows tests run on the host (tools/screen_profile.c).
export HUEGLASS_NATIVE_TOOLS="$BUILD/native"
# Wine state lives under the build folder, never in the user's own prefix.
export WINEPREFIX="$BUILD/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

STARTED_PIDS=()

# A display of our own: the tests move the pointer and toggle Caps Lock.
# $1: the screen's size, 1280x1024 unless given.
start_display() {
    local size="${1:-1280x1024}"
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        local pid=$!
        local i
        for i in $(seq 1 100); do
            [ -e "/tmp/.X11-unix/X${n}" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -e "/tmp/.X11-unix/X${n}" ] && kill -0 "$pid" 2>/dev/null; then
            STARTED_PIDS+=("$pid")
            export DISPLAY=":$n"
            return 0
        fi
    done
    echo "could not start Xvfb" >&2
    return 1
}

start_wine() {
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "== creating the Wine prefix $WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        # Let the server that made the prefix end, so that ours below persists.
        wineserver -w || true
    fi
    # One wineserver for the whole run, so each test program starts quickly.
    # A server that already runs for this prefix (a Hueglass still open from
    # an earlier run) refuses to start a second one, and serves as well.
    wineserver -p 2>/dev/null || true
    wineboot >/dev/null 2>&1 || true
}

# Y: the desktop's window manager manages Wine's windows. N for a virtual
# display, where none runs: Wine would otherwise wait two seconds for one
# whenever a captioned window is hidden (every dialog, message box and window
# a test closes), and manages the windows itself instead.
window_management() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f >/dev/null 2>&1 || true
}

# Two monitors on one wide display: the primary one at (0, 0)-(1280, 1024)
# and a second one left of it at (-1024, 0)-(0, 768). Xvfb reports one
# monitor through XRandR and stacks its Xinerama screens at (0, 0), so Wine is
# told to read the monitors from Xinerama, and a stand-in libXinerama reports
# these two heads (the first becomes the primary monitor at (0, 0)). Starts
# the display and Wine for the current WINEPREFIX, which should be a prefix
# of its own: the setting stays in it.
TWO_MONITOR_HEADS="1024,0,1280,1024;0,0,1024,768"
start_two_monitors() {
    local lib="$BUILD/fake-xinerama"
    local source="$ROOT/tests/support/fake_xinerama.c"
    if [ ! "$lib/libXinerama.so.1" -nt "$source" ]; then
        mkdir -p "$lib"
        # Wine's X11 driver is 32-bit here.
        gcc -m32 -shared -fPIC -o "$lib/libXinerama.so.1" "$source"
    fi
    export LD_LIBRARY_PATH="$lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    export FAKE_XINERAMA="$TWO_MONITOR_HEADS"
    start_display 2304x1024
    start_wine
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
    # The monitors are read when the desktop starts: start it again.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w || true
    start_wine
}

stop_started() {
    wineserver -k >/dev/null 2>&1 || true
    local pid
    for pid in "${STARTED_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    STARTED_PIDS=()
}

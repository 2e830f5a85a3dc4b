# Shared by the scripts: the libraries Velto links that the MinGW toolchain lacks, built once per
# checkout into build/deps/<triple> (the toolchain files look there) and kept until their recipe changes.

# The PNG library comes from Debian's own source package, built with its CMake files: optimised as Velto's
# own code is, each function and table in a section of its own, so that a program links only what it reaches.
velto_libpng_package=libpng1.6
velto_libpng_recipe=2

# Fetches the source once into build/deps/src/libpng, through a private copy of the machine's package
# sources with deb-src entries: nothing on the system changes.
velto_fetch_libpng() {
    local deps=$1 apt="$1/apt"
    [ -f "$deps/src/libpng/CMakeLists.txt" ] && return 0
    say "fetching the source of $velto_libpng_package"
    rm -rf "$apt" "$deps/src"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$file" >"$apt/sources.list.d/$(basename "$file").list"
    done
    local options=(-o "Dir::Etc::SourceParts=$apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
        -o APT::Sandbox::User=root)
    apt-get "${options[@]}" -q update >"$apt/update.log" 2>&1 || {
        say "could not read the package sources (see $apt/update.log)"
        return 1
    }
    # The newest listed version can be gone from the mirror; take the first that downloads.
    local version
    for version in $(apt-cache "${options[@]}" showsrc "$velto_libpng_package" 2>/dev/null |
        sed -n 's/^Version: //p' | sort -r -V -u); do
        if (cd "$deps/src" && apt-get "${options[@]}" -q source "$velto_libpng_package=$version" \
            >"$apt/source.log" 2>&1); then
            local unpacked
            unpacked=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libpng*' | head -n1)
            mv "$unpacked" "$deps/src/libpng"
            echo "$version" >"$deps/src/libpng.version"
            say "using $velto_libpng_package $version"
            return 0
        fi
    done
    say "could not download the source of $velto_libpng_package (see $apt/source.log)"
    return 1
}

# Builds and installs the static PNG library for one MinGW triple, unless it is there already.
velto_build_libpng() {
    local root=$1 triple=$2
    local deps="$root/build/deps" prefix="$root/build/deps/$triple"
    local stamp="$prefix/.libpng-recipe"
    [ "$(cat "$stamp" 2>/dev/null)" = "$velto_libpng_recipe" ] && return 0
    mkdir -p "$deps"
    (
        # One checkout may build two presets at once; they share the source.
        flock 9
        [ "$(cat "$stamp" 2>/dev/null)" = "$velto_libpng_recipe" ] && exit 0
        velto_fetch_libpng "$deps" || exit 1
        say "building $velto_libpng_package for $triple"
        local toolchain="$root/cmake/toolchain-mingw-${triple%%-*}.cmake"
        rm -rf "$prefix"
        cmake -S "$deps/src/libpng" -B "$deps/build-$triple" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
            -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
            -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
            >"$deps/build-$triple.log" 2>&1 &&
            cmake --build "$deps/build-$triple" -j"${VELTO_JOBS:-3}" >>"$deps/build-$triple.log" 2>&1 &&
            cmake --install "$deps/build-$triple" >>"$deps/build-$triple.log" 2>&1 || {
            say "building $velto_libpng_package failed (see $deps/build-$triple.log)"
            exit 1
        }
        echo "$velto_libpng_recipe" >"$stamp"
    ) 9>"$deps/.lock"
}

#!/usr/bin/env bash
# Builds the third-party libraries of the web build (Bullet, SQLite, pugixml) with Emscripten
# from Debian's source packages, into a cache outside the work tree; a second run finds them
# there and builds nothing. Prints the cache's prefix on its last line.
#   bash tools/web-deps.sh            # needs emscripten, dpkg-dev and tcl (tools/install-deps.sh --web)
# WISP_WEB_CACHE moves the cache (default /var/cache/wisprun-web).
set -euo pipefail

CACHE="${WISP_WEB_CACHE:-/var/cache/wisprun-web}"
JOBS="${WISP_JOBS:-6}"
mkdir -p "$CACHE/src"

# One prefix per compiler version and package versions: a new toolchain builds afresh.
emver="$(emcc --version | head -1 | sed 's/.*) //; s/ .*//')"
versions=""
for pkg in bullet sqlite3 pugixml; do
    versions+="$pkg=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | head -1);"
done
# This script's own text is part of the key: a changed recipe builds afresh too.
key="$( (echo "emcc-$emver;$versions"; cat "$0") | sha1sum | cut -c1-12)"
PREFIX="$CACHE/prefix-$key"
if [ -f "$PREFIX/.complete" ]; then
    echo "web dependencies cached in $PREFIX" >&2
    echo "$PREFIX"
    exit 0
fi

if ! apt-cache showsrc bullet >/dev/null 2>&1 || [ -z "$(apt-cache showsrc bullet 2>/dev/null)" ]; then
    echo "web-deps: Debian source packages are not in apt's lists; run tools/install-deps.sh --web as root" >&2
    exit 1
fi

cd "$CACHE/src"
for pkg in bullet sqlite3 pugixml; do
    if ! ls -d "$CACHE/src/$pkg"-*/ >/dev/null 2>&1; then
        apt-get source -qq "$pkg" >&2
    fi
done
src() { ls -d "$CACHE/src/$1"-*/ | head -1; }

rm -rf "$PREFIX" "$CACHE/build"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$CACHE/build"
CFLAGS_WEB="-O2"

# Bullet: the collision and dynamics libraries only, single precision as Debian ships it.
emcmake cmake -S "$(src bullet)" -B "$CACHE/build/bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >&2
cmake --build "$CACHE/build/bullet" -j"$JOBS" --target BulletDynamics BulletCollision LinearMath >&2
for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$CACHE/build/bullet" -name "lib$lib.a" | head -1)" "$PREFIX/lib/"
done
mkdir -p "$PREFIX/include/bullet"
(cd "$(src bullet)/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)

# SQLite: Debian's tree makes its amalgamation with the host's compiler and tclsh; the
# amalgamation then builds for the web without threads and without a write-ahead log (no
# shared memory in a browser's file system), with Debian's options that matter here.
mkdir -p "$CACHE/build/sqlite"
(cd "$CACHE/build/sqlite" && "$(src sqlite3)/configure" --disable-tcl >/dev/null && make -j"$JOBS" sqlite3.c >&2)
emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_SECURE_DELETE \
    -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_OMIT_DEPRECATED \
    -c "$CACHE/build/sqlite/sqlite3.c" -o "$CACHE/build/sqlite/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$CACHE/build/sqlite/sqlite3.o"
cp "$CACHE/build/sqlite/sqlite3.h" "$PREFIX/include/"

# pugixml.
emcmake cmake -S "$(src pugixml)" -B "$CACHE/build/pugixml" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF >&2
cmake --build "$CACHE/build/pugixml" -j"$JOBS" >&2
cp "$(find "$CACHE/build/pugixml" -name 'libpugixml.a' | head -1)" "$PREFIX/lib/"
cp "$(src pugixml)"/src/pugixml.hpp "$(src pugixml)"/src/pugiconfig.hpp "$PREFIX/include/"

# Header-only libraries from their Debian packages, as the desktop build uses them.
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$PREFIX/include/"

rm -rf "$CACHE/build"
touch "$PREFIX/.complete"
echo "web dependencies built into $PREFIX" >&2
echo "$PREFIX"

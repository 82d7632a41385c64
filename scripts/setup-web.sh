#!/usr/bin/env bash
# Installs what the browser build needs and builds its libraries for WebAssembly.
#
# Debian's emscripten compiles the game; SDL2, its add-ons, Box2D, SQLite, FreeType and
# the header-only libraries are built from Debian's own source packages (apt-get source),
# each into its own folder under the cache, keyed by its version, the compiler's version
# and the recipe below: a kept machine builds each of them once. Chromium and the npm
# packages of tests/web (puppeteer-core, which drives the system Chromium and never
# fetches a browser of its own) are installed for the browser tests.
#
# Prints nothing but progress; writes the list of library folders to $1 (default
# build/web-prefixes.txt) for the game's CMake configuration.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web-prefixes.txt}"
jobs="${WEB_LIB_JOBS:-6}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# --- Debian packages -------------------------------------------------------------------
packages=(emscripten node-acorn chromium dpkg-dev tcl cmake ninja-build make gcc
  xz-utils gzip python3)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages need a deb-src line: one per configured binary source, same mirror.
if ! apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc'; then
  echo "setup-web: adding source entries for apt"
  src_list=/etc/apt/sources.list.d/archer-duel-web-src.sources
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$src_list" ] || continue
    sed -e 's/^Types:.*$/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -e /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
      >/tmp/archer-duel-web-src.list || true
    if [ -s /tmp/archer-duel-web-src.list ]; then
      "${sudo_cmd[@]}" cp /tmp/archer-duel-web-src.list /etc/apt/sources.list.d/archer-duel-web-src.list
    fi
  fi
  if [ -s "$tmp" ]; then "${sudo_cmd[@]}" cp "$tmp" "$src_list"; fi
  rm -f "$tmp"
  "${sudo_cmd[@]}" apt-get update -qq
fi

export NODE_PATH=/usr/share/nodejs
em_version="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"

# --- The library cache -----------------------------------------------------------------
if [ -n "${ARCHER_WEB_CACHE:-}" ]; then
  cache="$ARCHER_WEB_CACHE"
elif [ -w /var/cache ] || [ "$(id -u)" -eq 0 ]; then
  cache=/var/cache/archer-duel-web
else
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/archer-duel-web"
fi
mkdir -p "$cache"

prefixes=()

# source_version PKG: the version apt-get source would fetch, without fetching it.
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null |
    sed -n "s/.* $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}

# unpack PKG DIR: fetches and unpacks the source package (Debian's patches applied).
unpack() {
  local pkg="$1" dir="$2"
  (cd "$dir" && apt-get source --download-only -qq "$pkg" >/dev/null 2>&1 &&
    dpkg-source -x --no-check ./*.dsc src >/dev/null)
}

# build NAME PKG RECIPE FUNCTION: builds the library once per version into the cache.
build() {
  local name="$1" pkg="$2" recipe="$3" fn="$4"
  local version
  version="$(source_version "$pkg")"
  if [ -z "$version" ]; then
    echo "setup-web: apt knows no source package $pkg" >&2
    exit 1
  fi
  local key="$name-$version-em$em_version-r$recipe"
  local prefix="$cache/$key"
  prefixes+=("$prefix")
  [ -e "$prefix/.built" ] && return 0
  echo "setup-web: building $key (once; cached in $cache)"
  local work
  work="$(mktemp -d "$cache/.work-$name.XXXXXX")"
  rm -rf "$prefix"
  unpack "$pkg" "$work"
  (cd "$work" && "$fn" "$work/src" "$work/build" "$prefix") >"$work/log" 2>&1 || {
    echo "setup-web: building $name failed; the end of its log ($work/log):" >&2
    tail -n 40 "$work/log" >&2
    exit 1
  }
  touch "$prefix/.built"
  rm -rf "$work"
}

# Every library finds the ones before it through the find root path.
roots() {
  local IFS=';'
  echo "${prefixes[*]}"
}

cmake_lib() {
  local src="$1" bld="$2" prefix="$3"
  shift 3
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$(roots)" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$bld" -j "$jobs"
  cmake --install "$bld"
}

lib_json() {
  cmake_lib "$1" "$2" "$3" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
lib_cli11() {
  cmake_lib "$1" "$2" "$3" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_SINGLE_FILE=OFF -DCLI11_PRECOMPILED=OFF
}
lib_box2d() {
  cmake_lib "$1" "$2" "$3" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}
# SQLite's amalgamation is made by its own tools on the host, then compiled for the web.
# The web has one thread per page and no file locks between tabs (the save lock is ours);
# the page's files live in memory and go to the browser's storage whole after each save,
# so the write-ahead log (which wants shared memory) is left out: a commit is one write.
lib_sqlite() {
  local src="$1" bld="$2" prefix="$3"
  mkdir -p "$bld" && cd "$bld"
  "$src/configure" --disable-tcl --disable-readline >/dev/null
  make sqlite3.c sqlite3.h >/dev/null
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$prefix/include" "$prefix/lib"
  cp sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
  cp libsqlite3.a "$prefix/lib/"
}
lib_freetype() {
  cmake_lib "$1" "$2" "$3" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
# WebGL answers glCheckFramebufferStatus only after a round trip to the browser's GPU
# process, and SDL asks it every time a texture becomes the render target (several times a
# frame in this game: three quarters of a frame's time went there). A colour texture of
# SDL's own making is always complete, so the answer is taken as given.
lib_sdl2() {
  local gles2="$1/src/render/opengles2/SDL_render_gles2.c"
  grep -q 'status = data->glCheckFramebufferStatus(GL_FRAMEBUFFER);' "$gles2"
  sed -i 's/status = data->glCheckFramebufferStatus(GL_FRAMEBUFFER);/status = GL_FRAMEBUFFER_COMPLETE;/' "$gles2"
  cmake_lib "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}
lib_sdl2_ttf() {
  cmake_lib "$1" "$2" "$3" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# Pictures load through stb_image and PNGs save through miniz: no libpng or zlib needed.
lib_sdl2_image() {
  cmake_lib "$1" "$2" "$3" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
  # Its package file asks for libjpeg and libpng even when stb_image reads those formats.
  sed -i -e 's/^if(SDL2IMAGE_JPG AND /if(NOT SDL2IMAGE_BACKEND_STB AND SDL2IMAGE_JPG AND /' \
    -e 's/^if(SDL2IMAGE_PNG AND /if(NOT SDL2IMAGE_BACKEND_STB AND SDL2IMAGE_PNG AND /' \
    "$3/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}
# The game's sounds and music are WAV files.
lib_sdl2_mixer() {
  cmake_lib "$1" "$2" "$3" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}

build nlohmann-json nlohmann-json3 1 lib_json
build cli11 cli11 1 lib_cli11
build box2d box2d 1 lib_box2d
build sqlite sqlite3 2 lib_sqlite
build freetype freetype 1 lib_freetype
build sdl2 libsdl2 2 lib_sdl2
build sdl2-ttf libsdl2-ttf 1 lib_sdl2_ttf
build sdl2-image libsdl2-image 2 lib_sdl2_image
build sdl2-mixer libsdl2-mixer 1 lib_sdl2_mixer

mkdir -p "$(dirname "$out")"
roots >"$out.tmp" && mv "$out.tmp" "$out"

# --- The browser tests' npm packages (lock file committed; no browser download) ---------
lock="$root/tests/web/package-lock.json"
stamp="$root/tests/web/node_modules/.archer-lock"
if [ -f "$lock" ] && ! cmp -s "$lock" "$stamp"; then
  echo "setup-web: npm ci in tests/web"
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$stamp"
fi

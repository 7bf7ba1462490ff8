#!/bin/sh
# Builds, once, the libraries the browser build links that Debian ships only for the desktop:
# SDL2, SDL2_mixer (Ogg Vorbis only, through its own stb_vorbis), Bullet (collision and
# linear maths only), Box2D, Dear ImGui (core, SDL2 and OpenGL 3 back ends) and GoogleTest.
# Their sources are Debian's own (`apt-get source`, with deb-src lines for the installed
# suites added when missing); everything lands under $1 (default build/web-thirdparty):
# src/, build/ and the install prefix prefix/. A finished library leaves a stamp and is not
# built again.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/web-thirdparty}
jobs=${JOBS:-$(nproc)}
mkdir -p "$out/src" "$out/build" "$out/prefix" "$out/stamps"
out=$(cd "$out" && pwd)
prefix=$out/prefix

# emscripten's own cache is read-only in Debian's package: a writable copy lives beside ours.
if [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE=$out/emcache
  if [ ! -d "$EM_CACHE" ]; then cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"; fi
fi

need_sources() {
  if apt-get source --print-uris "$1" >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" != 0 ]; then
    echo "build-thirdparty: apt has no deb-src lines; as root add them (Types: deb-src) and run apt-get update" >&2
    exit 1
  fi
  # deb-src lines for the same suites and mirrors as the deb ones.
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    case $list in *moodgrid-src.sources) continue ;; esac
    sed -n 's/^Types:.*deb\b.*/Types: deb-src/;p' "$list"
    echo
  done | grep -v '^#' > /etc/apt/sources.list.d/moodgrid-src.sources
  apt-get update -qq
}

# fetch PACKAGE: unpacks Debian's source of PACKAGE into src/PACKAGE; prints the folder.
fetch() {
  if [ ! -d "$out/src/$1" ]; then
    need_sources "$1"
    rm -rf "$out/src/$1.tmp" && mkdir -p "$out/src/$1.tmp"
    if ! (cd "$out/src/$1.tmp" && apt-get source -qq "$1" >/dev/null 2>&1 || apt-get source "$1" >&2); then
      echo "build-thirdparty: Debian's source of $1 cannot be fetched (apt-get source $1); the browser build needs it" >&2
      rm -rf "$out/src/$1.tmp"
      exit 1
    fi
    dir=$(find "$out/src/$1.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$dir" "$out/src/$1"
    rm -rf "$out/src/$1.tmp"
  fi
  echo "$out/src/$1"
}

# cmake_lib NAME SOURCE [TARGET...] -- CMAKE-OPTIONS...: configures, builds and installs.
cmake_lib() {
  name=$1 source=$2
  shift 2
  targets=""
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets="$targets --target $1"; shift; done
  [ $# -gt 0 ] && shift
  [ -f "$out/stamps/$name" ] && return 0
  echo "build-thirdparty: $name"
  emcmake cmake -S "$source" -B "$out/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$out/build/$name.log" 2>&1 ||
    { cat "$out/build/$name.log" >&2; exit 1; }
  # shellcheck disable=SC2086
  cmake --build "$out/build/$name" -j "$jobs" $targets >>"$out/build/$name.log" 2>&1 ||
    { tail -n 40 "$out/build/$name.log" >&2; exit 1; }
  touch "$out/stamps/$name.built"
}

install_lib() {
  cmake --install "$out/build/$1" >>"$out/build/$1.log" 2>&1 || { tail -n 40 "$out/build/$1.log" >&2; exit 1; }
  touch "$out/stamps/$1"
}

sdl=$(fetch libsdl2)
cmake_lib sdl2 "$sdl" -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
[ -f "$out/stamps/sdl2" ] || install_lib sdl2

mixer=$(fetch libsdl2-mixer)
cmake_lib sdl2-mixer "$mixer" -- -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
[ -f "$out/stamps/sdl2-mixer" ] || install_lib sdl2-mixer

bullet=$(fetch bullet)
cmake_lib bullet "$bullet" BulletCollision LinearMath -- -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
if [ ! -f "$out/stamps/bullet" ]; then
  mkdir -p "$prefix/include/bullet" "$prefix/lib"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  cp "$out/build/bullet/src/BulletCollision/libBulletCollision.a" \
     "$out/build/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  touch "$out/stamps/bullet"
fi

box2d=$(fetch box2d)
cmake_lib box2d "$box2d" -- -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF
[ -f "$out/stamps/box2d" ] || install_lib box2d

# GoogleTest: Debian ships its sources with the desktop package.
cmake_lib googletest /usr/src/googletest -- -DINSTALL_GTEST=ON
[ -f "$out/stamps/googletest" ] || install_lib googletest

# Dear ImGui has no build of its own: its core and the two back ends the window uses.
if [ ! -f "$out/stamps/imgui" ]; then
  imgui=$(fetch imgui)
  echo "build-thirdparty: imgui"
  mkdir -p "$out/build/imgui" "$prefix/include/imgui/backends"
  objects=""
  for file in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp \
              backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    object=$out/build/imgui/$(basename "$file" .cpp).o
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -I"$prefix/include/SDL2" -c "$imgui/$file" -o "$object"
    objects="$objects $object"
  done
  # shellcheck disable=SC2086
  emar rcs "$prefix/lib/libimgui.a" $objects
  cp "$imgui"/*.h "$prefix/include/imgui/"
  cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  touch "$out/stamps/imgui"
fi
# stb's picture reading and PNG writing, compiled once from Debian's headers.
if [ ! -f "$out/stamps/stb" ]; then
  echo "build-thirdparty: stb"
  mkdir -p "$out/build/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$out/build/stb/stb.c"
  emcc -O2 -I/usr/include/stb -c "$out/build/stb/stb.c" -o "$out/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$out/build/stb/stb.o"
  touch "$out/stamps/stb"
fi

# The header-only libraries are Debian's own headers, seen through a folder of their own.
mkdir -p "$prefix/include/system"
for header in glm nlohmann fmt spdlog stb; do
  ln -sfn "/usr/include/$header" "$prefix/include/system/$header"
done

echo "build-thirdparty: done in $out"

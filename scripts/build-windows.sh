#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, made on Debian from Debian's own packages:
#   scripts/build-windows.sh [toolchain|programs|installer|test]
#     toolchain  installs the cross tools and builds Qt, ICU and libsodium for
#                Windows from Debian's source packages into the cache (once)
#     programs   + cross-builds the Windows programs and gathers their folder
#     installer  + makes BUILD_DIR/hotaru-<version>-setup.exe (the default)
#     test       + runs the Windows tests under Wine and Xvfb, then installs
#                the setup.exe silently under Wine, checks and uninstalls it
# Environment:
#   HOTARU_WINDOWS_CACHE  the toolchain cache (default /var/cache/hotaru-windows);
#                         one folder per toolchain and recipe, kept between runs
#   BUILD_DIR             the build folder (default build-windows)
#   HOTARU_WINE_DISPLAY   the X display Xvfb is started on for the tests (:44)
#   HOTARU_WINDOWS_JOBS   parallel jobs of the builds (default: the processors, at most 8)
# Run as root (it installs Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
stage=${1:-installer}
case $stage in toolchain|programs|installer|test) ;; *) echo "usage: $0 [toolchain|programs|installer|test]" >&2; exit 2 ;; esac
cache_root=${HOTARU_WINDOWS_CACHE:-/var/cache/hotaru-windows}
build_dir=$source_dir/${BUILD_DIR:-build-windows}
jobs=${HOTARU_WINDOWS_JOBS:-$(nproc)}; [ "$jobs" -le 8 ] || jobs=8
mingw=x86_64-w64-mingw32

say() { printf '== %s\n' "$*"; }

# Runs a step of the toolchain's build with its output in LOG; on failure
# the end of the log is shown.
logged() {
    local log=$1; shift
    "$@" > "$log" 2>&1 || { tail -n 40 "$log" >&2; echo "failed: $* (log: $log)" >&2; exit 1; }
}

# --- what the build needs from Debian ---------------------------------------
packages="g++-mingw-w64-x86-64-posix wine64 nsis xvfb x11-utils autoconf automake libtool
 cmake ninja-build pkg-config dpkg-dev g++ make python3 qt6-base-dev qt6-base-dev-tools
 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n imagemagick cracklib-runtime"

install_packages() {
    local missing="" p
    for p in $packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return
    say "installing$missing"
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq $missing
}

# apt-get source needs deb-src lines: the same archives and suites as the
# machine's own deb lines, in a file of their own beside them.
deb_src_file=/etc/apt/sources.list.d/hotaru-deb-src.sources
add_deb_src() {
    apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -q '^Version:' && return
    local machine=/etc/apt/sources.list.d/debian.sources
    [ -f "$machine" ] || { echo "no $machine to make deb-src lines from" >&2; exit 1; }
    say "adding $deb_src_file (deb-src of $machine)"
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:([^\n]* )?deb( |\n|$)/ {
             out = ""
             n = split($0, lines, "\n")
             for (i = 1; i <= n; i++) {
                 if (lines[i] ~ /^#/) continue
                 if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
                 out = out lines[i] "\n"
             }
             printf "%s\n", out
         }' "$machine" > "$deb_src_file.new"
    mv "$deb_src_file.new" "$deb_src_file"
    apt-get -o DPkg::Lock::Timeout=900 update -qq
}

source_version() { apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2; exit }'; }

# --- the toolchain: Qt, ICU and libsodium for Windows -----------------------
# Everything below up to toolchain_recipe_end is the recipe: its hash names
# the cache folder, so a change of it builds the toolchain anew.

# ICU's data, trimmed to what the program reads: the converters of the
# Japanese legacy encodings (windows-31j/cp932 and Shift_JIS: ibm-943;
# EUC-JP: ibm-33722, ibm-954, euc-jp-2007), the root, Japanese and English
# locales with their collation and zone names, and the tables that every
# service reads (aliases, normalisation, properties, supplemental data).
icu_data_kept() {
    grep -E '^(cnvalias\.icu|(ibm-943_|ibm-33722_|ibm-954_|euc-jp-|jisx-212)[^/]*\.cnv'\
'|[^/]*\.(icu|nrm)|(coll/|zone/)?(root|ja|en|en_US|pool|res_index)\.res|coll/[^/]*\.icu'\
'|(supplementalData|likelySubtags|metadata|keyTypeData|plurals|pluralRanges|numberingSystems|icuver|icustd'\
'|zoneinfo64|metaZones|timezoneTypes|windowsZones|dayPeriods|genderList|grammaticalFeatures'\
'|currencyNumericCodes|langInfo|units)\.res)$'
}

# A host build for ICU's tools; the source's data archive trimmed with them;
# then the Windows build, which packs the trimmed archive into its data DLL.
build_icu() {
    local src=$1 prefix=$2 work=$3
    say "ICU: host build for its tools"
    mkdir -p "$work/icu-host" "$work/icu-win"
    (cd "$work/icu-host" && logged "$work/icu-host.log" sh -c \
        "'$src/source/configure' --disable-tests --disable-samples --disable-extras && make -j$jobs")
    say "ICU: data trimmed"
    local archive icupkg
    archive=$(ls "$src"/source/data/in/icudt*l.dat)
    icupkg() { LD_LIBRARY_PATH="$work/icu-host/lib" "$work/icu-host/bin/icupkg" "$@"; }
    icupkg -l "$archive" | sort > "$work/icu-all.lst"
    icu_data_kept < "$work/icu-all.lst" > "$work/icu-keep.lst"
    grep -vxF -f "$work/icu-keep.lst" "$work/icu-all.lst" > "$work/icu-drop.lst"
    icupkg -r "$work/icu-drop.lst" "$archive"
    say "ICU: cross build ($(wc -l < "$work/icu-keep.lst") data items, $(( $(stat -c %s "$archive") / 1024 )) KiB)"
    (cd "$work/icu-win" && logged "$work/icu-win.log" sh -c \
        "'$src/source/configure' --host=$mingw --with-cross-build='$work/icu-host' --prefix='$prefix' \
         --disable-tests --disable-samples --disable-extras --disable-tools --disable-static --enable-shared \
         CC=$mingw-gcc-posix CXX=$mingw-g++-posix && make -j$jobs && make install")
}

build_sodium() {
    local src=$1 prefix=$2 work=$3
    say "libsodium"
    mkdir -p "$work/sodium"
    (cd "$src" && logged "$work/sodium-autoreconf.log" autoreconf -fi)
    (cd "$work/sodium" && logged "$work/sodium.log" sh -c \
        "'$src/configure' --host=$mingw --prefix='$prefix' --disable-static --enable-shared \
         CC=$mingw-gcc-posix && make -j$jobs && make install")
}

build_qtbase() {
    local src=$1 prefix=$2 work=$3
    say "qtbase (Core, Gui, Widgets, PrintSupport, Test)"
    # Debian's source leaves out the wintab headers: no tablet events. OpenGL
    # and Direct2D stay at their defaults (turned off, 6.4.2 does not build);
    # their DLLs are built but not shipped unless something imports them.
    cmake -S "$src" -B "$work/qtbase" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DHOTARU_WINDOWS_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_icu=ON -DICU_ROOT="$prefix" \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_printsupport=ON -DFEATURE_testlib=ON \
        -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
        > "$work/qtbase-configure.log" 2>&1 || { tail -40 "$work/qtbase-configure.log" >&2; exit 1; }
    logged "$work/qtbase-build.log" cmake --build "$work/qtbase" -j"$jobs"
    logged "$work/qtbase-install.log" cmake --install "$work/qtbase"
}
# The teacher's password is judged by libpwquality and cracklib's
# dictionary, as on Linux. Both are linked into the program; Windows has no
# passwd database (windows/compat/pwd.h) and opens files as text unless told
# (windows/compat/binary-fopen.h, for the dictionary's binary files).
build_pwquality() {
    local crack=$1 pwq=$2 prefix=$3 work=$4 compat=$source_dir/windows/compat
    say "cracklib and libpwquality"
    # Debian's patches leave configure.ac newer than what it makes, and make
    # would run an automake older than Debian's: what it made stands.
    (cd "$crack" && find . \( -name aclocal.m4 -o -name configure -o -name config.h.in -o -name Makefile.in \) \
        -exec touch {} +)
    (cd "$crack" && logged "$work/cracklib.log" sh -c \
        "./configure --host=$mingw --prefix='$prefix' --without-python --disable-nls --enable-static --disable-shared \
         CC=$mingw-gcc-posix CPPFLAGS='-I$compat -include $compat/binary-fopen.h' \
         && make -C lib -j$jobs && make -C lib install")
    (cd "$pwq" && logged "$work/pwquality.log" sh -c \
        "./configure --host=$mingw --prefix='$prefix' --disable-python-bindings --disable-pam --disable-nls \
         --enable-static --disable-shared CC=$mingw-gcc-posix CPPFLAGS='-I$compat -I$prefix/include' \
         LDFLAGS='-L$prefix/lib' && make -C src -j$jobs libpwquality.la && make -C src install-libLTLIBRARIES \
         install-includeHEADERS install-pkgconfigDATA")
    sed -i 's/^Libs: .*/& -lcrack/' "$prefix/lib/pkgconfig/pwquality.pc"
    # The dictionary, packed from Debian's cracklib-small word list (its
    # format has fixed little-endian fields: the same on both systems).
    mkdir -p "$prefix/share/cracklib"
    logged "$work/cracklib-dict.log" sh -c "cracklib-format /usr/share/dict/cracklib-small \
        | cracklib-packer '$prefix/share/cracklib/pw_dict'"
}

# libpq for the school server, with OpenSSL for its TLS.
build_openssl() {
    local src=$1 prefix=$2 work=$3
    say "OpenSSL (for libpq's TLS)"
    (cd "$src" && logged "$work/openssl.log" sh -c \
        "./Configure mingw64 --cross-compile-prefix=$mingw- --prefix='$prefix' --libdir=lib no-tests shared \
         && make -j$jobs build_sw && make install_sw")
}
build_libpq() {
    local src=$1 prefix=$2 work=$3
    say "libpq"
    (cd "$src" && logged "$work/libpq.log" sh -c \
        "./configure --host=$mingw --prefix='$prefix' --without-readline --without-zlib --without-icu \
         --without-llvm --with-ssl=openssl CC=$mingw-gcc-posix CPPFLAGS='-I$prefix/include' LDFLAGS='-L$prefix/lib' \
         && make -C src/interfaces/libpq -j$jobs && make -C src/interfaces/libpq install")
    # The two headers of the server's that libpq-fe.h reads.
    cp "$src/src/include/postgres_ext.h" "$src/src/include/pg_config_ext.h" "$prefix/include/"
}
# The licences of what the program folder will carry, kept with the build.
keep_licences() {
    local prefix=$1 to=$1/share/licenses
    mkdir -p "$to/qtbase" "$to/icu" "$to/libsodium" "$to/cracklib" "$to/libpwquality" "$to/libpq" "$to/openssl"
    cp "$2"/LICENSES/* "$to/qtbase/"
    cp "$3/LICENSE" "$to/icu/LICENSE.txt"
    cp "$4/LICENSE" "$to/libsodium/LICENSE.txt"
    cp "$5/COPYING.LIB" "$to/cracklib/COPYING.LIB.txt"
    cp "$6/COPYING" "$to/libpwquality/COPYING.txt"
    cp "$7/COPYRIGHT" "$to/libpq/COPYRIGHT.txt"
    cp "$8/LICENSE.txt" "$to/openssl/LICENSE.txt"
}
toolchain_recipe_end() { :; }
toolchain_sources="qt6-base icu libsodium cracklib2 libpwquality openssl postgresql-15"

toolchain_id() {
    local gcc recipe
    gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
    recipe=$( { declare -f icu_data_kept build_icu build_sodium build_qtbase build_pwquality build_openssl \
                    build_libpq keep_licences
                cat cmake/mingw-w64.cmake windows/compat/*.h
                for p in $toolchain_sources; do echo "$p $(source_version $p)"; done; } | sha256sum | cut -c1-12)
    echo "mingw-$gcc-qt-$(source_version qt6-base)-$recipe" | tr '+~:' '...'
}

# Sources and build trees are in a scratch folder beside the cache's, which
# goes at the end; the cache folder holds the installed libraries and counts
# as whole only once its stamp is written.
build_toolchain() {
    local final=$1 work t0=$SECONDS load
    work="$final.work"
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    rm -rf "$work" "$final" && mkdir -p "$work/src" "$final/prefix"
    say "toolchain into $final (-j$jobs, load $load)"
    (cd "$work/src" && for p in $toolchain_sources; do apt-get source -qq --only-source "$p" >/dev/null 2>&1 \
        || { echo "apt-get source $p failed" >&2; exit 1; }; done)
    local qt icu sodium crack pwq ssl pg
    unpacked() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -1; }
    qt=$(unpacked qt6-base) icu=$(unpacked icu) sodium=$(unpacked libsodium) crack=$(unpacked cracklib2)
    pwq=$(unpacked libpwquality) ssl=$(unpacked openssl) pg=$(unpacked postgresql-15)
    build_icu "$icu" "$final/prefix" "$work"
    build_sodium "$sodium" "$final/prefix" "$work"
    build_pwquality "$crack" "$pwq" "$final/prefix" "$work"
    build_openssl "$ssl" "$final/prefix" "$work"
    build_libpq "$pg" "$final/prefix" "$work"
    build_qtbase "$qt" "$final/prefix" "$work"
    keep_licences "$final/prefix" "$qt" "$icu" "$sodium" "$crack" "$pwq" "$pg" "$ssl"
    rm -rf "$work"
    echo "$((SECONDS - t0)) s at -j$jobs, load $load at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end" \
        > "$final/built"
    say "toolchain built in $((SECONDS - t0)) s"
}

install_packages
add_deb_src
toolchain=$cache_root/$(toolchain_id)
if [ -f "$toolchain/built" ]; then
    say "toolchain from the cache: $toolchain"
else
    mkdir -p "$cache_root"
    build_toolchain "$toolchain"
fi
prefix=$toolchain/prefix
[ "$stage" = toolchain ] && exit 0

# --- the Windows programs and their folder ----------------------------------
version=$(sed -n 's/^project(hotaru VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
program=$build_dir/program
say "the program for Windows into $build_dir/cmake"
cmake -S . -B "$build_dir/cmake" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DHOTARU_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release \
    -DHOTARU_PROGRAM_FOLDER="$program" >/dev/null
cmake --build "$build_dir/cmake" -j"$jobs"

# Where the DLLs an executable imports come from: the toolchain, then the
# compiler's runtime. A DLL found in neither is the system's.
dll_folders=("$prefix/bin" "$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")"
             "/usr/$mingw/lib")
imported_dlls() { $mingw-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
# Windows' names know no letter case (libpq is imported as LIBPQ.dll).
find_dll() {
    local folder found
    for folder in "${dll_folders[@]}"; do
        found=$(find "$folder" -maxdepth 1 -type f -iname "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && { echo "$found"; return; }
    done
    return 0
}
# Copies into the folder every DLL that its executables and plugins import,
# and the DLLs those import in turn.
gather_dlls() {
    local folder=$1 queue=() seen=" " file dll found
    mapfile -t queue < <(find "$folder" -name '*.exe' -o -name '*.dll')
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}; queue=("${queue[@]:1}")
        for dll in $(imported_dlls "$file"); do
            case $seen in *" ${dll,,} "*) continue ;; esac
            seen="$seen${dll,,} "
            found=$(find_dll "$dll")
            [ -n "$found" ] || continue
            cp "$found" "$folder/$dll"
            queue+=("$folder/$dll")
        done
    done
}

# The IPA fonts' licence, as Debian's copyright file holds it.
ipa_licence() {
    awk '/^License: IPA-1$/ && !done { on = 1; next }
         on && /^[A-Z][A-Za-z-]*:/ { on = 0; done = 1 }
         on { sub(/^ /, ""); if ($0 == ".") $0 = ""; printf "%s\r\n", $0 }' \
        /usr/share/doc/fonts-ipafont-gothic/copyright
}
crlf() { sed 's/\r*$/\r/' "$1"; }

# The program folder: the executables, the Qt plugins they need, the data
# set, the fonts, the licences, and every DLL imported on the way.
gather_program_folder() {
    rm -rf "$program" && mkdir -p "$program"/{platforms,styles,imageformats,fonts,licenses,translations}
    cp "$build_dir"/cmake/bin/hotaru.exe "$build_dir"/cmake/bench/bench_minimal_window.exe \
        "$build_dir"/cmake/tests/tst_windows_runtime.exe "$program/"
    cp "$prefix/plugins/platforms/qwindows.dll" "$program/platforms/"
    cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$program/styles/"
    cp "$prefix/plugins/imageformats/qjpeg.dll" "$program/imageformats/"
    gather_dlls "$program"
    # The copies lose their symbols (the compiler's runtime carries debug
    # information); the build's own executables keep theirs.
    find "$program" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-strip --strip-unneeded {} +
    cp -r data/mondai data/busyu "$program/"
    crlf data/readme.txt > "$program/readme.txt"
    crlf data/EDRDG-LICENCE.txt > "$program/EDRDG-LICENCE.txt"
    # The installation file in UTF-16 with its mark: Windows then writes a
    # folder name into it as it is, in any script.
    { printf '\xFF\xFE'; crlf data/hotaru-install.ini | iconv -f UTF-8 -t UTF-16LE; } > "$program/hotaru-install.ini"
    cp /usr/share/fonts/opentype/ipafont-gothic/{ipag,ipagp}.ttf /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf \
        "$program/fonts/"
    ipa_licence > "$program/fonts/IPA_Font_License_Agreement_v1.0.txt"
    cp -r "$prefix/share/cracklib" "$program/"
    cp /usr/share/qt6/translations/qtbase_ja.qm "$program/translations/"
    crlf COPYING > "$program/COPYING.txt"
    crlf LICENSE > "$program/LICENSE.txt"
    cp -r "$prefix/share/licenses/"* "$program/licenses/"
    mkdir -p "$program/licenses/mingw-w64" "$program/licenses/gcc"
    crlf /usr/share/doc/mingw-w64-common/copyright > "$program/licenses/mingw-w64/copyright.txt"
    crlf /usr/share/doc/gcc-mingw-w64-base/copyright > "$program/licenses/gcc/copyright.txt"
    say "program folder: $(du -sm "$program" | cut -f1) MB, $(find "$program" -type f | wc -l) files"
}
gather_program_folder
[ "$stage" = programs ] && exit 0

# --- the installer ------------------------------------------------------------
# Beside the program folder: the uninstaller's list of its files (deepest
# first), the licence pages (UTF-8 with a mark), the icon.
installer_inputs() {
    {
        echo '!macro RemoveProgramFiles'
        (cd "$program" && find . -type f | sed 's|^\./||' | sort -r | while read -r f; do
            printf '  Delete "$INSTDIR\\%s"\n' "${f//\//\\}"; done)
        (cd "$program" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while read -r d; do
            printf '  RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"; done)
        echo '!macroend'
    } > "$program.uninstall.nsh"
    local lang
    for lang in ja en; do
        { printf '\xEF\xBB\xBF'; crlf "windows/licence-$lang.txt"; } > "$program.licence-$lang.txt"
    done
    convert data/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/hotaru.png "$build_dir/hotaru.ico"
}
setup=$build_dir/hotaru-$version-setup.exe
installer_inputs
say "installer $setup"
makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DPROGRAM_FOLDER="$program" -DOUTFILE="$setup" \
    -DICON="$build_dir/hotaru.ico" "$source_dir/windows/hotaru.nsi"
say "installer: $(( $(stat -c %s "$setup") / 1024 )) KiB"
[ "$stage" = installer ] && exit 0

# --- under Wine -------------------------------------------------------------
source scripts/wine-session.sh
start_wine_session
say "the tests under Wine (prefix $WINEPREFIX, display $DISPLAY)"
# Every part runs and tells its own; the stage fails when one of them did.
failed=""
ctest --test-dir "$build_dir/cmake" --output-on-failure --timeout 300 -j"${HOTARU_WINE_TEST_JOBS:-4}" \
    || failed="$failed the-tests"
say "the installer under Wine"
tests/windows/tst_windows_install.sh "$setup" hotaru.exe tst_windows_runtime.exe || failed="$failed install"
say "the program end to end under Wine (screenshots in $build_dir/screenshots)"
# The Linux build's side of the user files exchanged with Wine.
cmake -S . -B build >/dev/null && cmake --build build -j"$jobs" --target hotaru_userfile_check >/dev/null
tests/windows/tst_windows_e2e.sh "$setup" "$build_dir/screenshots" "$source_dir/build/tests/hotaru_userfile_check" \
    "$build_dir/cmake/tests/hotaru_userfile_check.exe" || failed="$failed end-to-end"
[ -z "$failed" ] || { echo "failed:$failed" >&2; exit 1; }

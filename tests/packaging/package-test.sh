#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice, as a distribution would, and checks it:
#
#  1. The source archive (scripts/source-tarball) of the commit plus the working tree's changes
#     to tracked files (new files count once they are added to git) holds every path under
#     vindrosk-VERSION/.
#  2. Unpacked in two different folders and built there with scripts/package (at different
#     degrees of parallelism, both at once), with SOURCE_DATE_EPOCH from the last commit, it
#     gives the same .deb byte for byte.
#  3. The package: version VERSION-1, Depends naming the package of the libcurl that the fetch
#     loads at run time, every dependency a package Debian knows, every file root's.
#  4. lintian --pedantic finds no error and no warning.
#  5. Every program passes hardening-check, is stripped, has no .comment section, and no file
#     names the folders it was built in.
#  6. dpkg installs it into an empty root: the programs answer --version with the licence, the
#     launcher asked for --version or --help copies nothing into the user's folder,
#     vindrosk-cli --make-map finds its map maker, and vindrosk started from an empty folder
#     (or through the launcher) shows the map from the shipped picture. dpkg --purge then
#     leaves nothing behind.
#
#   package-test.sh SOURCE_DIR
#
# Exits 77 (skipped) when SOURCE_DIR is not a git checkout.
#
# Needs git, dpkg-dev, lintian, devscripts (hardening-check), binutils and the build's own
# tools: scripts/setup installs them. KEEP=1 keeps the work folder and prints where it is.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() {
    echo "ok: $*"
}

[ $# -eq 1 ] || fail "usage: package-test.sh SOURCE_DIR"
source_dir=$(cd "$1" && pwd)
for tool in git dpkg dpkg-deb lintian hardening-check readelf file; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run scripts/setup"
done
version=$(sed -n 's/^project(Vindrosk VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in $source_dir/CMakeLists.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/vindrosk-package-test.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    trap 'echo "package-test: kept $work"' EXIT
else
    trap 'rm -rf -- "$work"' EXIT
fi

# 1. The source archive.
if ! git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIP: $source_dir is not a git checkout: there is no commit to build"
    exit 77
fi
commit=$(git -C "$source_dir" stash create)
commit=${commit:-HEAD}
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
archive=$("$source_dir/scripts/source-tarball" "$commit" "$work")
[ "$(basename -- "$archive")" = "vindrosk-$version.tar.gz" ] ||
    fail "the source archive is called $(basename -- "$archive")"
listing=$(tar -tzf "$archive")
outside=$(echo "$listing" | grep -v "^vindrosk-$version/" || true)
[ -z "$outside" ] || fail "paths of the source archive outside vindrosk-$version/: $outside"
echo "$listing" | grep -qx "vindrosk-$version/LICENSE" || fail "the source archive lacks LICENSE"
ok "the source archive $(basename -- "$archive") holds everything under vindrosk-$version/"

# 2. Two builds in different folders, at once.
one=$work/one/vindrosk-$version
two=$work/second-build/folder/vindrosk-$version
mkdir -p "$work/one" "$work/second-build/folder"
tar -xzf "$archive" -C "$work/one"
tar -xzf "$archive" -C "$work/second-build/folder"
(cd "$one" && JOBS=4 scripts/package >"$work/build-one.log" 2>&1) &
first=$!
status=0
(cd "$two" && JOBS=2 scripts/package >"$work/build-two.log" 2>&1) || status=$?
wait "$first" || {
    tail -n 40 "$work/build-one.log" >&2
    fail "the first package build failed"
}
[ "$status" -eq 0 ] || {
    tail -n 40 "$work/build-two.log" >&2
    fail "the second package build failed"
}
deb=$(tail -n 1 "$work/build-one.log")
deb_two=$(tail -n 1 "$work/build-two.log")
[ "$(basename -- "$deb")" = "vindrosk_${version}-1_$(dpkg --print-architecture).deb" ] ||
    fail "the package is called $(basename -- "$deb")"
if ! cmp -s -- "$deb" "$deb_two"; then
    mkdir "$work/x-one" "$work/x-two"
    dpkg-deb -R "$deb" "$work/x-one"
    dpkg-deb -R "$deb_two" "$work/x-two"
    diff -r "$work/x-one" "$work/x-two" >&2 || true
    fail "the two builds gave different packages"
fi
ok "two builds in different folders gave the same package, $(basename -- "$deb")"
# Both builds ran at the same time, so a stamp of the clock could agree by chance: every
# file's time must be that of the commit.
stamp=$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%F %T')
for part in --fsys-tarfile --ctrl-tarfile; do
    times=$(dpkg-deb "$part" "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
    [ "$times" = "$stamp" ] || fail "dpkg-deb $part: times other than the commit's ($stamp): $times"
done
ok "every file of the package bears the commit's time, $stamp"

# 3. The control fields and the files' owners.
field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Version)" = "$version-1" ] || fail "the package's version is $(field Version)"
depends=$(field Depends)
curl_library=$(ldconfig -p | sed -n 's/^[[:space:]]*libcurl\.so\.4 (libc6,x86-64) => //p' | head -n 1)
if [ -z "$curl_library" ]; then
    curl_library=$(ldconfig -p | sed -n 's/^[[:space:]]*libcurl\.so\.4 .* => //p' | head -n 1)
fi
[ -n "$curl_library" ] || fail "libcurl.so.4 is not installed here"
curl_package=$(dpkg -S "$(readlink -f -- "$curl_library")" | sed 's/:.*//' | head -n 1)
case ", $depends," in
*", $curl_package,"* | *", $curl_package "*) ok "Depends names $curl_package" ;;
*) fail "Depends lacks $curl_package, which holds libcurl.so.4: $depends" ;;
esac
for dependency in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//' | tr -d ' '); do
    dpkg-query -W -- "$dependency" >/dev/null 2>&1 ||
        fail "the dependency $dependency is not a package installed here"
done
ok "every dependency is a package: $depends"
owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $6 }')
[ -z "$owners" ] || fail "files not owned by root: $owners"

# While vindrosk-cli is linked statically (with vindrosk-cli-fetch beside it for a fetch), it
# can be neither position independent nor bound by the dynamic loader, and lintian says so.
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
# 4. lintian.
status=0
lintian --pedantic --display-info --tag-display-limit 0 --fail-on none -- "$deb" \
    >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian failed (status $status)"
tags=$(grep '^[EW]: ' "$work/lintian.log" || true)
[ -z "$tags" ] || fail "lintian --pedantic: $tags"
ok "lintian --pedantic: no error or warning"

# 5. The programs. The C library's start files of Debian 12 carry no mark for the x86
# control-flow protection (IBT, SHSTK), so no program linked with them can; where they do,
# the check is made.
cfi_option=--nocfprotection
if [ "$(dpkg --print-architecture)" = amd64 ] &&
    readelf -n /usr/lib/x86_64-linux-gnu/Scrt1.o 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
    cfi_option=
fi
programs=0
while IFS= read -r -d '' file; do
    file -b -- "$file" | grep -q '^ELF' || continue
    relative=${file#"$tree"/}
    programs=$((programs + 1))
    options=($cfi_option)
    hardening-check "${options[@]}" -- "$file" >"$work/hardening.log" 2>&1 || {
        cat "$work/hardening.log" >&2
        fail "hardening-check $relative"
    }
    sections=$(readelf -S -W -- "$file")
    if echo "$sections" | grep -q ' \.comment '; then
        fail "$relative keeps its .comment section"
    fi
    if echo "$sections" | grep -Eq ' \.(symtab|debug_[a-z]+) '; then
        fail "$relative is not stripped"
    fi
    ok "$relative: hardening-check ${options[*]}, stripped, no .comment"
done < <(find "$tree" -type f -print0)
[ "$programs" -ge 3 ] || fail "only $programs programs in the package"
leaks=$(grep -r -l -a -e "$work" -- "$tree" || true)
[ -z "$leaks" ] || fail "files naming the build folders: $leaks"
ok "no file names the folders it was built in"

# 6. Installed by dpkg into an empty root, used, purged.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
: >"$admin/available"
dpkg_in_root() {
    # The root holds no other package, so the dependencies are the host's.
    dpkg --instdir="$root" --admindir="$admin" --log="$work/dpkg.log" --force-not-root \
        --force-depends "$@" >"$work/dpkg-output.log" 2>&1 || {
        cat "$work/dpkg-output.log" >&2
        fail "dpkg $*"
    }
}
dpkg_in_root --install "$deb"
ok "dpkg installed the package into an empty root"

export QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY
for program in vindrosk vindrosk-cli; do
    answer=$(timeout 10 "$root/usr/bin/$program" --version </dev/null) ||
        fail "$program --version failed"
    case "$answer" in
    "$program (Vindrosk) $version"*"GNU GPL version 3 or later"*) ;;
    *) fail "$program --version does not name the version and the licence: $answer" ;;
    esac
done
ok "vindrosk --version and vindrosk-cli --version name the licence"
mkdir "$work/home"
for argument in --version --help; do
    (cd "$work/home" && HOME=$work/home timeout 10 "$root/usr/bin/vindrosk-launcher" "$argument" \
        >/dev/null </dev/null) || fail "vindrosk-launcher $argument failed"
    [ -z "$(ls -A "$work/home")" ] ||
        fail "vindrosk-launcher $argument left files behind: $(find "$work/home")"
done
ok "vindrosk-launcher --version and --help copy nothing into the user's folder"
(cd "$work/home" && timeout 30 "$root/usr/bin/vindrosk-cli" --make-map JO59JW \
    --out "$work/map.bmp" >/dev/null 2>"$work/make-map.log" </dev/null) || {
    cat "$work/make-map.log" >&2
    fail "the installed vindrosk-cli --make-map failed"
}
cmp -s -- "$work/map.bmp" "$root/usr/share/vindrosk/AzimuthalMap3000km705x705.bmp" ||
    fail "the installed vindrosk-cli --make-map JO59JW does not draw the shipped picture"
ok "the installed vindrosk-cli --make-map draws the shipped picture"

# The installed vindrosk started from an empty folder finds the shipped picture in the data
# folders, XDG_DATA_DIRS naming the root's usr/share as /usr/share would be named by default.
# Timed (VINDROSK_STARTUP_PROBE), it paints its window once and ends; an error report, such
# as the one of a missing picture, is written on standard error then. The same start without
# the root's data folder shows that this check sees the missing picture.
mkdir "$work/empty" "$work/start-home"
# timed_start LOG COMMAND [VARIABLE=VALUE...]: runs COMMAND timed in the empty folder.
timed_start() {
    log=$1
    command=$2
    shift 2
    (cd "$work/empty" && env HOME="$work/start-home" "$@" VINDROSK_STARTUP_PROBE=1 \
        timeout 30 "$command" >/dev/null 2>"$log" </dev/null)
}
# shows_map LOG STATUS WHAT: the start painted, ended well and reported no error.
shows_map() {
    grep -q '^vindrosk-first-paint ' "$1" && [ "$2" -eq 0 ] &&
        ! grep -q '^vindrosk-error-report ' "$1" || {
        cat "$1" >&2
        fail "$3 does not show the map (status $2)"
    }
}
status=0
timed_start "$work/start.log" "$root/usr/bin/vindrosk" XDG_DATA_DIRS="$root/usr/share" ||
    status=$?
shows_map "$work/start.log" "$status" "vindrosk started from an empty folder"
timed_start "$work/start-without.log" "$root/usr/bin/vindrosk" XDG_DATA_DIRS="$work/no-data" ||
    true
grep -qx 'vindrosk-error-report Unable to open file "./AzimuthalMap3000km705x705.bmp"' \
    "$work/start-without.log" || {
    cat "$work/start-without.log" >&2
    fail "without the data folder no missing picture was reported: the check above sees nothing"
}
ok "vindrosk started from an empty folder shows the map from $root/usr/share/vindrosk"
# The launcher names its own data folder to the program.
status=0
timed_start "$work/launcher-start.log" "$root/usr/bin/vindrosk-launcher" || status=$?
shows_map "$work/launcher-start.log" "$status" "vindrosk started through the launcher"
[ -z "$(ls -A "$work/empty")" ] || fail "the starts left files in the working folder"
[ -z "$(ls -A "$work/start-home/.local/share/vindrosk")" ] ||
    fail "the launcher copied into the user's folder: $(ls -A "$work/start-home/.local/share/vindrosk")"
ok "vindrosk-launcher starts it showing the map, copying nothing into the user's folder"

dpkg_in_root --purge vindrosk
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
    -not -path "$admin" -not -path "$admin/*")
[ -z "$left" ] || fail "dpkg --purge left behind: $left"
ok "dpkg --purge left nothing behind"
echo "package-test: the package is reproducible, lintian-clean, hardened and installs cleanly"

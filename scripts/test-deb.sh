#!/usr/bin/env bash
# Makes the Debian package from the optimised build ./test.sh made (build/,
# RelWithDebInfo, installed stripped), checks it with lintian, installs it on
# this machine with apt, checks what it installed (desktop entry, AppStream
# file, manual pages, bash completion), runs the installed programs (their
# version, o2t's help, and the example skin converted into a temporary
# folder), and removes the package again: also when a step fails.
#
#   scripts/test-deb.sh
#
# O2T_DEB_BUILD_DIR names the build folder (default: build, configured as
# ./test.sh does when it is missing). Needs root or sudo, and refuses to run
# while the package is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build="${O2T_DEB_BUILD_DIR:-build}"
package=ombrix-to-tavrin
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

fail() {
  echo "test-deb: $*" >&2
  exit 1
}

if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" = "install ok installed" ]; then
  fail "$package is installed already; this script installs and removes it itself (apt-get remove $package)"
fi

# The build ./test.sh made, brought up to date (nothing to do right after it).
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
nice -n 19 cmake --build "$build" -j "$(nproc)"
rm -f "$build/${package}"_*.deb
(cd "$build" && cpack -G DEB)
version="$(project_version)"
deb="$PWD/$build/${package}_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack wrote no $deb"

# Debian's own judgement of the package: no error and no warning.
lintian --fail-on error,warning --display-level ">=warning" "$deb" || fail "lintian finds fault with $deb"

# What the package says of itself, before anything is installed.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6widgets6 libarchive13 libpng16-16 libfreetype6 libfontconfig1 qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q fonts-ipafont-gothic <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "no Japanese fonts recommended"
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/o2t ./usr/bin/OmbrixToTavrin ./usr/libexec/ombrix-to-tavrin/o2t \
  ./usr/libexec/ombrix-to-tavrin/OmbrixToTavrin ./usr/libexec/ombrix-to-tavrin/Convert.dat \
  ./usr/libexec/ombrix-to-tavrin/CommandID.dat ./usr/libexec/ombrix-to-tavrin/NotShowCaptions.dat \
  ./usr/share/applications/ombrix-to-tavrin.desktop ./usr/share/icons/hicolor/scalable/apps/ombrix-to-tavrin.svg \
  ./usr/share/icons/hicolor/256x256/apps/ombrix-to-tavrin.png \
  ./usr/share/metainfo/org.example.ombrix_to_tavrin.metainfo.xml \
  ./usr/share/man/man1/o2t.1.gz ./usr/share/man/man1/OmbrixToTavrin.1.gz \
  ./usr/share/bash-completion/completions/o2t \
  ./usr/share/doc/ombrix-to-tavrin/copyright ./usr/share/doc/ombrix-to-tavrin/changelog.gz; do
  grep -q " $file\( \|$\)" <<<"$contents" || fail "the package lacks $file"
done

work="$(mktemp -d)"
cleanup() {
  status=$?
  if dpkg-query -W "$package" >/dev/null 2>&1; then
    echo "test-deb: removing $package"
    $sudo apt-get purge -y -q "$package" >/dev/null || status=1
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The manual pages as man shows them, from the package itself (a machine
# may be set to install no manual pages): no warning from man or groff.
dpkg-deb -x "$deb" "$work/root"
for page in o2t OmbrixToTavrin; do
  warnings="$(MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)" ||
    fail "man cannot show $page(1): $warnings"
  [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
done

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -q "$deb"

# What it installed for the desktop and software centres validates.
desktop_file=/usr/share/applications/ombrix-to-tavrin.desktop
notes="$(desktop-file-validate "$desktop_file" 2>&1)" || fail "desktop-file-validate rejects $desktop_file: $notes"
[ -z "$notes" ] || fail "desktop-file-validate has notes on $desktop_file: $notes"
appstreamcli validate --no-net /usr/share/metainfo/org.example.ombrix_to_tavrin.metainfo.xml ||
  fail "appstreamcli rejects the AppStream file"
# bash-completion finds the completion where the package put it.
loaded="$(bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion o2t && complete -p o2t')" ||
  fail "bash-completion does not load the completion of o2t"
[ "$loaded" = "complete -F _o2t o2t" ] || fail "bash-completion loads for o2t: $loaded"

# Installed stripped: no symbol table and no debug sections left in either
# program (the build has both).
for program in o2t OmbrixToTavrin; do
  file="/usr/libexec/ombrix-to-tavrin/$program"
  sections="$(readelf -S "$file")"
  if grep -q '\.symtab\|\.debug_' <<<"$sections"; then fail "$file is not stripped"; fi
  echo "test-deb: $file, $(stat -c %s "$file") bytes, stripped"
done

[ "$(command -v o2t)" = /usr/bin/o2t ] || fail "o2t is not /usr/bin/o2t but $(command -v o2t)"
for program in o2t OmbrixToTavrin; do
  # Without a display: the desktop program answers before opening a window.
  line="$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)" || fail "$program --version failed"
  [ "$line" = "$program (Ombrix To Tavrin Converter) $version" ] || fail "$program --version says: $line"
done
help="$(o2t --help)"
grep -q "batch" <<<"$help" || fail "o2t --help does not list its commands"
# Into a folder that does not exist yet, with the installed side files.
o2t convert examples/skins/Aozora/Aozora.ini -o "$work/new/Aozora.ssf" >"$work/convert.txt"
grep -q '^MainBitmap Aozora-img\\main.png' "$work/new/Aozora.ssf" || fail "the converted skin lacks its main bitmap"
for image in main main-pressed main-inavtive; do
  head -c 8 "$work/new/Aozora-img/$image.png" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') ||
    fail "$image.png is no PNG file"
done
grep -q '^report: ' "$work/convert.txt" || fail "o2t convert printed no report summary"
echo "test-deb: the installed o2t converted the example skin"

$sudo apt-get purge -y -q "$package"
[ ! -e /usr/bin/o2t ] && [ ! -e /usr/libexec/ombrix-to-tavrin ] || fail "files of $package are left after the purge"
echo "test-deb: $deb installed, worked and was removed"

#!/usr/bin/env bash
# The Debian package as a user meets it: cpack builds it from the native build (its
# dependencies from dpkg-shlibdeps), apt-get installs it, the installed tools work
# from /usr/bin with the installed engine and demo saver, and purging it leaves
# nothing of it behind. Installing needs root (CI runs as root); elsewhere it skips.
# Usage: package-deb.sh NATIVE_BUILD
set -uo pipefail
build=$1
package=screensaver-engine
tools=(mksaver saver-inspect saver-render saver-play saver-studio)

if [ "$(id -u)" -ne 0 ]; then
  echo "package test: skipped: installing a package needs root (CI runs this test as root)"
  exit 77
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "package test: no native build in $build (run script/build)"; exit 1; }

# One package test at a time on a machine: two would install and purge under each other.
exec 9>/var/lock/$package-package-test.lock
flock -w 600 9 || { echo "package test: the lock stayed taken"; exit 1; }
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; }
if installed; then
  echo "package test: skipped: $package is installed on this machine, and the test would remove it"
  exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own user
ours=0
cleanup() {
  [ "$ours" -eq 1 ] && installed && dpkg --purge "$package" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls "$work"/out/*.deb 2>/dev/null)
[ "$(wc -w <<<"$deb")" -eq 1 ] || { echo "package test: cpack made no single package: $deb"; cat cpack.log; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package test: $(basename "$deb"), depends on: $depends"

export DEBIAN_FRONTEND=noninteractive
ours=1
apt-get install -y -q --no-install-recommends "$deb" >apt.log 2>&1 || { cat apt.log; exit 1; }
installed || fail "apt-get installed no $package"
dpkg-query -L "$package" >files

# Every tool in /usr/bin, answering as the build made it, with its man page.
for tool in "${tools[@]}"; do
  [ -x "/usr/bin/$tool" ] || fail "no /usr/bin/$tool"
  [ "$("/usr/bin/$tool" --version 2>&1)" = "$tool $version" ] || fail "$tool --version: $("/usr/bin/$tool" --version 2>&1)"
  grep -qx "/usr/share/man/man1/$tool.1.gz" files || fail "no man page for $tool"
done
# The package depends on the package of every library that a tool links itself.
for tool in "${tools[@]}"; do
  for soname in $(objdump -p "/usr/bin/$tool" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "/usr/bin/$tool" | awk -v n="$soname" '$1 == n {print $3}')
    owner=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "/usr$path" 2>/dev/null || dpkg-query -S "${path#/usr}" 2>/dev/null)
    owner=${owner%%:*}
    [ -n "$owner" ] || { fail "$tool links $soname, which no package holds"; continue; }
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] || fail "$tool links $soname of $owner; the package does not depend on it"
  done
done
grep -qx /usr/share/man/man5/saver-manifest.5.gz files || fail "no man page for the manifest"
[ "$(man -w saver-manifest 2>/dev/null)" = /usr/share/man/man5/saver-manifest.5.gz ] || fail "man finds no saver-manifest(5)"
for file in $(grep '^/usr/bin/' files); do
  grep -qx "/usr/share/man/man1/$(basename "$file").1.gz" files || fail "$file has no man page"
done

# A saver of a folder of photos, with the engine that mksaver finds installed.
mkdir photos
convert -size 96x64 gradient:red-blue photos/1.jpg && convert -size 96x64 xc:green photos/2.png ||
  fail "no photos to pack"
/usr/bin/mksaver --from photos Photos.scr >mksaver.log 2>&1 || { fail "mksaver --from"; cat mksaver.log; }
engine=/usr/share/$package/saver.scr
cmp -s -n "$(stat -c %s "$engine")" "$engine" Photos.scr || fail "Photos.scr does not start with $engine"
/usr/bin/saver-inspect Photos.scr >inspect.log 2>&1 || { fail "saver-inspect Photos.scr"; cat inspect.log; }
[ "$(/usr/bin/saver-inspect Photos.scr --int BgImgCount)" = 2 ] || fail "Photos.scr has not two pictures"
/usr/bin/saver-inspect "/usr/share/$package/Demo.scr" >demo.log 2>&1 || { fail "the demo saver is not clean"; cat demo.log; }
/usr/bin/saver-render Photos.scr --size 96x64 --at 2000,12000 --out shots >render.log 2>&1 ||
  { fail "saver-render"; cat render.log; }
[ "$(identify -format '%wx%h ' shots/at-2000.png shots/at-12000.png 2>/dev/null)" = "96x64 96x64 " ] ||
  fail "saver-render wrote no frames"
/usr/bin/saver-play --help >play.log 2>&1 && head -n 1 play.log | grep -q '^usage: saver-play ' ||
  { fail "saver-play --help"; cat play.log; }

apt-get remove --purge -y -q "$package" >remove.log 2>&1 || { fail "apt-get remove --purge"; cat remove.log; }
! installed || fail "$package is still installed"
status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)
[ -z "$status" ] || [[ $status == *not-installed ]] || fail "dpkg still keeps $package: $status"
# Nothing of it is left: its files are gone, and its folders unless another package has them.
left=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  echo "left behind: $path"
  left=$((left + 1))
done <files
[ "$left" -eq 0 ] || fail "$left paths of $package are left"

if [ "$failures" -ne 0 ]; then
  echo "package test: $failures failures"
  exit 1
fi
echo "package test: $(wc -l <files) paths installed and used from /usr/bin, none left after the purge"

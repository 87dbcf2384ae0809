#!/usr/bin/env bash
# Makes the Debian package of a built tree and checks it as a user of it would: the files it
# installs, the packages it depends on, and that the show plays from it, unpacked anywhere
# and started from an empty folder.
# usage: DebPackageTest.sh BUILD_DIR CPACK VERSION APP_ID
set -euo pipefail

build_dir="$1"
cpack_command="$2"
version="$3"
app_id="$4"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
empty="$scratch/empty"
root="$scratch/root"
mkdir "$empty" "$root"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack_command" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack could not make the package: $(cat "$scratch/cpack.log")"
packages=("$scratch"/out/*.deb)
[[ ${#packages[@]} -eq 1 && -s "${packages[0]}" ]] || fail "cpack made no single .deb: ${packages[*]}"
package="${packages[0]}"
[[ "$(basename "$package")" == "zavro_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$package")"

# The control fields.
info="$(dpkg-deb -I "$package")"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[[ "$(field Package)" == zavro ]] || fail "package name is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "version is '$(field Version)', not $version"
[[ "$(field Section)" == games ]] || fail "section is '$(field Section)', not games"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)' is not 'Name <address>'"
# A summary, and a long text in lines that fit a terminal.
grep -q '^ Description: .\+' <<<"$info" || fail "no description"
description="$(sed -n '/^ Description: /,/^ [A-Z][A-Za-z-]*: /p' <<<"$info" | sed '1d;$d')"
[[ "$(grep -c '^  [^ ]' <<<"$description")" -ge 2 ]] || fail "the description has no long text: $description"
long="$(awk 'length($0) > 80' <<<"$description")"
[[ -z "$long" ]] || fail "description lines longer than 80 columns: $long"

# Every library the programs link against is a dependency, found by dpkg-shlibdeps.
depends="$(field Depends)"
depended_on="$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")"
for library in libsdl2-2.0-0 libopenmpt0 libpng16-16 libstdc++6 libc6; do
  grep -qxF "$library" <<<"$depended_on" || fail "$library is not a dependency: $depends"
done

# The files, all under /usr.
listing="$(dpkg -c "$package")"
files="$(awk '{ print $6 }' <<<"$listing")"
outside="$(grep -v -e '^\./$' -e '^\./usr/' <<<"$files" || true)"
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
expected=(
  ./usr/bin/zavro ./usr/bin/zavro-record
  ./usr/share/zavro/ZAVRO.NFO
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  ./usr/share/icons/hicolor/48x48/apps/zavro.png ./usr/share/icons/hicolor/256x256/apps/zavro.png
  ./usr/share/man/man6/zavro.6 ./usr/share/man/man6/zavro-record.6
  ./usr/share/doc/zavro/LICENSE ./usr/share/doc/zavro/NEWS.md
)
for number in $(seq -w 1 18); do expected+=("./usr/share/zavro/ZAVRO.0$number"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
grep -qE '^\./usr/lib/([^/]+/)?zavro/zavro-video-recording\.so$' <<<"$files" ||
  fail "the package lacks the window's recording module"
for program in zavro zavro-record; do
  grep -qE "^-rwxr-xr-x root/root .* \./usr/bin/$program$" <<<"$listing" ||
    fail "$program is not an executable owned by root: $(grep "/bin/$program$" <<<"$listing")"
done

# Unpacked under any folder, the programs find the data files beside them.
dpkg -x "$package" "$root"
cd "$empty"
status=0
output="$("$root/usr/bin/zavro-record" --keys 0 --until 4000)" || status=$?
[[ $status -eq 0 ]] || fail "the unpacked zavro-record ended with status $status"
grep -qFx 'retraces: 4000 exit: 0' <<<"$output" || fail "the unpacked zavro-record did not play to retrace 4000: $output"
status=0
nfo="$("$root/usr/bin/zavro" --nfo)" || status=$?
[[ $status -eq 0 ]] || fail "the unpacked zavro --nfo ended with status $status"
grep -qF '███' <<<"$nfo" || fail "the unpacked zavro --nfo showed no block letters: $nfo"
[[ -z "$(ls -A "$empty")" ]] || fail "the unpacked programs left files in the folder they were started from"

echo "the Debian package is complete and plays"

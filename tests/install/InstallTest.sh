#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and checks that what a desktop and a user need is
# there and sound, and that the installed show finds its data files from any folder.
# usage: InstallTest.sh BUILD_DIR CMAKE BINDIR DATADIR MANDIR APP_ID MODULES_FROM_BIN
#   (BINDIR, DATADIR and MANDIR relative to the prefix; APP_ID the desktop entry's name;
#   MODULES_FROM_BIN where the window looks for its recording module, from BINDIR)
set -euo pipefail

build_dir="$1"
cmake_command="$2"
bin_dir="$3"
data_dir="$4"
man_dir="$5"
app_id="$6"
modules_from_bin="$7"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
empty="$scratch/empty"
mkdir "$empty"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake_command" --install "$build_dir" --prefix "$prefix" >/dev/null

for program in zavro zavro-record; do
  [[ -x "$prefix/$bin_dir/$program" ]] || fail "program $bin_dir/$program is not installed"
done
module="$prefix/$bin_dir/$modules_from_bin/zavro-video-recording.so"
[[ -s "$module" ]] || fail "the recording module is not where the window looks for it: $module"
for number in $(seq -w 1 18); do
  [[ -s "$prefix/$data_dir/zavro/ZAVRO.0$number" ]] || fail "data file ZAVRO.0$number is not installed"
done
[[ -s "$prefix/$data_dir/zavro/ZAVRO.NFO" ]] || fail "ZAVRO.NFO is not installed with the data files"
[[ -s "$prefix/$data_dir/doc/zavro/LICENSE" ]] || fail "the licence is not installed"
for page in zavro zavro-record; do
  [[ -s "$prefix/$man_dir/man6/$page.6" ]] || fail "man page $page.6 is not installed"
done

# Each icon is a PNG file as wide and as high as the folder it lies in says.
for size in 48 256; do
  icon="$prefix/$data_dir/icons/hicolor/${size}x${size}/apps/zavro.png"
  [[ -s "$icon" ]] || fail "icon of $size pixels is not installed"
  signature="$(od -An -tx1 -N8 "$icon" | tr -d ' \n')"
  [[ "$signature" == "89504e470d0a1a0a" ]] || fail "$icon is not a PNG file"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [[ "$width" == "$size" && "$height" == "$size" ]] || fail "$icon is $width x $height, not $size x $size"
done

desktop_file="$prefix/$data_dir/applications/$app_id.desktop"
[[ -s "$desktop_file" ]] || fail "desktop entry is not installed"
desktop-file-validate "$desktop_file" || fail "desktop entry does not validate"

# The software-centre metadata: valid (pedantic hints too, without looking anything up on the
# network) and naming the desktop entry, the icon and the programs that are installed.
metainfo="$prefix/$data_dir/metainfo/$app_id.metainfo.xml"
[[ -s "$metainfo" ]] || fail "metainfo is not installed"
report="$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)" ||
  fail "metainfo does not validate: $report"
grep -qF 'Validation was successful.' <<<"$report" || fail "metainfo draws remarks: $report"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $app_id.desktop"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "metainfo's id is not $app_id"
icon_name="$(sed -n 's/^Icon=//p' "$desktop_file")"
[[ -s "$prefix/$data_dir/icons/hicolor/256x256/apps/$icon_name.png" ]] || fail "the desktop entry's icon $icon_name is not installed"
for program in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"); do
  [[ -x "$prefix/$bin_dir/$program" ]] || fail "metainfo names $program, which is not installed"
done

for page in zavro zavro-record; do
  warnings="$(groff -man -Tutf8 -ww -z "$prefix/$man_dir/man6/$page.6" 2>&1)" ||
    fail "groff cannot render $page.6"
  [[ -z "$warnings" ]] || fail "groff warns about $page.6: $warnings"
done

# From a folder without data files, the installed show reads the installed ones.
cd "$empty"
status=0
output="$("$prefix/$bin_dir/zavro-record" --keys 0 --until 4000)" || status=$?
[[ $status -eq 0 ]] || fail "zavro-record run from an empty folder ended with status $status"
grep -qFx 'retraces: 4000 exit: 0' <<<"$output" || fail "zavro-record did not play to retrace 4000: $output"
[[ -z "$(ls -A "$empty")" ]] || fail "zavro-record left files in the folder it was started from"

# --data wins over the installed folder: a title picture too short for its header stops the
# show with "Bad file mode". The report waits for a key, which comes long after it.
broken="$scratch/broken"
cp -r "$prefix/$data_dir/zavro" "$broken"
printf '\xfd\0\0\0\0\0' >"$broken/ZAVRO.001"
status=0
report="$("$prefix/$bin_dir/zavro-record" --keys 0,x@6000 --until 8000 --data "$broken" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 54 ]] || fail "zavro-record with --data of a broken title picture ended with status $status, not 54"
grep -qF 'Bad file mode' <<<"$report" || fail "zavro-record did not report the broken title picture: $report"

echo "installed tree is complete and plays"

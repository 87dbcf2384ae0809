#!/usr/bin/env bash
# The layer check must fail on a tree that breaks its rules, naming every offending file.
set -uo pipefail
here="$1"
output=$(bash "$here/CheckLayers.sh" "$here/fixtures/broken")
status=$?
echo "$output"
if ((status == 0)); then
  echo "the check passed a broken tree"
  exit 1
fi
for file in video/ReachesIntoTheHost.cpp sound/OpensAFile.cpp scenes/DrawsWithSdl.cpp driver/CallsPosix.cpp \
  host/present/ScalesWithSdl.cpp host/director/SavesAsPng.cpp host/window/screen/ReachesUp.cpp \
  web/ShowsInTheWindow.cpp; do
  grep -q "$file" <<<"$output" || { echo "the check did not name $file"; exit 1; }
done

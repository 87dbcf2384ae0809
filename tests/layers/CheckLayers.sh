#!/usr/bin/env bash
# Keeps the show's core portable: video/, sound/, scenes/ and driver/ reach the outside world
# only through the ports in port/. Fails, naming each offending line, when a core file
# includes a host, SDL or a system header, touches the file system itself, includes a layer
# above its own, or when anything but the sound kit's decoder sees libopenmpt. Keeps the
# hosts' rooms apart the same way: the portable presentation and the director's pictures stay
# portable, only the window and the sound output see SDL, only video export sees FFmpeg, only
# the clips see giflib and libwebp, and the browser build takes nothing of the desktop's.
# usage: CheckLayers.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

failures=0
# rule FOLDERS PATTERN WHY [EXCEPT]: no line of a source file under FOLDERS may match PATTERN,
# but in the files whose paths begin with the regular expression EXCEPT.
rule() {
  local folders="$1" pattern="$2" why="$3" except="${4:-}"
  local hits folder existing=()
  for folder in $folders; do [[ -d "$folder" ]] && existing+=("$folder"); done
  ((${#existing[@]} > 0)) || return 0
  hits=$(grep -nE "$pattern" $(find "${existing[@]}" -name '*.cpp' -o -name '*.h' | sort) /dev/null || true)
  [[ -n "$except" ]] && hits=$(grep -vE "^($except)" <<<"$hits" || true)
  if [[ -n "$hits" ]]; then
    echo "$why:"
    sed 's/^/  /' <<<"$hits"
    failures=$((failures + 1))
  fi
}

core="video sound scenes driver"
rule "$core" '#include\s*["<](host|apps|tools|data|tests)/' "the core includes a host, program or tool"
rule "$core" '#include\s*[<"]SDL|#include\s*<SDL2/' "the core includes SDL"
rule "$core" '#include\s*<(unistd|fcntl|dirent|pthread|signal|poll|termios)\.h>|#include\s*<sys/' \
  "the core includes a system header"
rule "$core" '#include\s*<(filesystem|fstream)>|std::filesystem|[io]?fstream\b|\bf?open\s*\(|::(open|pread|read|close|stat|fstat)\s*\(' \
  "the core touches the file system itself instead of its data folder"
rule "video" '#include\s*"(sound|scenes|driver)/' "the modelled machine includes a layer above it"
rule "sound" '#include\s*"(scenes|driver)/' "the sound layer includes a layer above it"
rule "scenes" '#include\s*"driver/' "a scene includes the driver"
rule "port" '#include\s*"(video|sound|scenes|driver|host|tools|apps|data)/' "a port includes what implements or uses it"
rule "$core host tools apps" '#include\s*<libopenmpt|openmpt::' "libopenmpt outside the sound kit's decoder" "sound/ModuleDecoder.cpp"

rooms="messages present headless director inspector titlemenu desktop clips recording export audio window"
room_include() { local names="$*"; echo "#include\\s*\"host/(${names// /|})/"; }
rule "host" '#include\s*"(video|sound|scenes|driver|apps|tools|web|data)/' "a host reaches into the core or a program"
rule "host/messages" '#include\s*"(video|sound|scenes|driver|port|apps|tools|web|data|tests)/' \
  "the programs' messages include something of the project"
rule "host/messages" "$(room_include ${rooms#messages })" "the programs' messages include another host"
rule "host/messages" '#include\s*<(unistd|fcntl|dirent|pthread|signal|poll|dlfcn|termios|png)\.h>|#include\s*<sys/|#include\s*<(SDL|X11|lib)' \
  "the programs' messages include more than the standard library"
rule "host/present" "$(room_include headless director inspector titlemenu desktop clips recording export audio window)" \
  "the portable presentation includes another host"
rule "host/present" '#include\s*<(unistd|fcntl|dirent|pthread|signal|poll|dlfcn|termios|png)\.h>|#include\s*<sys/' \
  "the portable presentation includes a system header or libpng"
rule "host/headless" "$(room_include director inspector desktop clips recording export audio window)" \
  "the headless host includes a desktop host or the director's cut"
rule "host/director" "$(room_include inspector desktop recording export audio window)" \
  "the director's timeline includes a host other than the portable presentation and the headless host"
rule "host/inspector" "$(room_include headless desktop recording export audio window)" \
  "the inspector's pictures include a host other than the portable presentation and the timeline"
rule "host/director host/inspector" '#include\s*<(unistd|fcntl|dirent|pthread|signal|poll|dlfcn|termios|png|thread|mutex|atomic|condition_variable)\.?h?>|#include\s*<sys/' \
  "the director's cut includes a system header, a thread or libpng"
rule "host/titlemenu" "$(room_include director inspector desktop clips recording export audio window)" \
  "the title menu includes a host other than the portable presentation and the headless host"
rule "host/titlemenu" '#include\s*<(unistd|fcntl|dirent|pthread|signal|poll|dlfcn|termios|png)\.h>|#include\s*<sys/' \
  "the title menu includes a system header"
rule "host/desktop" "$(room_include director inspector recording export audio window)" \
  "the desktop's files include the window, its sound, video export or the director's cut"
rule "host/clips" "$(room_include desktop recording export audio window)" \
  "the clips include a host other than the portable presentation, the headless host and the inspector's painting"
rule "host/recording" "$(room_include $rooms)" "the recording's contract includes a host"
rule "host/export" "$(room_include audio window)" "video export includes the window or its sound"
rule "host/audio" "$(room_include export window)" "the sound output includes the window or video export"
rule "host/window" "$(room_include export)" "the window includes video export, which it loads as a module instead"
rule "$(find host/window -mindepth 1 -type d 2>/dev/null | sort | tr '\n' ' ')" '#include\s*"host/window/[A-Za-z]+\.h"' \
  "a wing of the window includes the window host above it"
rule "web" "$(room_include desktop recording export audio window)" "the browser build includes a desktop host"
rule "host web apps tools data" '#include\s*[<"](SDL|SDL2/)' "SDL outside the window and its sound output" "host/(window|audio)/"
rule "host web apps tools data" '#include\s*<X11/' "X11 outside the window" "host/window/"
rule "host web apps tools data" '#include\s*<(libavformat|libavcodec|libavutil|libswscale)/' "FFmpeg outside video export" \
  "host/export/"
rule "host web apps tools data" '#include\s*<(gif_lib\.h|webp/)' "giflib or libwebp outside the clips" "host/clips/"

if ((failures > 0)); then
  echo "$failures layer rule(s) broken"
  exit 1
fi
echo "layers: every rule holds"

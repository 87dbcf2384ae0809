#!/usr/bin/env bash
# Seeds each fuzz target's corpus from the generated data files: the pictures, the palettes,
# the six driver images of the driver pack, the module, and the option lines kept in seeds/.
# usage: MakeCorpora.sh DATA_DIR CORPUS_DIR SEEDS_DIR
set -euo pipefail
data="$1" corpus="$2" seeds="$3"
mkdir -p "$corpus"/{PictureLoaderFuzz,PaletteLoaderFuzz,DriverImageFuzz,ModuleLoaderFuzz,RecordOptionsFuzz}
for n in 001 005 006 008 010 011 012 013 014 015 016 018; do
  cp "$data/ZAVRO.$n" "$corpus/PictureLoaderFuzz/ZAVRO.$n"
done
for n in 002 007 009 017; do cp "$data/ZAVRO.$n" "$corpus/PaletteLoaderFuzz/ZAVRO.$n"; done
for offset in 0 12278 23414 34830 45260 55707; do
  dd if="$data/ZAVRO.003" of="$corpus/DriverImageFuzz/image-$offset" bs=1 skip="$offset" count=64 status=none
done
cp "$data/ZAVRO.004" "$corpus/ModuleLoaderFuzz/ZAVRO.004"
# Option lines: one argument a line, turned into the zero-separated words the target reads.
for seed in "$seeds"/*.args; do
  tr '\n' '\0' <"$seed" >"$corpus/RecordOptionsFuzz/$(basename "$seed" .args)"
done

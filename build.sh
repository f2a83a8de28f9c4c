#!/usr/bin/env bash
# Installs what is missing, builds the plug-in (Release), installs Quarn.vst3 into ~/.vst3 and
# renders a generated test signal through the installed bundle with the test host.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/setup/deps.sh
echo "build.sh: configure (the first time JUCE's helper tool is built too, about a minute)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
echo "build.sh: build the plug-in and the test host (the first time about 10 minutes on 8 cores)"
cmake --build build --target Quarn_VST3 quarn-host

bundle=build/Quarn_artefacts/Release/VST3/Quarn.vst3
dest="$HOME/.vst3"
mkdir -p "$dest"
rm -rf "$dest/Quarn.vst3"
cp -R "$bundle" "$dest/"
# The installed copy carries no symbols (a sixth of its size); the build folder's keeps them.
find "$dest/Quarn.vst3/Contents" -name '*.so' -exec strip --strip-unneeded {} +
echo "build.sh: installed $dest/Quarn.vst3"

host=build/tools/testhost/quarn-host
work=build/demo
mkdir -p "$work"
echo "build.sh: render a test signal through the installed plug-in"
"$host" generate "$work/input.wav" --rate 48000 --channels 2 --seconds 2
"$host" info "$dest/Quarn.vst3"
"$host" render "$dest/Quarn.vst3" "$work/input.wav" "$work/output.wav" --block 512 \
    --set inGainDb=6 --set clampCeilDb=-3

#!/usr/bin/env bash
# Builds both plug-ins in Release, installs them into ~/.vst3 and checks that each loads.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_BUILD_DIR:-$top/build-release}"
jobs="$(nproc)"

"$top/tools/install-dependencies.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERVEX_BUILD_TESTS=OFF -DKERVEX_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$jobs" --target KervexInstrument_VST3 KervexControl_VST3 kervex-probe

destination="$HOME/.vst3"
mkdir -p "$destination"
probe="$(find "$build/tools/kervex-probe" -type f -name kervex-probe -perm -u+x | head -n 1)"

for plugin in KervexInstrument KervexControl; do
    bundle="$build/${plugin}_artefacts/Release/VST3/$plugin.vst3"
    rm -rf "${destination:?}/$plugin.vst3"
    cp -R "$bundle" "$destination/"
    echo "Installed $destination/$plugin.vst3"

    report="$("$probe" "$destination/$plugin.vst3")"
    if ! grep -qx "name: $plugin" <<<"$report"; then
        echo "$plugin did not load as expected:" >&2
        echo "$report" >&2
        exit 1
    fi
    grep -E '^(name|category|instrument|version|audio inputs|audio outputs|midi input|midi output):' <<<"$report" | sed "s/^/  /"
done
echo "Both plug-ins built, installed and loaded."

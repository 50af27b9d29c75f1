#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded time, seeded from
# the test fixtures. Fails on any finding.
#   scripts/fuzz.sh              20 s per target, the whole set within HARVEX_FUZZ_BUDGET (300 s)
#   scripts/fuzz.sh 3600 Xml     one hour of the XML reader only
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
targets=("$@")
all=(Xml HostChunk SettingsFile ChordSet StateJson ExpressionArchive ProcessorRestore StateFile Progression
     SyncFrame SyncMessage SyncWhitelist PortFile SampleFile AudioFile PlayHead SetName FileDrop DroppedMidi
     ChordSetImport EditorRestore SettingsProgram)
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${all[@]}")
    # The whole set keeps to one budget: more targets get less time each, never under 5 s.
    budget="${HARVEX_FUZZ_BUDGET:-300}"
    share=$((budget / ${#targets[@]}))
    [ "$share" -ge 5 ] || share=5
    [ "$seconds" -le "$share" ] || seconds="$share"
fi

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build="${HARVEX_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVEX_FUZZ=ON \
    -DHARVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "${HARVEX_JOBS:-$(nproc)}" --target "${targets[@]/#/harvex_fuzz_}" harvex_fuzz_seeds

# The editor's targets open windows' content and the settings program's look: a private headless
# X server when there is no display, as scripts/test.sh does.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    source scripts/xvfb.sh
    start_xvfb 141 189
    export DISPLAY="$xvfb_display"
fi

# Seeds: the XML fixtures for every XML reader, wrapped as host chunks for the chunk reader;
# the shipped JSON documents and the phrase archive for the JSON readers; what the seed writer
# makes (a full state, a progression, a SYNC and its messages, a MIDI file); the port-file and audio
# fixtures and small audio files of every format read; and for every target, the inputs that once
# failed it (tests/fixtures/fuzz/<target>/).
work="$(mktemp -d)"
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/harvex_fuzz_seeds" "$work/made" >"$work/seeds.log" 2>&1 || { tail -20 "$work/seeds.log"; exit 1; }
python3 -W ignore::DeprecationWarning - "$work/audio" <<'PY'
import aifc, math, os, struct, sys, wave
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
frames = b"".join(struct.pack("<h", int(8000 * math.sin(i / 8.0))) for i in range(2048))
for channels in (1, 2):
    with wave.open(os.path.join(out, "tone-%d.wav" % channels), "wb") as w:
        w.setnchannels(channels); w.setsampwidth(2); w.setframerate(44100)
        w.writeframes(b"".join(frames[i:i + 2] * channels for i in range(0, len(frames), 2)))
with aifc.open(os.path.join(out, "tone.aiff"), "wb") as a:
    a.setnchannels(1); a.setsampwidth(2); a.setframerate(48000)
    a.writeframes(b"".join(frames[i + 1:i + 2] + frames[i:i + 1] for i in range(0, len(frames), 2)))
PY
flac -s -f -o "$work/audio/tone.flac" "$work/audio/tone-1.wav"

seed() {
    local target="$1" corpus="$work/corpus-$1"
    mkdir -p "$corpus"
    case "$target" in
        HostChunk)
            for f in tests/fixtures/xml/*/*.xml; do
                python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); sys.stdout.buffer.write(b"VC2!"+struct.pack("<I",len(d))+d+b"\0")' \
                    "$f" >"$corpus/$(basename "$f").chunk"
            done ;;
        StateJson)
            printf '{"midiNotes": [60, 64, 67], "velocities": [100, 90, 80]}' >"$corpus/item.json"
            find data/resources -name '*.json' -size -64k -exec cp {} "$corpus/" \; ;;
        ExpressionArchive)
            cp data/resources/*.zip "$corpus/" 2>/dev/null || true ;;
        ProcessorRestore)
            cp "$work/made/ProcessorRestore/"* "$corpus/"
            seed HostChunk >/dev/null && cp "$work/corpus-HostChunk/"* "$corpus/" ;;
        StateFile | Progression | SyncWhitelist)
            cp "$work/made/$target/"* tests/fixtures/xml/*/*.xml "$corpus/" ;;
        SyncFrame | SyncMessage)
            cp "$work/made/$target/"* "$corpus/" ;;
        PortFile)
            cp tests/fixtures/sync/*.sync "$corpus/"
            printf '50123' >"$corpus/port"; printf -- '-1' >"$corpus/negative" ;;
        SampleFile)
            cp "$work/audio/"* tests/fixtures/audio/hostile-samples/* "$corpus/" ;;
        PlayHead)
            # Blocks of a host playing from beat 3.25 at 120 bpm in 4/4, as the target reads them.
            python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(b"\0"+struct.pack("<Hdiid",1|8|16|32,120.0,4,4,3.25+b*0.0213) for b in range(64)))' \
                >"$corpus/playing" ;;
        SetName)
            for name in "My set" "Songs/My set" "../out" ".hidden" "a/b\\c" "Chanson d'été"; do
                printf '%s' "$name" >"$corpus/$(echo "$name" | md5sum | cut -c1-8)"
            done ;;
        FileDrop)
            printf '/home/user/Chords.mid' >"$corpus/midi"; printf '/x/a.wav\n/x/b.wav' >"$corpus/two"
            printf '/x/state.XML' >"$corpus/state" ;;
        DroppedMidi)
            cp "$work/made/DroppedMidi/"* "$corpus/" ;;
        ChordSetImport)
            for f in tests/fixtures/xml/*/*.xml; do
                { printf '%s\n' "$(basename "$f")"; cat "$f"; } >"$corpus/$(basename "$f")"
            done ;;
        EditorRestore)
            # Each input rebuilds the editor: the made states only, so that the seeds leave it time.
            cp "$work/made/ProcessorRestore/"* "$corpus/" ;;
        AudioFile)
            cp "$work/audio/"* tests/fixtures/audio/hostile/* tests/fixtures/audio/hostile-samples/* "$corpus/" ;;
        *)
            cp tests/fixtures/xml/*/*.xml "$corpus/" ;;
    esac
    cp tests/fixtures/fuzz/"$target"/* "$corpus/" 2>/dev/null || true
    echo "$corpus"
}

failed=0
for target in "${targets[@]}"; do
    corpus="$(seed "$target")"
    echo "== fuzzing $target for ${seconds}s"
    if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/tests/fuzz/harvex_fuzz_$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 \
        -rss_limit_mb=4096 -artifact_prefix="$work/" -print_final_stats=1 "$corpus" 2>"$work/$target.log"; then
        echo "!! $target found a fault:"
        tail -60 "$work/$target.log"
        mkdir -p fuzz-findings && cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* fuzz-findings/ 2>/dev/null || true
        failed=1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$work/$target.log" | tail -2 || true
done

exit "$failed"

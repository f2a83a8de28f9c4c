#!/usr/bin/env python3
"""Compares two builds of Quarn: speed and output.

  compare_builds.py speed OLD_BENCHMARK NEW_BENCHMARK [--rounds 3] [--core 2] [--filter REGEX]
      Runs the same benchmark cases on both builds, old then new, round after round, pinned to
      one core so load drift on a shared machine falls on both alike; prints each round's
      multiples of real time (the best of --repetitions runs) and the new/old ratio.

  compare_builds.py output OLD_BUNDLE NEW_BUNDLE --host QUARN_HOST [--presets DIR]
      Renders the defaults and every factory preset at 44.1, 48 and 96 kHz through both
      bundles and prints the largest sample difference in dBFS (or "identical").
"""

import argparse
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DEFAULT_FILTER = "channels:2/rate:48000/block:512/"


# The best of a few short repetitions: on a loaded machine other work only ever slows a run down.
def run_benchmark(binary, core, pattern, min_time, repetitions):
    command = [binary, "--benchmark_filter=" + pattern, "--benchmark_format=json",
               "--benchmark_min_time=" + min_time, "--benchmark_repetitions=" + str(repetitions)]
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    best = {}
    for b in report["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            name = b["name"].split("/")[0]
            best[name] = max(best.get(name, 0.0), b["xRealTime"])
    return best


def speed(args):
    rounds = []
    for r in range(args.rounds):
        old = run_benchmark(args.old, args.core, args.filter, args.min_time, args.repetitions)
        new = run_benchmark(args.new, args.core, args.filter, args.min_time, args.repetitions)
        rounds.append((old, new))
        print(f"round {r + 1}")
        for name in old:
            print(f"  {name:24s} old {old[name]:9.1f}x  new {new[name]:9.1f}x  ratio {new[name] / old[name]:5.2f}")
        sys.stdout.flush()

    print("median ratio over the rounds")
    for name in rounds[0][0]:
        ratios = sorted(new[name] / old[name] for old, new in rounds)
        print(f"  {name:24s} {ratios[len(ratios) // 2]:5.2f}  (runs: {', '.join(f'{x:.2f}' for x in ratios)})")


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    position, channels, samples = 12, 1, None
    while position + 8 <= len(data):
        tag, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if tag == b"fmt ":
            channels = struct.unpack("<H", body[2:4])[0]
        elif tag == b"data":
            samples = struct.unpack("<%df" % (len(body) // 4), body)
        position += 8 + size + (size & 1)
    return channels, samples


# Preset files hold choice parameters as indices; the host sets parameters from their texts.
CHOICES = {
    "mode": ["Modern", "Vintage"],
    "safeLimiterMode": ["Off", "Safe", "Aggro"],
    "clampLinkMode": ["Stereo", "Dual Mono"],
}


def preset_settings(path):
    settings = []
    for p in ET.parse(path).getroot().iter("PARAM"):
        id_, value = p.get("id"), p.get("value")
        if id_ in CHOICES:
            value = CHOICES[id_][int(round(float(value)))]
        settings.append((id_, value))
    return settings


def output(args):
    presets = [("defaults", [])]
    for name in sorted(os.listdir(args.presets)):
        if name.endswith(".tam"):
            presets.append((name[:-4], preset_settings(os.path.join(args.presets, name))))

    worst = -math.inf
    with tempfile.TemporaryDirectory() as folder:
        for rate in (44100, 48000, 96000):
            source = os.path.join(folder, f"in{rate}.wav")
            subprocess.run([args.host, "generate", source, "--rate", str(rate), "--channels", "2", "--seconds",
                            str(args.seconds)], check=True, capture_output=True)
            for name, settings in presets:
                sets = [x for id_, value in settings for x in ("--set", f"{id_}={value}")]
                outputs = []
                for which, bundle in (("old", args.old), ("new", args.new)):
                    rendered = os.path.join(folder, f"{which}.wav")
                    subprocess.run([args.host, "render", bundle, source, rendered] + sets, check=True,
                                   capture_output=True)
                    outputs.append(read_float_wav(rendered)[1])
                old, new = outputs
                difference = max(abs(a - b) for a, b in zip(old, new)) if len(old) == len(new) else math.inf
                text = "identical" if difference == 0.0 else f"{20 * math.log10(difference):8.1f} dBFS"
                if difference > 0.0:
                    worst = max(worst, 20 * math.log10(difference))
                print(f"{rate:6d} Hz  {name:28s} {text}")
                sys.stdout.flush()

    print("largest difference: " + ("none, every render identical" if worst == -math.inf else f"{worst:.1f} dBFS"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    s = commands.add_parser("speed")
    s.add_argument("old")
    s.add_argument("new")
    s.add_argument("--rounds", type=int, default=3)
    s.add_argument("--core", type=int, default=None)
    s.add_argument("--filter", default=DEFAULT_FILTER)
    s.add_argument("--min-time", default="0.5")
    s.add_argument("--repetitions", type=int, default=5)
    o = commands.add_parser("output")
    o.add_argument("old")
    o.add_argument("new")
    o.add_argument("--host", required=True)
    o.add_argument("--presets", default=os.path.join(os.path.dirname(__file__), "..", "..", "resources", "presets"))
    o.add_argument("--seconds", default="3")
    args = parser.parse_args()
    speed(args) if args.command == "speed" else output(args)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes cmake/client-order.txt: the functions of the client that the road of a new player runs
(start-up included), which the client's link places side by side (CMakeLists.txt, lean_link), so
the pages they share are all the code the road brings into memory.

    python3 scripts/code_order.py [build/dev]

Runs the road benchmark once under callgrind (a few minutes) and keeps the client process's
functions found in the benchmark binary, sorted by name for a stable diff. A list that has gone
stale only places fewer functions well: names it lists that no longer exist are passed over.
"""
import glob
import os
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build/dev"
binary = os.path.abspath(os.path.join(build, "bin", "client_bench"))
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "client-order.txt")

with tempfile.TemporaryDirectory() as tmp:
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                    "--compress-pos=no", "--dump-instr=no",
                    "--callgrind-out-file=" + os.path.join(tmp, "cg.%p"),
                    binary, "--benchmark_filter=Road"], check=True, cwd=build,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    names = None
    for profile in glob.glob(os.path.join(tmp, "cg.*")):
        found, ob = set(), ""
        with open(profile, errors="replace") as f:
            for line in f:
                if line.startswith("ob="):
                    ob = line[3:].strip()
                elif line.startswith("fn=") and ob == binary and not line.startswith("fn=0x"):
                    found.add(line[3:].strip())  # (an address: code without a symbol)
        # The local server runs in a child process of its own: the client is the one that draws.
        if "_ZN6engine6render15renderOffscreenEv" in found:
            names = found
    if not names:
        sys.exit("no profile of the client process")

with open(out, "w") as f:
    f.write("".join(name + "\n" for name in sorted(names)))
print(f"{len(names)} functions -> {os.path.relpath(out)}")

#!/usr/bin/env python3
"""Cuts `o2t convert` off at random moments and counts what the cut leaves.

A user converts skin A to out/Foo.ssf, then skin B to the same place, and the
second save is killed (SIGKILL, as a crash, a logout or a power cut would end
it) at a random moment within the time a whole save takes. Each try then
looks at out/ and counts it as:

  - "A whole": every file is A's, byte for byte;
  - "B whole": every file is B's;
  - "mixed, with its record": neither A nor B (some files A's, some B's, or
    some moved aside), with the record of the cut pass (Foo.o2t-commit)
    beside them, from which the next run finishes or undoes the pass;
  - "mixed without a record": the same without it, which nothing could
    repair;

and counts the tries that left a temporary file behind. Then it saves A once
more over what the cut left, as the next save would, and counts the tries
after which that save did not give A's files exactly or left a temporary or
a record.

A and B are the stress skin of bench/make-stress-skin.py: B has another face
name (its .ssf differs) and is converted without the alpha channel's
priority (its main images and playlist image differ).

    python3 bench/cut-save.py O2T [TRIES]      (default 300 tries)

Prints the counts; exits 1 when a try was mixed without its record or the
next save did not clean up, so that the result can gate a script.
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def tree(folder):
    """Every file below folder, by its path relative to it, with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def is_temporary(name):
    return (".o2t-" in name and name.endswith(".tmp")) or (".tmp" in name and name.rsplit(".tmp", 1)[1].isdigit())


RECORD = "Foo.o2t-commit"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    o2t = os.path.abspath(sys.argv[1])
    tries = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    work = tempfile.mkdtemp(prefix="o2t-cut-save-")
    try:
        skin_a = os.path.join(work, "A")
        subprocess.run([sys.executable, os.path.join(HERE, "make-stress-skin.py"), skin_a], check=True,
                       stdout=subprocess.DEVNULL)
        skin_b = os.path.join(work, "B")
        shutil.copytree(skin_a, skin_b)
        ini_a = next(os.path.join(skin_a, n) for n in os.listdir(skin_a) if n.lower().endswith(".ini"))
        ini_b = os.path.join(skin_b, os.path.basename(ini_a))
        # First, since the element table is full by the end of the file.
        with open(ini_b, "rb") as f:
            text = f.read()
        with open(ini_b, "wb") as f:
            f.write(b"[Preference]\r\nFACENAME=Cut test B\r\n\r\n" + text)
        convert_a = [o2t, "convert", ini_a, "-o"]
        convert_b = [o2t, "convert", ini_b, "--no-alpha-priority", "-o"]

        def save(command, folder):
            subprocess.run(command + [os.path.join(folder, "Foo.ssf")], check=True, stdout=subprocess.DEVNULL)

        ref_a, ref_b = os.path.join(work, "ref-a"), os.path.join(work, "ref-b")
        save(convert_a, ref_a)
        save(convert_b, ref_b)
        files_a, files_b = tree(ref_a), tree(ref_b)
        differing = sorted(n for n in files_a if files_a[n] != files_b.get(n))
        assert set(files_a) == set(files_b) and len(differing) >= 2, "A and B must differ in several files"

        # How long a whole save over A takes, so the cuts fall inside one.
        out = os.path.join(work, "out")
        durations = []
        for _ in range(3):
            shutil.rmtree(out, ignore_errors=True)
            shutil.copytree(ref_a, out)
            start = time.monotonic()
            save(convert_b, out)
            durations.append(time.monotonic() - start)
        span = max(durations) * 1.1

        counts = {"A whole": 0, "B whole": 0, "mixed, with its record": 0, "mixed without a record": 0}
        left_temporaries = 0
        not_cleaned = 0
        rng = random.Random(932)
        for _ in range(tries):
            shutil.rmtree(out, ignore_errors=True)
            shutil.copytree(ref_a, out)
            process = subprocess.Popen(convert_b + [os.path.join(out, "Foo.ssf")], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, span))
            process.send_signal(signal.SIGKILL)
            process.wait()
            now = tree(out)
            if any(is_temporary(os.path.basename(n)) for n in now):
                left_temporaries += 1
            kept = {n: v for n, v in now.items() if not is_temporary(os.path.basename(n)) and n != RECORD}
            if kept == files_a:
                counts["A whole"] += 1
            elif kept == files_b:
                counts["B whole"] += 1
            elif RECORD in now:
                counts["mixed, with its record"] += 1
            else:
                counts["mixed without a record"] += 1
            save(convert_a, out)
            if tree(out) != files_a:
                not_cleaned += 1

        print(f"cut-save: {tries} saves of B over A killed within {span * 1000:.0f} ms "
              f"(a whole save: {min(durations) * 1000:.0f} ms at best)")
        for outcome, count in counts.items():
            print(f"  {outcome}: {count}")
        print(f"  a temporary left by the cut: {left_temporaries}")
        print(f"  the next save not exactly A, or a temporary or a record left after it: {not_cleaned}")
        print(f"  files that tell A from B: {', '.join(differing)}")
        return 1 if counts["mixed without a record"] or not_cleaned else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A compiler launcher that logs what each compilation took.

bench/run.py puts it in front of the compiler (`CXX="python3 bench/cxx_timer.py
clang++"`, a launcher as derive/build.rs allows) and reads the log: one line
per compiled unit, `SOURCE START END CPU`, times in seconds (START and END
since the epoch), appended to the file named by BENCH_UNIT_LOG.
"""

import os
import subprocess
import sys
import time


def main():
    command = sys.argv[1:]
    log = os.environ.get("BENCH_UNIT_LOG")
    start = time.time()
    process = subprocess.Popen(command)
    _, status, usage = os.wait4(process.pid, 0)
    end = time.time()
    code = os.waitstatus_to_exitcode(status)
    sources = [a for a in command if a.endswith(".cc")]
    if log and sources:
        with open(log, "a") as f:
            f.write("%s %.3f %.3f %.3f\n" % (os.path.basename(sources[0]), start, end, usage.ru_utime + usage.ru_stime))
    sys.exit(code)


if __name__ == "__main__":
    main()

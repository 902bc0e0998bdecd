#!/usr/bin/env python3
"""Runs every GoogleTest program of a build whole, its tests in shuffled order, once per seed.

CTest runs each test in a process of its own; this runs all of a program's tests in one process, so
a test that depends on what an earlier one left behind (a singleton, the random sequence, a device's
state) fails here. The programs, their environment and working folders come from CTest itself.

    tests/run_shuffled.py BUILD_DIR [--seeds 1,2,3] [--jobs 4] [--filter REGEX]

Exits 1 when any run failed, after printing the failing tests of each run and the command to repeat it.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys


def test_programs(build_dir):
    """(program, environment, working folder) of every program CTest runs through gtest filters."""
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    programs = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not any(argument.startswith("--gtest_filter=") for argument in command):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = dict(variable.split("=", 1) for variable in properties.get("ENVIRONMENT", []))
        programs.setdefault(command[0], (environment, properties.get("WORKING_DIRECTORY", build_dir)))
    return programs


def run_whole(program, environment, folder, seed):
    command = [program, "--gtest_shuffle", f"--gtest_random_seed={seed}", "--gtest_brief=1"]
    result = subprocess.run(command, cwd=folder, env={**os.environ, **environment},
                            capture_output=True, text=True, errors="replace")
    failed = re.findall(r"^\[  FAILED  \] ([^\s,]+\.[^\s,]+)", result.stdout, re.MULTILINE)
    return command, result.returncode, sorted(set(failed)), result.stdout[-4000:] + result.stderr[-2000:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--filter", default="", help="only programs whose path matches")
    arguments = parser.parse_args()
    seeds = [int(seed) for seed in arguments.seeds.split(",")]
    programs = {path: setting for path, setting in test_programs(arguments.build_dir).items()
                if re.search(arguments.filter, path)}
    runs = [(path, environment, folder, seed)
            for path, (environment, folder) in sorted(programs.items()) for seed in seeds]
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        for (path, _, folder, seed), (command, code, failed, log) in zip(
                runs, pool.map(lambda run: run_whole(*run), runs)):
            name = os.path.relpath(path, arguments.build_dir)
            if code == 0:
                print(f"ok     {name} seed {seed}")
                continue
            failures += 1
            print(f"FAILED {name} seed {seed}: {', '.join(failed) or f'exit code {code}'}")
            print(f"       (cd {folder} && {' '.join(command)})")
            if not failed:
                print("       " + log.replace("\n", "\n       "))
    print(f"{len(runs) - failures} of {len(runs)} whole runs passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Where a provider call's time goes between the application's thread and the store's thread.

    perf record -a -e sched:sched_switch -e sched:sched_waking -o sched.data -- \\
        ./build/bin/ZorimBenchmarks --syncs=free --benchmark_filter='Reorder/Provider/10000/' \\
        --benchmark_repetitions=3
    perf script -i sched.data -F comm,tid,cpu,time,event,trace > sched.txt
    bench/handovers.py sched.txt

Run one provider figure alone: each call is taken from one wake-up of the application's thread
by the store's thread (the answer) to the next. The application's thread is the benchmark's
first; the store's thread is the one that wakes it most. A call is cut into the application's
thread's wake-up (the answer's wake-up to the thread running), its work until it posts the next
call (counted where the store's thread was asleep by then, so that the post shows as its
wake-up), the store's thread's wake-up, and what is left: the store's thread's work up to its
answer. Gaps longer than 3 ms lie between figures and are left out. Where the application's
thread polls through a call without sleeping, the call cannot be cut and is not counted.
"""
import bisect
import re
import statistics
import sys
from collections import Counter

WAKING = re.compile(r"^\s*(.+?)\s+(\d+)\s+\[\d+\]\s+(\d+\.\d+): sched:sched_waking: comm=.*? pid=(\d+)")
SWITCH = re.compile(r"^\s*(.+?)\s+(\d+)\s+\[\d+\]\s+(\d+\.\d+): sched:sched_switch: .*? ==> next_comm=.*? next_pid=(\d+)")
LONGEST_CALL_US = 3000


def spread(values):
    values = sorted(values)
    if not values:
        return "none"
    tenth = values[len(values) // 10]
    ninetieth = values[len(values) * 9 // 10]
    return f"{statistics.median(values):.0f} µs (p10-p90 {tenth:.0f}-{ninetieth:.0f})"


def main(path):
    wakings = []  # (time, waker, woken)
    running = {}  # thread -> times it was switched in
    benchmark_threads = set()
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if match := WAKING.match(line):
                wakings.append((float(match[3]), match[2], match[4]))
                if match[1] == "ZorimBenchmarks":
                    benchmark_threads.add(int(match[2]))
            elif match := SWITCH.match(line):
                running.setdefault(match[4], []).append(float(match[3]))
    if not benchmark_threads:
        sys.exit("no thread of ZorimBenchmarks woke another: record with -a and both events")
    app = str(min(benchmark_threads))
    store = Counter(waker for _, waker, woken in wakings if woken == app and waker not in ("0", app)).most_common(1)[0][0]
    answers = [time for time, waker, woken in wakings if waker == store and woken == app]
    posts = [time for time, waker, woken in wakings if waker == app and woken == store]
    app_in, store_in = running.get(app, []), running.get(store, [])

    def next_after(times, after, before):
        at = bisect.bisect_left(times, after)
        return times[at] if at < len(times) and times[at] < before else None

    calls, app_wakes, app_work, store_wakes, store_work, asleep = [], [], [], [], [], 0
    for answer, next_answer in zip(answers, answers[1:]):
        call = (next_answer - answer) * 1e6
        app_running = next_after(app_in, answer, next_answer)
        if call > LONGEST_CALL_US or app_running is None:
            continue
        calls.append(call)
        app_wake = (app_running - answer) * 1e6
        app_wakes.append(app_wake)
        post = next_after(posts, app_running, next_answer)
        store_running = post and next_after(store_in, post, next_answer)
        if store_running:
            asleep += 1
            app_work.append((post - app_running) * 1e6)
            store_wakes.append((store_running - post) * 1e6)
            store_work.append((next_answer - store_running) * 1e6)
    print(f"threads: application {app}, store {store}; calls: {len(calls)}")
    print(f"a call: {spread(calls)}")
    print(f"the application's thread woken for the answer: {spread(app_wakes)}")
    print(f"the store's thread asleep when the next call came: {100 * asleep / max(len(calls), 1):.0f}% of the calls")
    print(f"  the application's thread's work until it posted the call: {spread(app_work)}")
    print(f"  the store's thread woken for it: {spread(store_wakes)}")
    print(f"  the store's thread's work until its answer: {spread(store_work)}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorlin developers
#
# The front door: everything else is CMake. Each target installs what it needs first.

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

CMAKE_GEN = -G Ninja

.PHONY: all deps build run test package test-sanitize test-tsan monkey bench fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/quorlin $(RUN_ARGS) examples/*

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, built from the release tree: $(BUILD)/quorlin_<version>_<arch>.deb.
package: build
	@scripts/install-deps package
	cd $(BUILD) && cpack -G DEB

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUORLIN_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

# The tests of the threads' code (the tables and the window) under ThreadSanitizer. Qt is not built
# for it: scripts/tsan.supp silences what happens inside Qt, and nothing of ours.
TSAN_TESTS = tst_tablebuild tst_parallelparts tst_stringtable_multi tst_stringtablehelpers tst_releasenotelist_rs \
	tst_releasenotelist_fogbugz tst_backgroundjob tst_folderfiles tst_mainwindow tst_mainwindow_rebuild
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_TSAN=ON
	# The icon renderer runs during the build; Qt's own thread pool inside it is not ours to check.
	TSAN_OPTIONS=report_bugs=0 cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	    TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
	    ctest --output-on-failure -j $(JOBS) -R '^($(shell echo $(TSAN_TESTS) | tr ' ' '|'))$$'

# The monkey, long, under AddressSanitizer and UndefinedBehaviorSanitizer: a new random seed each
# run unless SEED is given; the seed is printed first, and SEED=... ACTIONS=<the failing action's
# number> replays a failure. Its tree of its own is optimised, with the sanitizers' checks whole:
# a long run takes a fraction of the time it takes unoptimised.
ACTIONS ?= 100000
MONKEY_BUILD ?= build-monkey
monkey: deps
	cmake -S . -B $(MONKEY_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_SANITIZE=ON
	cmake --build $(MONKEY_BUILD) -j $(JOBS) --target tst_monkey
	@seed="$(SEED)"; [ -n "$$seed" ] || seed=$$(od -An -N4 -tu4 /dev/urandom | tr -d ' '); \
	echo "monkey: seed $$seed, $(ACTIONS) actions"; \
	cd $(MONKEY_BUILD) && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    QTEST_FUNCTION_TIMEOUT=604800000 MONKEY_SEED=$$seed MONKEY_ACTIONS=$(ACTIONS) tests/tst_monkey run

bench:
	@scripts/install-deps bench
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUORLIN_TESTS=OFF -DQUORLIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run $(BENCH_BUILD)

fuzz:
	@scripts/install-deps fuzz
	CXX=clang++ CC=clang cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUORLIN_TESTS=OFF -DQUORLIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

# The two commands of the README do everything on a fresh machine: make run, make test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps build run test test-sanitize fuzz bench package clean

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tarvik

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

# Every test again (the core, tarvik-cli and the window's, offscreen) under AddressSanitizer (with
# LeakSanitizer) and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_GUI=ON -DTARVIK_BENCHMARKS=OFF
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) --timeout 900

# The Debian package: build/tarvik_<version>_amd64.deb (CPack).
package: build
	cmake --build $(BUILD) --target package

bench: build
	./$(BUILD)/benchmarks/tarvik_benchmarks
	[ ! -x ./$(BUILD)/benchmarks/tarvik_gui_benchmarks ] || ./$(BUILD)/benchmarks/tarvik_gui_benchmarks

FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_FUZZ=ON -DTARVIK_GUI=OFF -DTARVIK_TESTS=OFF -DTARVIK_BENCHMARKS=OFF
	cmake --build build-fuzz -j $(JOBS)
	bash scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz

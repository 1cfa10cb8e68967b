# The project's commands. `make play` and `make test` work on a fresh Debian machine.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

DEB_PACKAGES := build-essential cmake pkg-config \
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core \
  libfluidsynth-dev timgm6mb-soundfont \
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev \
  libpng-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool x11-xkb-utils openbox clang libclang-rt-14-dev desktop-file-utils appstream lintian
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build play test install package asan tsan bench fuzz screens clean

# Installs only what is missing, so it is a no-op on a machine that has everything.
deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD) && ./tarvel3

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the game, its tools (stripped; the build folder keeps the debug symbols), data,
# desktop entry, icons, metadata, manual page and licence under PREFIX (DESTDIR=DIR puts the
# tree under DIR for packagers).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package of what `make install PREFIX=/usr` installs: $(BUILD)/tarvel3_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVEL3_SANITIZE=ON -DTARVEL3_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTARVEL3_TSAN=ON -DTARVEL3_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target test_platform_core test_platform_system test_music test_video
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R '(Thread|Music|Video)'

# The tabular counters are asked for through Google Benchmark's environment, not a flag, because
# bench_startup is a program of its own that refuses options it does not know.
bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; BENCHMARK_COUNTERS_TABULAR=true $$b || exit 1; done

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS on its corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVEL3_FUZZ=ON -DTARVEL3_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p fuzz/corpus/$$name build-fuzz/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 -artifact_prefix=build-fuzz/$$name- \
	    build-fuzz/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz

# Renders every window of the built layout on both screens the game offers, for people to
# look at: docs/screens/800x600x32/ and docs/screens/1024x768x16/; then screenshots of every
# screen of the real game: docs/screens/game-800x600x32/, game-1024x768x32/ and game-1024x768x16/.
screens: build
	@for size in 800x600x32 1024x768x16; do \
	  rm -rf docs/screens/$$size && mkdir -p docs/screens/$$size && \
	  $(BUILD)/tarvel3-data render $(BUILD)/DATA/TARVEL3.VWP --all -o docs/screens/$$size --size $$size || exit 1; \
	  echo "docs/screens/$$size: $$(ls docs/screens/$$size | wc -l) windows"; \
	done
	tools/screens/game_screens.sh $(BUILD) docs/screens

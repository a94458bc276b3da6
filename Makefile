# Kestrovan HD. `make run` builds the game and the data builder and starts the demo; `make test`
# builds everything and runs every test.
BUILD      ?= build
DEMO       ?= $(BUILD)/demo
JOBS       ?= $(shell nproc)
FUZZ_TIME  ?= 60
CMAKE_ARGS ?=
# Switches for the game, e.g. RUN_ARGS=-PruebasTef for the developer test screen.
RUN_ARGS   ?=

# Debian packages the build needs (checked by dpkg, installed only when missing).
PAQUETES = cmake ninja-build g++ clang clang-format pkg-config libsdl2-dev libgtest-dev libgmock-dev \
           libbenchmark-dev libjpeg62-turbo-dev zlib1g-dev libenet-dev libimgui-dev libstb-dev \
           libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ccache xvfb xauth console-data xdotool python3

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build juego run test asan tsan bench fuzz demo clean format

deps:
	@faltan=""; for p in $(PAQUETES); do dpkg -s $$p >/dev/null 2>&1 || faltan="$$faltan $$p"; done; \
	if [ -n "$$faltan" ]; then echo "Installing:$$faltan"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$faltan; fi

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs: the game and the data builder.
juego: configure
	@cmake --build $(BUILD) -j $(JOBS) --target kstv2 kstv2datos

demo: juego
	@$(BUILD)/kstv2datos demo $(DEMO)

run: demo
	@cd $(DEMO) && KSTV2_DIRINS=$$(pwd) ../kstv2 $(RUN_ARGS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_ARGS="-DKSTV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The tile loader's tests (its worker thread) under ThreadSanitizer.
tsan:
	@$(MAKE) --no-print-directory build BUILD=build-tsan CMAKE_ARGS="-DKSTV_TSAN=ON -DCMAKE_BUILD_TYPE=Debug"
	@cd build-tsan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
	  ./test_EngineGrafico --gtest_filter='GECargadorDinamico*:CargadorHilo*:GECacheTiles*:Cache.*'

bench:
	@$(MAKE) --no-print-directory build BUILD=build-bench CMAKE_ARGS="-DKSTV_BENCH=ON -DKSTV_TESTS=OFF"
	@for b in build-bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	  -DKSTV_FUZZ=ON -DKSTV_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/logs
	@for f in build-fuzz/fuzz_*; do [ -f "$$f" ] && [ -x "$$f" ] || continue; n=$$(basename $$f); \
	  semillas=tests/fuzz/semillas/$${n#fuzz_}; [ -d $$semillas ] || semillas=; \
	  echo "== $$f ($(FUZZ_TIME) s)"; mkdir -p build-fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_TIME) -print_final_stats=0 build-fuzz/corpus/$$n $$semillas \
	      >build-fuzz/logs/$$n.log 2>&1; r=$$?; tail -n 3 build-fuzz/logs/$$n.log; \
	  [ $$r -eq 0 ] || { echo "$$n failed (build-fuzz/logs/$$n.log)"; exit 1; }; done

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf build build-asan build-tsan build-bench build-fuzz

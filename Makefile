# The commands of the README: make run, test, web and serve, and the rest
# (soak, fuzz, bench, install, deb) that it describes further down.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More CMake settings for the test build, e.g. CMAKE_FLAGS=-DZQ_WERROR=ON (CI).
CMAKE_FLAGS ?=

.PHONY: run test soak fuzz deps build clean

deps:
	@scripts/install-deps

# zqtool too: the lessons use it from the checkout (build/zqtool).
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS) --target zqgraph zqtool program_data

# The working folder keeps the user's files; shipped ones are copied only when missing.
run: build
	@mkdir -p run
	@for f in ZQCAL.DAT ZQ_INTRO.TXT ZQ_INSTR.TXT; do \
	  [ -e run/$$f ] || cp build/data/$$f run/$$f; \
	done
	cd run && ../build/zqgraph

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

# A million random keys through every screen, under the sanitizers.
soak: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON
	cmake --build build-test -j $(JOBS) --target zqtests_screens
	ZQ_SOAK_KEYS=1000000 build-test/zqtests_screens --gtest_filter='KeyFuzz.*'

# Coverage-guided fuzzing, where clang and libFuzzer are installed, each
# fuzzer starting from the small seed corpus kept in fuzz/corpus/ (copied, so
# what the fuzzers add stays in the build folder). The fuzzers run side by
# side, JOBS at a time, each on a core of its own for FUZZ_SECONDS, and each
# one's output comes whole when it ends.
FUZZ_SECONDS ?= 60
FUZZERS = function_set key_script document
fuzz:
	@command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (apt-get install clang libclang-rt-dev)"; exit 1; }
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_SANITIZE=ON -DZQ_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZERS:%=%_fuzzer)
	@$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target $(FUZZERS:%=fuzz-%)

.PHONY: $(FUZZERS:%=fuzz-%)
$(FUZZERS:%=fuzz-%): fuzz-%:
	@mkdir -p build-fuzz/corpus-$*
	@cp -n fuzz/corpus/$*/* build-fuzz/corpus-$*/ 2>/dev/null || true
	build-fuzz/$*_fuzzer -max_len=8192 -max_total_time=$(FUZZ_SECONDS) $(CURDIR)/build-fuzz/corpus-$*

# Every build folder, whatever built it.
clean:
	rm -rf build build-*

# Benchmarks of the hot paths (Google Benchmark) in a release build of their
# own, then whole runs against gnuplot; they time, they assert nothing.
# BENCH_ARGS, e.g. BENCH_ARGS=--benchmark_filter=Trace, is passed to the
# benchmark program; COMPARE_RUNS (default 20, 0 for none) to
# bench/compare-gnuplot.
COMPARE_RUNS ?= 20
# Then the page's plot against the native plot screen at 25 and 1001 points
# (bench/web-plot, WEB_PLOT_RUNS runs each, 0 for none), in a release build
# of the site of its own, with the page tests' node modules.
WEB_PLOT_RUNS ?= 21
.PHONY: bench
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target zqbench zqgraph zqtool program_data
	build-bench/zqbench $(BENCH_ARGS)
	@if [ "$(COMPARE_RUNS)" != 0 ]; then bench/compare-gnuplot $(COMPARE_RUNS) build-bench; fi
	@if [ "$(WEB_PLOT_RUNS)" = 0 ]; then exit 0; fi; \
	if ! command -v node >/dev/null || ! command -v npm >/dev/null || ! command -v chromium >/dev/null || \
	   [ ! -e $(EMSCRIPTEN_TOOLCHAIN) ]; then \
	  echo "bench/web-plot skipped: it needs node, npm, chromium and emscripten (scripts/install-deps)"; exit 0; \
	fi; \
	cmake -S . -B build-bench-web -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DZQ_SHIPPED_DATA_DIR=$(CURDIR)/build-bench/data -DZQ_WEB_SITE_DIR=$(CURDIR)/build-bench/web && \
	cmake --build build-bench-web -j $(JOBS) && \
	mkdir -p build-bench/web-tests && \
	if [ ! build-bench/web-tests/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then \
	  cp tests/web/package.json tests/web/package-lock.json build-bench/web-tests/ && \
	  (cd build-bench/web-tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error); \
	fi && \
	NODE_PATH=$(CURDIR)/build-bench/web-tests/node_modules bench/web-plot build-bench/web build-bench $(WEB_PLOT_RUNS)

# Installing: the program, zqtool, the shipped files, a desktop entry, an icon
# and the manual pages. PREFIX (default /usr/local) and DESTDIR are honoured.
PREFIX ?= /usr/local
.PHONY: install deb

install: build
	cmake --build build -j $(JOBS) --target zqgraph zqgraph_launcher zqtool program_data man_pages package_documents
	DESTDIR='$(DESTDIR)' cmake --install build --prefix '$(PREFIX)'

# A Debian package, zqgraph_VERSION_ARCH.deb, in this folder:
# apt-get install ./zqgraph_*.deb
deb: deps
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release
	cmake --build build-deb -j $(JOBS) --target zqgraph zqgraph_launcher zqtool program_data man_pages package_documents
	rm -f build-deb/zqgraph_*.deb
	cd build-deb && cpack -G DEB
	cp build-deb/zqgraph_*.deb .

# The web page: make web builds the site (index.html and its files) into
# build/web/ with emscripten, the shipped files coming from the native build;
# make serve serves it on http://127.0.0.1:8080/, or the next free port (PORT=
# chooses another).
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
.PHONY: web serve

web: build
	cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DZQ_SHIPPED_DATA_DIR=$(CURDIR)/build/data -DZQ_WEB_SITE_DIR=$(CURDIR)/build/web
	cmake --build build-web -j $(JOBS)

serve: web
	@scripts/serve build/web

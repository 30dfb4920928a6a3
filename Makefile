# The two commands of the README: make run, make test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS) --target zqgraph program_data

# The working folder keeps the user's files; shipped ones are copied only when missing.
run: build
	@mkdir -p run
	@for f in ZQCAL.DAT ZQ_INTRO.TXT ZQ_INSTR.TXT; do \
	  [ -e run/$$f ] || cp build/data/$$f run/$$f; \
	done
	cd run && ../build/zqgraph

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test

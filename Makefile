# Developer commands over CMake. `make test` is what CI runs.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
WERROR     ?= OFF
PORT       ?= 8080

.PHONY: all help deps test-deps build run test bench format format-tool format-check sanitize fuzz clean

all: build

help:
	@echo "make run       build and start the web page on http://127.0.0.1:$(PORT)/"
	@echo "make test      install what is missing, build, run every test"
	@echo "make bench     build and run the benchmarks"
	@echo "make sanitize  ASan + UBSan build running the unit tests and the form fuzzer"
	@echo "make format    clang-format every source (format-check: only check)"

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh test
	@if [ -f tests/e2e/package.json ]; then \
	  cd tests/e2e && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent; }; fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DODDSMILL_WERROR=$(WERROR) >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/oddsmill serve --port $(PORT) --open

test: test-deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j 4

bench: build
	./$(BUILD)/oddsmill_bench
	./$(BUILD)/oddsmill bench

# One clang-format version formats the tree: others break lines differently, so the check
# in CI would fail for a tree formatted by another.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || echo clang-format)
CLANG_FORMAT_VERSION := 14

format-tool:
	@scripts/install-deps.sh format
	@$(CLANG_FORMAT) --version | grep -q 'version $(CLANG_FORMAT_VERSION)\.' || { \
	  echo "make format needs clang-format $(CLANG_FORMAT_VERSION) (Debian 12's clang-format package)" >&2; exit 1; }

format: format-tool
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

format-check: format-tool
	$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

sanitize: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DODDSMILL_SANITIZE=ON \
	  -DODDSMILL_FUZZ=ON -DODDSMILL_WEB_TESTS=OFF -DODDSMILL_WERROR=$(WERROR) >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j 4 -E 'Exhaustive|e2e'
	@if [ -x $(SAN_BUILD)/form_fuzz ]; then \
	  mkdir -p $(SAN_BUILD)/fuzz-corpus && \
	  ./$(SAN_BUILD)/form_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -max_len=4096 -len_control=0 \
	    -print_final_stats=1 $(SAN_BUILD)/fuzz-corpus; fi

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

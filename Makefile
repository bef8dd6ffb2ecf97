# The two everyday commands: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs for `make fuzz`.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all setup build run test asan bench fuzz clean

all: build

setup:
	@./scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/canvasdemo demo.png
	@for f in examples/*.html; do ./$(BUILD)/bin/htmlsnap --width 400 "$$f" -o "$${f%.html}.png"; done

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHTML_SANITIZE=ON

asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHTML_BENCH=ON -DHTML_TESTS=OFF

bench: setup $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/*_bench; do echo "== $$b"; $$b; done

# Fuzz targets (clang and libFuzzer): each runs for FUZZ_SECONDS over its
# seed corpus in fuzz/corpus/<target> with its dictionary (fuzz/block.dict
# for block_fuzz; the markup dictionary fuzz/html.dict when a target has
# none of its own); what it finds new is kept in $(FUZZ_BUILD)/corpus/<target>.
fuzz:
	@./scripts/setup --fuzz
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHTML_FUZZ=ON -DHTML_TESTS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_all -j $(JOBS)
	@for src in fuzz/*_fuzz.cpp; do \
	  name=$$(basename $$src .cpp); \
	  dict=fuzz/$${name%_fuzz}.dict; [ -f $$dict ] || dict=fuzz/html.dict; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  ./$(FUZZ_BUILD)/bin/$$name -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -dict=$$dict \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

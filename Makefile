# Front door of the build. `make play` and `make test` do all the set-up on a fresh machine.
PRESET ?= release
BIN := build/$(PRESET)/bin
JOBS ?= $(shell nproc)

.PHONY: deps configure build test play bench seedpass format clean

# Installs every package of deps/debian.txt that is missing (apt-get as root; otherwise
# prints the command to run and stops).
deps:
	@missing=$$(grep -vE '^\s*(#|$$)' deps/debian.txt | while read -r p; do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; \
	done | tr '\n' ' '); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "deps: installing $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "deps: missing packages; run: sudo apt-get update && sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Opens the game at its home screen; without a display it says how to run headless.
play: build
	$(BIN)/moodgrid

# Every benchmark, then the largest crowd level alone, for its own peak memory.
bench: build
	$(BIN)/moodgrid_bench
	$(BIN)/moodgrid_bench --benchmark_filter='BM_CrowdFrame/characters:1000/'

# The content check with the random level set up under 10,000 seeds, over JOBS processes.
seedpass: build
	$(BIN)/moodgrid_contentcheck --seeds 10000 --jobs $(JOBS)

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build

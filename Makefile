# Front door of the build. `make play` and `make test` do all the set-up on a fresh machine.
PRESET ?= release
BIN := build/$(PRESET)/bin
JOBS ?= $(shell nproc)

.PHONY: deps configure build test play bench seedpass profile format clean fuzz crash-safety \
  deps-web web serve test-web web-shot

# Installs every package of deps/debian.txt that is missing (apt-get as root; otherwise
# prints the command to run and stops).
deps:
	@$(call install_missing,deps/debian.txt)

# $(call install_missing,LIST): installs the packages of LIST that are not installed yet.
define install_missing
missing=$$(grep -vE '^\s*(#|$$)' $(1) | while read -r p; do \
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
endef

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

# The drawing budget: the window, under a virtual display at 540x960, plays the tenth level
# (from the home screen to its win screen) and prints its summary with the frame times.
profile: build
	@store=$$(mktemp -d); echo '{"CurrentLevel": 9}' > $$store/prefs.json; \
	xvfb-run -a -s "-screen 0 1080x1920x24" $(BIN)/moodgrid --scene Boot --autoplay --levels 1 \
	  --seed 7 --profile --prefs $$store/prefs.json 2>/dev/null | tail -1; rm -rf $$store

# The libFuzzer targets (fuzz/), built with clang and the address and undefined-behaviour
# sanitizers, each run FUZZ_SECONDS over its seed corpus and past crash inputs. New inputs
# go to build/fuzz/corpus/NAME, crash inputs to build/fuzz/artifacts/NAME/ (keep one in
# fuzz/crashes/NAME/ once it is fixed: the tests replay that folder).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= Scene Template Asset BuildList Store Recording DeepLink
fuzz: deps
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  lower=$$(echo $$t | tr A-Z a-z); \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  build/fuzz/bin/fuzz_$$lower -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/$$t/ \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t $$(test -d fuzz/crashes/$$t && echo fuzz/crashes/$$t) \
	    || exit 1; \
	done

# Kills the game at random moments around level ends, hundreds of times on one store, and
# checks after every kill that nothing earned was lost (make test runs a few trials).
CRASH_TRIALS ?= 600
crash-safety: build
	MOODGRID_CRASH_TRIALS=$(CRASH_TRIALS) $(BIN)/app_tests --gtest_filter='CrashSafety.*'

# The browser build (build/web/bin: index.html and what it loads). The first run installs
# deps/web.txt and builds the third-party libraries from Debian's sources (cached under
# build/web-thirdparty).
WEB_BIN := build/web/bin
ADDRESS ?= 127.0.0.1
PORT ?= 8080

deps-web: deps
	@$(call install_missing,deps/web.txt)
	@command -v npm >/dev/null || { $(call install_missing,deps/web-npm.txt); }

web: deps-web
	JOBS=$(JOBS) tools/web/build-thirdparty.sh
	@mkdir -p build/web-node && cp tests/web/package.json tests/web/package-lock.json build/web-node/ && \
	  cd build/web-node && [ -d node_modules/puppeteer-core ] || \
	  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	@cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves the browser build on ADDRESS:PORT (127.0.0.1:8080; ADDRESS=0.0.0.0 for a phone on
# the same network).
serve: web
	@echo "serve: http://$(ADDRESS):$(PORT)/"
	python3 -m http.server --bind $(ADDRESS) --directory $(WEB_BIN) $(PORT)

# The engine's and game's tests under node, then the game played in headless Chromium.
test-web: web
	ctest --preset web -j $(JOBS)

# Re-takes the README's picture of the browser build: the first level won at 390x844, ratio 3.
web-shot: web
	NODE_PATH=build/web-node/node_modules node tests/web/play.mjs $(WEB_BIN) --screenshot docs/web.png

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build

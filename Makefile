# Pixwright: build, test and run. Each target installs what it needs from
# Debian's packages when it is missing (a fresh machine starts bare).
BUILD ?= build
JOBS ?= $(shell nproc)
# Two lists: APT_PACKAGES is everything the tests, benchmarks and hardening
# tools need (make test, check, bench, fuzz, soak); RUN_PACKAGES is the part
# that building, running and installing need (make all, run, install), so
# that a first `make run` installs no test tools.
APT_PACKAGES = cmake g++ make libpng-dev libgtest-dev libgmock-dev libbenchmark-dev \
               libsdl2-dev console-cyrillic xvfb xdotool x11-apps x11-xserver-utils imagemagick \
               clang-14 libclang-rt-14-dev python3 strace
# The installation's tests: the desktop entry's check, manual pages read back.
APT_PACKAGES += desktop-file-utils man-db
RUN_PACKAGES = cmake g++ make libpng-dev libsdl2-dev console-cyrillic
# make install: where to (PREFIX), and a staging root (DESTDIR) in front of it.
PREFIX ?= /usr/local
DESTDIR ?=
# What the program is built from: `make run` builds again only when one of
# these is newer than its last build (a deleted file changes its folder).
PROGRAM_SOURCES = CMakeLists.txt cmake app controls core files gfx host input machine resources tools
RUN_STAMP = $(BUILD)/.run-built
BUILD_LOG = $(BUILD)/build.log
# The checked build (make check, make soak): AddressSanitizer and
# UndefinedBehaviorSanitizer, ending at the first report with an exit code of
# their own (86) so that no report passes for one of the program's codes.
CHECK_BUILD ?= build-check
# The fuzz build (make fuzz: each target FUZZ_RUNS times; make fuzz-ci: the
# corpora replayed, then each target FUZZ_CI_SECONDS) and the soak (make soak:
# SOAK_EVENTS random events on the checked build's guarded program, SOAK_JOBS
# scripts at once; make soak-ci: a slice of SOAK_CI_SECONDS).
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 1000000
FUZZ_CI_SECONDS ?= 5
FUZZ_MAX_SECONDS ?=
SOAK_EVENTS ?= 10000000
SOAK_JOBS ?= 2
SOAK_CI_SECONDS ?= 60
SOAK_SEED ?= 1
SAN_ENV = ASAN_OPTIONS=exitcode=86:detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
          UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

.PHONY: all deps deps-run configure configure-run test run install uninstall bench clean check check-build \
        fuzz fuzz-build fuzz-ci soak soak-ci

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# install_missing LIST: installs the packages of LIST that are not installed.
define install_missing
	@missing=""; installed=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(1) 2>/dev/null); \
	for p in $(1); do \
	  printf '%s\n' "$$installed" | grep -q "^$$p install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(APT_PACKAGES))

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

# configure_build: the build folder's first configuration, quiet unless it
# fails. A build configured before GoogleTest was there (by `make run`) is
# configured again once it is, so that the tests are built.
define configure_build
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || \
	    { [ "$(1)" = tests ] && grep -q '^PW_TESTS:INTERNAL=OFF' $(BUILD)/CMakeCache.txt; }; then \
	  mkdir -p $(BUILD) && echo "Configuring the build in $(BUILD)/ ..." && \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD)/configure.log 2>&1 || \
	  { cat $(BUILD)/configure.log; exit 1; }; \
	fi
endef

configure: deps
	$(call configure_build,tests)

configure-run: deps-run
	$(call configure_build,run)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Both programs, their data, the desktop entry, icons and manual pages under
# $(DESTDIR)$(PREFIX); the list of what was written stays in
# $(BUILD)/install_manifest.txt for `make uninstall`.
install: configure-run
	cmake --build $(BUILD) -j $(JOBS) --target pixwright pixwright-convert pw_data pw_icons
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(CURDIR)/$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# Quiet and quick: nothing is built when nothing changed; a build shows its
# progress on one updating line (the build's percentage) and its time at the
# end, and its log only when it fails. The program's exit code is make's (the
# program says itself why it ended); the window says how soon its first
# picture came.
run: configure-run
	@if [ ! -x $(BUILD)/pixwright ] || [ ! -f $(RUN_STAMP) ] || \
	    [ -n "$$(find $(PROGRAM_SOURCES) -newer $(RUN_STAMP) -print -quit)" ]; then \
	  start=$$(date +%s); : > $(BUILD_LOG); \
	  if [ -t 1 ]; then cr=$$(printf '\r'); else cr=""; fi; \
	  [ -n "$$cr" ] && printf 'Building pixwright ...'; \
	  { cmake --build $(BUILD) -j $(JOBS) --target pixwright 2>&1; echo "exit $$?"; } | { \
	    rc=1; \
	    while IFS= read -r line; do \
	      case $$line in \
	        "exit "*) rc=$${line#exit } ;; \
	        "["*"%]"*) printf '%s\n' "$$line" >> $(BUILD_LOG); pct=$${line#[}; pct=$${pct%%\%]*}; \
	                   [ -n "$$cr" ] && printf '%sBuilding pixwright ... %3d%%' "$$cr" "$$pct" ;; \
	        *) printf '%s\n' "$$line" >> $(BUILD_LOG) ;; \
	      esac; \
	    done; exit $$rc; }; \
	  rc=$$?; took=$$(( $$(date +%s) - start )); \
	  if [ $$rc = 0 ]; then touch $(RUN_STAMP); printf '%sBuilding pixwright ... done in %d s\n' "$$cr" "$$took"; \
	  else echo; tail -n 40 $(BUILD_LOG); echo "The build failed; the whole log is in $(BUILD_LOG)."; exit 1; fi; \
	fi
	@cd samples && PIXWRIGHT_TIMING=1 exec ../$(BUILD)/pixwright

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target pw_bench
	$(BUILD)/pw_bench

check-build: deps
	@[ -f $(CHECK_BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_SANITIZE=ON
	cmake --build $(CHECK_BUILD) -j $(JOBS)

check: check-build
	cd $(CHECK_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

fuzz-build: deps
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || \
	  CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pw_fuzz

fuzz: fuzz-build
	FUZZ_MAX_SECONDS=$(FUZZ_MAX_SECONDS) tools/fuzz.sh run $(FUZZ_BUILD) $(FUZZ_RUNS)

fuzz-ci: fuzz-build
	tools/fuzz.sh ci $(FUZZ_BUILD) $(FUZZ_CI_SECONDS)

soak: check-build
	python3 tools/soak run --program $(CHECK_BUILD)/pixwright_guarded --events $(SOAK_EVENTS) \
	  --seed $(SOAK_SEED) --jobs $(SOAK_JOBS)

soak-ci: check-build
	python3 tools/soak replay --program $(CHECK_BUILD)/pixwright_guarded tests/soak/cases/*.txt
	python3 tools/soak run --program $(CHECK_BUILD)/pixwright_guarded --seconds $(SOAK_CI_SECONDS) \
	  --seed $(SOAK_SEED) --jobs $(SOAK_JOBS) --no-reduce

clean:
	rm -rf $(BUILD) $(CHECK_BUILD) $(FUZZ_BUILD)

# Pixwright: build, test and run. Each target installs what it needs from
# Debian's packages when it is missing (a fresh machine starts bare).
BUILD ?= build
JOBS ?= $(shell nproc)
APT_PACKAGES = cmake g++ make libpng-dev libgtest-dev libgmock-dev libbenchmark-dev \
               libsdl2-dev console-cyrillic xvfb xdotool x11-apps imagemagick
# What the program is built from: `make run` builds again only when one of
# these is newer than its last build (a deleted file changes its folder).
PROGRAM_SOURCES = CMakeLists.txt cmake app controls core files gfx host input machine resources tools
RUN_STAMP = $(BUILD)/.run-built
BUILD_LOG = $(BUILD)/build.log

.PHONY: all deps configure test run bench clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@missing=""; installed=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(APT_PACKAGES) 2>/dev/null); \
	for p in $(APT_PACKAGES); do \
	  printf '%s\n' "$$installed" | grep -q "^$$p install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || { mkdir -p $(BUILD) && echo "Configuring the build in $(BUILD)/ ..." && \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD)/configure.log 2>&1 || \
	  { cat $(BUILD)/configure.log; exit 1; }; }

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Quiet and quick: nothing is built when nothing changed; a build shows one
# line, and its log only when it fails.
run: configure
	@if [ ! -x $(BUILD)/pixwright ] || [ ! -f $(RUN_STAMP) ] || \
	    [ -n "$$(find $(PROGRAM_SOURCES) -newer $(RUN_STAMP) -print -quit)" ]; then \
	  echo "Building pixwright (log: $(BUILD_LOG)) ..."; \
	  if cmake --build $(BUILD) -j $(JOBS) --target pixwright > $(BUILD_LOG) 2>&1; then touch $(RUN_STAMP); \
	  else tail -n 40 $(BUILD_LOG); echo "The build failed; the whole log is in $(BUILD_LOG)."; exit 1; fi; \
	fi
	@cd samples && ../$(BUILD)/pixwright || true  # the program says itself why it ended

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target pw_bench
	$(BUILD)/pw_bench

clean:
	rm -rf $(BUILD)

# Pixwright: build, test and run. Each target installs what it needs from
# Debian's packages when it is missing (a fresh machine starts bare).
BUILD ?= build
JOBS ?= $(shell nproc)
APT_PACKAGES = cmake g++ make libpng-dev libgtest-dev libgmock-dev libbenchmark-dev \
               libsdl2-dev console-cyrillic xvfb xdotool x11-apps imagemagick

.PHONY: all deps configure test run bench clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@missing=""; for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: all
	cd samples && ../$(BUILD)/pixwright

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target pw_bench
	$(BUILD)/pw_bench

clean:
	rm -rf $(BUILD)

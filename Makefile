# Thin wrapper around CMake: `make run` and `make test` do the whole set-up.
BUILD_DIR  ?= build
WINDOWS_BUILD_DIR ?= build-windows
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

APT_PACKAGES := build-essential cmake pkg-config libwebkit2gtk-4.1-dev libbrotli-dev \
	libgtest-dev nodejs chromium xvfb xauth xdotool imagemagick x11-utils webkit2gtk-driver \
	poppler-utils librsvg2-bin desktop-file-utils appstream dpkg-dev file \
	binutils-mingw-w64-x86-64 dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi \
	g++-mingw-w64-x86-64-posix googletest wine wine64 nsis

.PHONY: all deps build windows run test bench clean

all: build

deps:
	@missing=""; \
	for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	command -v npm >/dev/null 2>&1 || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
	@if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then \
	  npm ci --no-audit --no-fund --loglevel=error && touch node_modules; \
	fi

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DTAVORIN_WINDOWS_BUILD_DIR=$(abspath $(WINDOWS_BUILD_DIR))

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The Windows build (build-windows/tavorin.exe, its tests, the installer), cross-built with MinGW-w64;
# it takes the page and the asset generator from the Linux build.
$(WINDOWS_BUILD_DIR)/CMakeCache.txt: | build
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTAVORIN_HOST_BUILD=$(abspath $(BUILD_DIR))

windows: build $(WINDOWS_BUILD_DIR)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/tavorin

test: build windows
	ctest --test-dir $(BUILD_DIR) --output-on-failure

bench: build
	TAVORIN_BUILD_DIR=$(BUILD_DIR) node bench/results.mjs

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

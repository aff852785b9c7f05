# Set-up on a fresh Debian 12 machine: `make run` or `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PROGRAM := $(BUILD_DIR)/dazuzeru-vovuva

.PHONY: all deps build run test e2e bench package skin translations screenshots clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Without a video device the simulated camera stands in, so there is always a picture.
run: build
	@if ls /dev/video* >/dev/null 2>&1; then \
		exec $(PROGRAM); \
	else \
		echo "No video device found: starting with the simulated camera."; \
		DAZUZERU_SIMULATED_CAMERA=1 exec $(PROGRAM); \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The built program driven as a user drives it, under Xvfb, through the
# accessibility bus; screenshots and logs land in $(BUILD_DIR)/e2e.
e2e: build
	tests/e2e/run-e2e.sh $(PROGRAM) $(BUILD_DIR)/e2e

# The Debian package dazuzeru-vovuva_<version>_<arch>.deb, in $(BUILD_DIR).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Redraws every interface image and the contact sheet of the skin.
skin: build
	$(BUILD_DIR)/tools/skin-generator resources/icons
	$(BUILD_DIR)/tools/skin-generator --sheet docs/skin-sheet.png resources/icons

# Brings the translation sources up to date with the texts in the code.
translations:
	/usr/lib/qt6/bin/lupdate -locations none -no-obsolete src -ts resources/translations/*.ts

# Renders the main window and every tool window in every language into docs/screenshots/,
# and the program with the simulated camera (under a virtual X server) for the README.
screenshots: build
	@for language in en fr de es ja zh-tw; do \
		echo "== $$language"; \
		rm -rf docs/screenshots/$$language; \
		QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false' DAZUZERU_TEST_LANGUAGE=$$language \
			DAZUZERU_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots/$$language \
			$(BUILD_DIR)/tests/tst_languages -silent || exit 1; \
	done
	DAZUZERU_E2E_CAMERA=1,no-readout \
		tests/e2e/run-e2e.sh $(BUILD_DIR)/dazuzeru-vovuva $(BUILD_DIR)/e2e start live_lesson
	cp $(BUILD_DIR)/e2e/start-main-window.png docs/screenshots/live-desk.png
	cp $(BUILD_DIR)/e2e/live_lesson-main-window.png docs/screenshots/live-lesson.png

clean:
	rm -rf $(BUILD_DIR) build-asan

# Set-up and everyday commands. Every target installs what it needs first.
BUILD_DIR      ?= build
SANITIZE_DIR   ?= build-sanitize
TSAN_DIR       ?= build-tsan
FUZZ_DIR       ?= build-fuzz
WINDOWS_DIR    ?= build-windows
FUZZ_SECONDS   ?= 600
FUZZ_SMOKE_SECONDS ?= 30
FUZZ_TARGETS   ?=
JOBS           ?= $(shell nproc)
CMAKE_FLAGS    ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB           := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset"
# Compiler cache hits do not depend on where the checkout lies.
export CCACHE_BASEDIR   ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true

# The suites whose tests run threads: these are the ones ThreadSanitizer checks.
TSAN_TESTS     ?= MessageEngine*:EngineFixture*:SingleInstance*:CZQVSingleton*:ManagerFixture*:AccessFixture*:SocketFixture*:MessageThreadHandOver*:SampleTransfers*:SampleReceiveTest*:SamplePlayer*:PreviewPlayer*:AudioPlayerManager*:VirtualPlovaraTest*:CompositeSession*:BankTransfers*:EditBankTransfers_*:MultiBankTransfers*:SequenceTransfers*:SessionDialogTest*:FileDialogs*
# Fuzzing wants speed and line numbers in its reports, not full debug data.
FUZZ_CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
                    -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only -DNDEBUG" \
                    -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only -DNDEBUG" -DPLOVARA_FUZZ=ON

.PHONY: deps configure build run demo package screenshots test test-sanitize test-tsan fuzz-build fuzz fuzz-smoke fuzz-seeds bench soak soak-usb clean
.PHONY: deps-windows windows test-windows windows-package windows-smoke

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the editor; without a screen it runs under a virtual one.
run: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD_DIR)/plovara-editor; \
	else $(XVFB) $(BUILD_DIR)/plovara-editor; fi

# The editor on an emulated Plovara whose memory is kept in the user's
# settings folder ("DemoDevice.plvr_all"); the first start fills its banks
# with sounds, patterns and effects the program makes itself.
demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara-editor
	@if [ -n "$$DISPLAY" ]; then $(BUILD_DIR)/plovara-editor --demo; \
	else $(XVFB) $(BUILD_DIR)/plovara-editor --demo; fi

# The Debian package of the editor and the tool, in $(BUILD_DIR).
package: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara-editor plovara-cli
	cd $(BUILD_DIR) && cpack -G DEB

# Every page and window of the editor in English and Japanese, into
# docs/screenshots (the editor driven on a display of its own).
screenshots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara-editor plovara-cli plovara_screenshots
	$(BUILD_DIR)/tools/screenshots/plovara_screenshots $(BUILD_DIR)/plovara-editor $(BUILD_DIR)/plovara-cli docs/screenshots

test: build
	$(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The USB tests run under the umockdev preload, which stands before the
# sanitizer's runtime in the library list.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) $(CMAKE_FLAGS) -DPLOVARA_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target plovara_core_tests plovara_tests plovara_usb_tests plovara-cli
	ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(XVFB) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

test-tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_FLAGS) -DPLOVARA_TSAN=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target plovara_core_tests plovara_tests plovara_usb_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  $(TSAN_DIR)/tests/plovara_core_tests --gtest_filter='$(TSAN_TESTS)'
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  $(XVFB) $(TSAN_DIR)/tests/plovara_tests --gtest_filter='$(TSAN_TESTS)'
	# The driver's threads over libusb, on the simulated bus.
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/device/usb/tsan.supp" \
	  LD_PRELOAD=libumockdev-preload.so.0 $(TSAN_DIR)/tests/plovara_usb_tests

# The libFuzzer targets of fuzz/, built with clang in a folder of their own.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) $(FUZZ_CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target plovara_fuzzers

# Runs every target (or those in FUZZ_TARGETS) for FUZZ_SECONDS seconds;
# findings go to $(FUZZ_DIR)/fuzz-findings.
fuzz: fuzz-build
	fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The short run that CI makes: FUZZ_SMOKE_SECONDS seconds per target.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# Writes the seed corpora into fuzz/corpus from what the program writes.
fuzz-seeds: fuzz-build
	cmake --build $(FUZZ_DIR) --target plovara_fuzz_seeds
	$(FUZZ_DIR)/fuzz/plovara_fuzz_seeds fuzz/corpus

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara_bench plovara_gui_bench plovara_editor_timings plovara_usb_bench plovara-editor plovara-cli
	$(BUILD_DIR)/bench/plovara_bench
	$(XVFB) $(BUILD_DIR)/bench/plovara_gui_bench
	$(BUILD_DIR)/bench/plovara_editor_timings $(BUILD_DIR)/plovara-editor $(BUILD_DIR)/plovara-cli
	LD_PRELOAD=libumockdev-preload.so.0 $(BUILD_DIR)/bench/plovara_usb_bench

# Backups and restores between two emulated devices with cable pulls, about
# five minutes; then the same into a device on the simulated USB bus through
# libusb (make soak-usb alone). Not part of CI.
SOAK_ROUNDS ?= 50
soak: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara-cli plovara_soak plovara_usb_bus
	$(BUILD_DIR)/tools/soak/plovara_soak $(BUILD_DIR)/plovara-cli $(BUILD_DIR)/soak $(SOAK_ROUNDS)
	$(MAKE) soak-usb

soak-usb: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target plovara-cli plovara_soak plovara_usb_bus
	$(BUILD_DIR)/tools/soak/plovara_soak $(BUILD_DIR)/plovara-cli $(BUILD_DIR)/soak-usb $(SOAK_ROUNDS) \
	  --usb $(BUILD_DIR)/tests/plovara_usb_bus

# The Windows programs, cross-built with MinGW-w64 into $(WINDOWS_DIR):
# plovara-editor.exe and plovara-cli.exe stand alone (no DLLs beside them).
# The libraries the framework links are cross-built once into a cache
# outside the checkout (see scripts/install-deps-windows).
WINDOWS_CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
                       -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"

deps-windows:
	@scripts/install-deps-windows

$(WINDOWS_DIR)/build.ninja: | deps-windows
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake \
	  -DPLOVARA_WINDOWS_DEPS="$$(scripts/install-deps-windows --print-prefix)" \
	  -DJUCE_DIR="$$(dirname "$$(dpkg -L juce-modules-source | grep -m1 '/JUCEConfig.cmake$$')")"

windows: deps-windows $(WINDOWS_DIR)/build.ninja
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target plovara-editor plovara-cli

# The core tests, run under Wine (tools/wine-run) through ctest. They need
# the tool, not the editor (make windows builds both).
test-windows: deps-windows $(WINDOWS_DIR)/build.ninja
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target plovara_core_tests plovara-cli
	tools/wine-run --start
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS); status=$$?; tools/wine-run --stop; exit $$status

# The Windows installer (NSIS): $(WINDOWS_DIR)/plovara-editor-VERSION-setup.exe
# installs both programs, Start-menu entries and an uninstaller.
windows-package: windows
	mkdir -p $(WINDOWS_DIR)/package
	x86_64-w64-mingw32-strip -o $(WINDOWS_DIR)/package/plovara-editor.exe $(WINDOWS_DIR)/plovara-editor.exe
	x86_64-w64-mingw32-strip -o $(WINDOWS_DIR)/package/plovara-cli.exe $(WINDOWS_DIR)/plovara-cli.exe
	makensis -V2 -DVERSION=$$(cat VERSION) -DPROGRAMS=$(abspath $(WINDOWS_DIR))/package \
	  -DICON=$(abspath $(WINDOWS_DIR))/plovara-editor.ico \
	  -DOUTFILE=$(abspath $(WINDOWS_DIR))/plovara-editor-$$(cat VERSION)-setup.exe packaging/windows/plovara-editor.nsi

# The Windows editor under Wine on a virtual display, on its demo device:
# the window comes up, Receive Current Bank shows the bank HOUSE, the
# program quits cleanly; its picture goes to docs/screenshots/windows.
windows-smoke: windows
	tools/windows-smoke $(WINDOWS_DIR)/plovara-editor.exe docs/screenshots/windows

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)

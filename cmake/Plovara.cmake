# The program's own targets. Each library is made of whole folders of src/,
# so a new file in the right place needs no change here.

set(PLOVARA_WARNINGS -Wall -Wextra)

# Files of one platform are told by their names: the Windows layers
# (...Windows.cpp, ...WindowsTests.cpp) are built for Windows alone; the
# POSIX layers (...Posix...), the libusb driver and the JACK test server
# with their tests everywhere else. Tests of a mixed file that need what
# Windows lacks (file size limits, signals, file modes) stand inside
# "#ifndef _WIN32".
if(WIN32)
  set(PLOVARA_OTHER_PLATFORM_FILES "/[^/]*(Posix|LibUsb|BulkInReader|Jack)[^/]*\\.cpp$")
else()
  set(PLOVARA_OTHER_PLATFORM_FILES "/[^/]*Windows[^/]*\\.cpp$")
endif()

# plovara_sources(VARIABLE ROOT folder...): every .cpp below the folders of
# ROOT that is built for this platform.
function(plovara_sources variable root)
  set(patterns ${ARGN})
  list(TRANSFORM patterns REPLACE "(.+)" "${root}/\\1/*.cpp")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "${PLOVARA_OTHER_PLATFORM_FILES}")
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Resource files (string tables, images, ...) embedded into the program.
file(GLOB_RECURSE PLOVARA_RESOURCE_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.xml
  ${CMAKE_SOURCE_DIR}/resources/*.txt
  ${CMAKE_SOURCE_DIR}/resources/*.png)
juce_add_binary_data(plovara_resource_files
  NAMESPACE PlovaraResources
  HEADER_NAME PlovaraResources.h
  SOURCES ${PLOVARA_RESOURCE_FILES})
# The framework's rule makes the embedded files again only when the list of
# files changes; a file that changed must make them again too.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_plovara_resource_files/JuceLibraryCode/BinaryData1.cpp
  APPEND DEPENDS ${PLOVARA_RESOURCE_FILES})

# The core: everything that needs no window, one static library per folder of
# src/ (plovara_app, plovara_data, ...). A folder's library links the
# libraries of the folders it may use, and nothing above it; the layers
# listed here are what tools/check-layers holds the includes to. No file of
# the core may include a graphics or GUI header of the framework (see
# tools/check-headless-core).
#
#   plovara_core_library(FOLDER [USES FOLDER...])
set(PLOVARA_CORE_FOLDERS)
set(PLOVARA_LAYERS "")
function(plovara_core_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "USES")
  plovara_sources(sources ${CMAKE_SOURCE_DIR}/src ${folder})
  add_library(plovara_${folder} STATIC ${sources})
  target_include_directories(plovara_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(plovara_${folder} PUBLIC plovara_juce_core)
  list(TRANSFORM ARG_USES PREPEND plovara_ OUTPUT_VARIABLE used_libraries)
  target_link_libraries(plovara_${folder} PUBLIC ${used_libraries})
  target_compile_options(plovara_${folder} PRIVATE ${PLOVARA_WARNINGS})
  set(PLOVARA_CORE_FOLDERS ${PLOVARA_CORE_FOLDERS} ${folder} PARENT_SCOPE)
  string(REPLACE ";" " " uses "${ARG_USES}")
  set(PLOVARA_LAYERS "${PLOVARA_LAYERS}${folder}: ${uses}\n" PARENT_SCOPE)
endfunction()

plovara_core_library(app)
plovara_core_library(resources USES app)
plovara_core_library(prefs USES app)
plovara_core_library(data USES app resources)
plovara_core_library(audio USES data)
plovara_core_library(history USES audio prefs)
plovara_core_library(compare USES data)
plovara_core_library(device USES compare)
plovara_core_library(files USES history)
plovara_core_library(archive USES files)
plovara_core_library(commands USES device archive)
plovara_core_library(library USES files)

# The program's version, for the editor, its about box and the tool.
target_compile_definitions(plovara_app PUBLIC PLOVARA_VERSION="${PROJECT_VERSION}")
target_link_libraries(plovara_resources PUBLIC plovara_resource_files)
# The PCM conversion of sample files runs over whole blocks of audio; GCC's
# cheapest vectorizer model at -O2 leaves such loops scalar.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/data/SamplePcmCodec.cpp TARGET_DIRECTORY plovara_data PROPERTIES
  COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=dynamic>)
# Real Plovara hardware is reached through libusb, on Windows through the
# device's own driver.
if(NOT WIN32)
  pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
  target_link_libraries(plovara_device PRIVATE PkgConfig::LIBUSB)
endif()
# The library's index lives in an SQLite database; its audio fingerprints
# are 128-bit xxHash digests.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBXXHASH REQUIRED IMPORTED_TARGET libxxhash)
target_link_libraries(plovara_library PRIVATE PkgConfig::SQLITE3 PkgConfig::LIBXXHASH)

# The whole core, for the programs, tests and tools that use all of it.
list(TRANSFORM PLOVARA_CORE_FOLDERS PREPEND plovara_ OUTPUT_VARIABLE PLOVARA_CORE_LIBRARIES)
add_library(plovara_core INTERFACE)
target_link_libraries(plovara_core INTERFACE ${PLOVARA_CORE_LIBRARIES})

# The layers above the core: the GUI uses all of it, the editor the GUI, the
# tool the core only.
string(REPLACE ";" " " core_folders "${PLOVARA_CORE_FOLDERS}")
file(WRITE ${CMAKE_BINARY_DIR}/layers.txt
  "# folder: the folders its library may use (each with what they use)\n"
  "${PLOVARA_LAYERS}gui: ${core_folders}\neditor: gui\ncli: ${core_folders}\n")

# Windows, pages, menus, fonts and images, and the objects that own them.
plovara_sources(PLOVARA_GUI_SOURCES ${CMAKE_SOURCE_DIR}/src gui)

plovara_sources(PLOVARA_CLI_SOURCES ${CMAKE_SOURCE_DIR}/src cli)

add_library(plovara_gui STATIC ${PLOVARA_GUI_SOURCES})
target_link_libraries(plovara_gui PUBLIC plovara_core plovara_juce_gui)
target_compile_options(plovara_gui PRIVATE ${PLOVARA_WARNINGS})
if(NOT WIN32)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(plovara_gui PRIVATE PkgConfig::X11)
endif()

# On Windows the editor is a program of the graphical subsystem (no console
# window), with its icon made from the PNG icons of packaging/.
if(WIN32)
  set(PLOVARA_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND PLOVARA_ICON_PNGS ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/plovara-editor.png)
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/plovara-editor.ico
    COMMAND convert ${PLOVARA_ICON_PNGS} ${CMAKE_BINARY_DIR}/plovara-editor.ico
    DEPENDS ${PLOVARA_ICON_PNGS}
    COMMENT "Making the editor's icon")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/plovara-editor.rc ${CMAKE_BINARY_DIR}/plovara-editor.rc COPYONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/plovara-editor.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/plovara-editor.ico)
  add_executable(plovara-editor WIN32 ${CMAKE_SOURCE_DIR}/src/editor/EditorMain.cpp ${CMAKE_BINARY_DIR}/plovara-editor.rc)
else()
  add_executable(plovara-editor ${CMAKE_SOURCE_DIR}/src/editor/EditorMain.cpp)
endif()
target_link_libraries(plovara-editor PRIVATE plovara_gui)
target_compile_options(plovara-editor PRIVATE ${PLOVARA_WARNINGS})

add_executable(plovara-cli ${PLOVARA_CLI_SOURCES})
target_link_libraries(plovara-cli PRIVATE plovara_core)
target_compile_options(plovara-cli PRIVATE ${PLOVARA_WARNINGS})

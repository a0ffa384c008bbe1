# Helpers shared by every library of the suite.
#
#   sx_platform_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#       A platform-layer library: plain UTF-8 execution charset; it converts
#       texts to and from code page 1250 at its boundary.
#   sx_domain_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#       A library of the system's own code: string literals are compiled to
#       code-page-1250 bytes, as the data files hold them.
#   sx_tests(name [DOMAIN] SOURCES ... DEPS ...)
#       A GoogleTest program in the library's tests/ folder, registered with CTest.

set(SX_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# g++ 12, when optimising, reports overlapping copies inside std::string's
# own concatenation and assignment (GCC bug 105329): the copies it names are
# libstdc++'s, between distinct buffers, wherever a string is built from
# pieces. A false positive of that compiler's optimised builds only, so the
# check is off there and nowhere else.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SX_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(SX_WERROR)
  list(APPEND SX_WARNINGS -Werror)
endif()

add_link_options(-fuse-ld=lld)
# Classes with their own sized operator delete call the global sized one,
# which clang before 19 declares only on request.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsized-deallocation)
endif()
if(SX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(SX_DOMAIN_CHARSET -finput-charset=UTF-8 -fexec-charset=CP1250)
# clang knows no code-page execution charset: a fuzzing build (clang, for
# libFuzzer) keeps the literals in UTF-8.
if(SX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(SX_DOMAIN_CHARSET -finput-charset=UTF-8)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Unity builds: a library's or a test program's sources are compiled a batch
# at a time, so the heavy headers (standard library, GoogleTest, Qt) are parsed
# once per batch instead of once per file. Sources are written to stand
# together: no two files of a target define the same name at file scope.
option(SX_UNITY "Compile each target's sources in batches (unity build)" ON)
set(SX_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
function(_sx_unity target)
  if(SX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SX_UNITY_BATCH})
    # A test fixture in a file's anonymous namespace is no fault in a batch
    # (a warning of GCC's only).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Precompiled headers for the platform libraries that read Qt's large headers
# in every source (sx_precompile). With unity batches, precompiling the
# standard headers or GoogleTest for every target costs more than it saves.
option(SX_PCH "Precompile the Qt headers of the platform libraries" ON)
function(sx_precompile target)
  if(SX_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(_sx_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _sx_unity(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_options(${name} PRIVATE ${SX_WARNINGS})
  if(kind STREQUAL "DOMAIN")
    target_compile_options(${name} PRIVATE ${SX_DOMAIN_CHARSET})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(sx_platform_library name)
  _sx_library(${name} PLATFORM ${ARGN})
endfunction()

function(sx_domain_library name)
  _sx_library(${name} DOMAIN ${ARGN})
endfunction()

# Each GoogleTest case as a CTest entry of its own (slower: a process per case).
option(SX_TEST_EACH_CASE "Register every test case with CTest instead of every test program" OFF)

function(sx_tests name)
  cmake_parse_arguments(ARG "DOMAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _sx_unity(${name})
  target_compile_options(${name} PRIVATE ${SX_WARNINGS})
  if(ARG_DOMAIN)
    target_compile_options(${name} PRIVATE ${SX_DOMAIN_CHARSET})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sx_testmain GTest::gtest GTest::gmock)
  if(SX_TEST_EACH_CASE)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    # One CTest entry per test program: the program runs its cases in one
    # process, so a case costs its own time rather than a process start and a
    # sanitizer set-up each.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

#   sx_version_record(target [VERSION a.b.c.d] [DESCRIPTION text] [PRODUCT name])
#       Writes the version record of a program beside it, as <program>.version
#       (Linux executables carry no version resource). VERSION defaults to
#       SX_VERSION; a Debug build is flagged as such (FileFlags 1).
set(SX_VERSION "25.0.0.0" CACHE STRING "File version written into the programs' version records")
set(SX_COMPANY "" CACHE STRING "Company name written into the programs' version records")
set(SX_COPYRIGHT "" CACHE STRING "Copyright text written into the programs' version records")

function(sx_version_record target)
  cmake_parse_arguments(ARG "" "VERSION;DESCRIPTION;PRODUCT" "" ${ARGN})
  set(SXV_NAME ${target})
  get_target_property(out ${target} OUTPUT_NAME)
  if(out)
    set(SXV_NAME ${out})
  endif()
  set(SXV_VERSION ${SX_VERSION})
  if(ARG_VERSION)
    set(SXV_VERSION ${ARG_VERSION})
  endif()
  set(SXV_DESCRIPTION "${ARG_DESCRIPTION}")
  set(SXV_PRODUCT "${ARG_PRODUCT}")
  set(SXV_COMPANY "${SX_COMPANY}")
  set(SXV_COPYRIGHT "${SX_COPYRIGHT}")
  set(SXV_FLAGS 0)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(SXV_FLAGS 1)
  endif()
  set(record ${CMAKE_CURRENT_BINARY_DIR}/${target}.version)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionRecord.in ${record} @ONLY NEWLINE_STYLE CRLF)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy ${record} $<TARGET_FILE:${target}>.version
                     VERBATIM)
endfunction()

# A fuzz target, built with -DSX_FUZZ=ON: with clang a libFuzzer program;
# with another compiler the random-mutation driver of the table readers'
# targets stands in. DOMAIN compiles it with the domain libraries' charset.
#   sx_fuzz_target(fuzz_x fuzz_x.cpp [DOMAIN] DEPS lib...)
function(sx_fuzz_target name source)
  cmake_parse_arguments(F "DOMAIN" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${SX_WARNINGS})
  if(F_DOMAIN)
    target_compile_options(${name} PRIVATE ${SX_DOMAIN_CHARSET})
  endif()
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/db/fuzz/RandomDriver.cpp)
  endif()
endfunction()

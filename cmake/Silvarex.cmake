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
if(SX_WERROR)
  list(APPEND SX_WARNINGS -Werror)
endif()

add_link_options(-fuse-ld=lld)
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

function(_sx_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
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

function(sx_tests name)
  cmake_parse_arguments(ARG "DOMAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SX_WARNINGS})
  if(ARG_DOMAIN)
    target_compile_options(${name} PRIVATE ${SX_DOMAIN_CHARSET})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sx_testmain GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# brindlewax_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one QtTest program and registers it with CTest. Every test runs on the
# offscreen platform so no display is needed, with a pinned locale. In the
# sanitizer build the first report of either checker, or a leak, fails it.
set(BRINDLEWAX_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC")
if(BRINDLEWAX_SANITIZE OR BRINDLEWAX_FUZZ)
  list(APPEND BRINDLEWAX_TEST_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

function(brindlewax_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${BRINDLEWAX_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()

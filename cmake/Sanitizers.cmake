if(NORVEKS_SANITIZE)
  string(REPLACE ";" "," _san "${NORVEKS_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_san})
  # clang 14 cannot emit the function-type check for coroutine frames under coverage
  # instrumentation ("Cannot represent a difference across sections").
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND "undefined" IN_LIST NORVEKS_SANITIZE)
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# Coverage instrumentation for the library when fuzzing; the targets add the fuzzer runtime.
if(NORVEKS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

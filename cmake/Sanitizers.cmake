if(NORVEKS_SANITIZE)
  string(REPLACE ";" "," _san "${NORVEKS_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_san})
endif()

# Coverage instrumentation for the library when fuzzing; the targets add the fuzzer runtime.
if(NORVEKS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

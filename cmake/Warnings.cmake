# House warning set; applied per target so third-party headers stay quiet.
function(wisp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers
    # GCC 12 reports false -Wrestrict positives inside std::string concatenation (GCC bug 105329).
    # The browser build's compiler is Clang, which has no such options.
    "$<$<CXX_COMPILER_ID:GNU>:-Wshadow=local;-Wno-restrict>")
endfunction()

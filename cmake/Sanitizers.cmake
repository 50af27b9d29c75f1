# Reports need file and line only: line tables instead of full debug information shrink a
# sanitizer build from about 6.5 GB to a fraction of it, which a CI disk may not have to spare.
macro(harvex_line_tables_only)
    foreach(_lang C CXX)
        string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${_lang}_FLAGS_RELWITHDEBINFO}")
        string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_${_lang}_FLAGS_DEBUG "${CMAKE_${_lang}_FLAGS_DEBUG}")
    endforeach()
    add_compile_options(-g1)
endmacro()

# HARVEX_SANITIZE: "address,undefined" or "thread". Applied to everything, JUCE included, so that
# ThreadSanitizer sees every access.
set(HARVEX_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined | thread")
if(HARVEX_SANITIZE)
    if(HARVEX_SANITIZE MATCHES "thread" AND HARVEX_SANITIZE MATCHES "address")
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
    endif()
    set(_harvex_san_flags -fsanitize=${HARVEX_SANITIZE} -fno-omit-frame-pointer)
    if(HARVEX_SANITIZE MATCHES "undefined")
        list(APPEND _harvex_san_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${_harvex_san_flags})
    harvex_line_tables_only()
    add_link_options(-fsanitize=${HARVEX_SANITIZE})
    message(STATUS "Harvex: building with -fsanitize=${HARVEX_SANITIZE}")
endif()

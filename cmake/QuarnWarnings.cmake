# Strict warnings for the project's own sources only: JUCE's module sources are compiled into the
# same targets and keep JUCE's own flags.
set (QUARN_STRICT_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                           -Wno-unused-parameter)

# Warnings fail the normal build. Sanitizer instrumentation makes GCC's flow analysis report
# bounds it cannot see (a fixed-size copy into a member array, say), so there they stay warnings.
if (NOT QUARN_SANITIZE)
    list (APPEND QUARN_STRICT_WARNINGS -Werror)
endif()

function (quarn_sources target)
    target_sources (${target} PRIVATE ${ARGN})
    if (CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        # After the targets' own -O3, so that a sanitizer build's level holds.
        set (options ${QUARN_STRICT_WARNINGS} ${QUARN_SANITIZED_OPTIMISATION})
        set_source_files_properties (${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
endfunction()

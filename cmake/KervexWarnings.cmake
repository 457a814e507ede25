# Warnings apply to the system's own sources only: JUCE's module sources compile in the same
# targets and are not ours to fix.
function(kervex_enable_warnings)
    foreach(source IN LISTS ARGN)
        set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra)
    endforeach()
endfunction()

# The same for every source of a target: a source-level option would keep the source out of the
# target's unity build.
function(kervex_enable_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

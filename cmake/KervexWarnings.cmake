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

# A program of a few sources compiles them as one unit: each source would otherwise parse JUCE's
# headers again, which costs far more than its own code.
function(kervex_compile_as_unity target)
    kervex_enable_target_warnings(${target})
    # Included into the unit, a source's test classes derived from fixtures in the anonymous
    # namespace look to GCC like a header's types; they are not.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

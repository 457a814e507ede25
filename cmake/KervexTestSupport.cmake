# The test support (in-memory platform seams, the simulated Tetra, scripted prompts) is compiled
# once per deliverable into a static library, linked by that deliverable's test program and by the
# benchmarks that run on the test platform. The test main is compiled into each test program.
file(GLOB_RECURSE KERVEX_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
set(KERVEX_TEST_MAIN "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
list(REMOVE_ITEM KERVEX_TEST_SUPPORT_SOURCES "${KERVEX_TEST_MAIN}")

# Links the test support built for a deliverable into a consumer, building it on first use.
function(kervex_link_test_support consumer deliverable)
    set(support ${deliverable}TestSupport)
    if(NOT TARGET ${support})
        add_library(${support} STATIC ${KERVEX_TEST_SUPPORT_SOURCES})
        kervex_use_system(${support} ${deliverable})
        target_include_directories(${support} PUBLIC "${CMAKE_SOURCE_DIR}/tests")
        # Compiled with the deliverable's flags and definitions (its symbol visibility too), so the
        # deliverable's precompiled JUCE headers serve here as well.
        set_target_properties(${support} PROPERTIES
            CXX_VISIBILITY_PRESET hidden
            VISIBILITY_INLINES_HIDDEN ON)
        kervex_enable_target_warnings(${support})
        kervex_precompile_juce_headers(${support} REUSE_FROM ${deliverable})
        # Xlib's declarations (macros such as None, Bool and KeyPress) stay in the sources that
        # include them.
        set_source_files_properties("${CMAKE_SOURCE_DIR}/tests/support/NativeWindowTitle.cpp"
                                    "${CMAKE_SOURCE_DIR}/tests/support/XClient.cpp"
                                    TARGET_DIRECTORY ${support} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    target_link_libraries(${consumer} PRIVATE ${support})
endfunction()

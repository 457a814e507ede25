# JUCE's modules, compiled once per build directory.
#
# JUCE gives each module as an interface library that carries the module's sources, so every target
# linking a module compiles the module again: both plug-ins, the probe host and the integration
# tests would each compile their own copy. Here the module sources move into static libraries; the
# module targets keep what a user of a module needs (include paths, definitions, system libraries).
#
# All users configure the modules alike, except juce_audio_processors: the probe host hosts VST3
# plug-ins, while the plug-ins carry no hosting code, so it is compiled once for each (see
# kervex_add_juce_audio_processors). The plug-in client sources stay with each plug-in, which
# compiles them with its own name, codes and category; on Linux the other module sources compile to
# the same code without those.
set(KERVEX_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_basics
    juce_audio_devices
    juce_audio_processors)

# The configuration every user of the modules compiles with: the modules and the sources that
# include their headers must agree on it.
set(KERVEX_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

foreach(module IN LISTS KERVEX_JUCE_MODULES)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    set(KERVEX_JUCE_SOURCES_${module} ${sources})
    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "")
endforeach()

# Compiles the given module sources into a static library that carries the modules' usage
# requirements and the shared configuration to whatever links it.
function(kervex_add_juce_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC ${KERVEX_JUCE_MODULES} juce::juce_recommended_config_flags)
    target_compile_definitions(${name} PUBLIC ${KERVEX_JUCE_DEFINITIONS})
    if(KERVEX_SANITIZE)
        # The sanitized pass checks our code and the tests; JUCE's modules build without the
        # sanitizers, which would make them several times slower to compile. The C library calls
        # they make on our behalf (memcpy and the like) are still checked by AddressSanitizer.
        set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS -fno-omit-frame-pointer)
    endif()
    # The objects end up in the plug-ins' shared objects, which export nothing but their entry points.
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        VISIBILITY_INLINES_HIDDEN ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

set(common_sources)
foreach(module IN LISTS KERVEX_JUCE_MODULES)
    if(NOT module STREQUAL "juce_audio_processors")
        list(APPEND common_sources ${KERVEX_JUCE_SOURCES_${module}})
    endif()
endforeach()
kervex_add_juce_library(KervexJuce ${common_sources})
# JUCE links its image libraries into the final targets it creates; the modules' objects need them
# here, after this library on the link line.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(KervexJuce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# One build of juce_audio_processors, on top of the other modules; extra definitions after the name
# configure it (and whatever links it).
function(kervex_add_juce_audio_processors name)
    kervex_add_juce_library(${name} ${KERVEX_JUCE_SOURCES_juce_audio_processors})
    target_link_libraries(${name} PUBLIC KervexJuce)
    target_compile_definitions(${name} PUBLIC ${ARGN})
endfunction()

# The plug-ins' build: no plug-in hosting.
kervex_add_juce_audio_processors(KervexJucePlugin)

# Parsing JUCE's module headers is most of what one of our sources costs to compile, and every
# source includes some of them. A target with many sources therefore compiles the headers once, as
# a precompiled header put before each of its sources; a source that includes only some of them
# sees the rest too, which changes nothing for it. A header is only usable with the flags and
# definitions it was built with, so a target either builds its own or, given REUSE_FROM, takes one
# built with the same flags. JUCE's own sources in such a target keep to their own includes.
set(KERVEX_JUCE_PRECOMPILED_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_audio_devices/juce_audio_devices.h>)

function(kervex_precompile_juce_headers target)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
    # A target whose sources make a single unity unit parses the headers once anyway: a header of
    # its own would only add a step.
    get_target_property(own_sources ${target} SOURCES)
    list(FILTER own_sources INCLUDE REGEX "\\.cpp$")
    list(FILTER own_sources EXCLUDE REGEX "^${JUCE_MODULES_DIR}/")
    list(LENGTH own_sources source_count)
    if(ARG_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    elseif(source_count GREATER KERVEX_UNITY_BATCH)
        target_precompile_headers(${target} PRIVATE ${KERVEX_JUCE_PRECOMPILED_HEADERS})
    endif()
    # The plug-in client's sources come into a plug-in target through JUCE's module library.
    file(GLOB juce_sources "${JUCE_MODULES_DIR}/juce_audio_plugin_client/*.cpp")
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "^${JUCE_MODULES_DIR}/")
    set_source_files_properties(${juce_sources} ${sources} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -w)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KERVEX_UNITY_BATCH})
endfunction()

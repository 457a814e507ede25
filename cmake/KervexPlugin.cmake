# One deliverable: a JUCE plug-in target whose shared-code library holds the whole system, built
# for one variant of the build switch, and its VST3 bundle. Tests and tools link the shared-code
# library, so the system compiles once per variant.
file(GLOB_RECURSE KERVEX_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/*.h")

# Where the build switch changes a whole function, the control build's version lives in src/variant
# and the instrument build's in one of these files; each build compiles only its own.
set(KERVEX_INSTRUMENT_ONLY_SOURCES
    "${CMAKE_SOURCE_DIR}/src/engine/KervexAudioProcessorInstrumentAudio.cpp"
    "${CMAKE_SOURCE_DIR}/src/engine/MidiClockState.cpp")

function(kervex_add_deliverable target)
    cmake_parse_arguments(ARG "" "CONTROL_BUILD;PLUGIN_CODE;IS_SYNTH" "CATEGORIES" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${target}"
        COMPANY_NAME "Kervex"
        BUNDLE_ID "org.kervex.${target}"
        PLUGIN_MANUFACTURER_CODE Mwvx
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS VST3
        IS_SYNTH ${ARG_IS_SYNTH}
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST3_CATEGORIES ${ARG_CATEGORIES}
        COPY_PLUGIN_AFTER_BUILD FALSE)

    set(sources ${KERVEX_SOURCES})
    if(ARG_CONTROL_BUILD)
        set(control 1)
        list(REMOVE_ITEM sources ${KERVEX_INSTRUMENT_ONLY_SOURCES})
        set(assets KervexControlAssets)
    else()
        set(control 0)
        list(FILTER sources EXCLUDE REGEX "/src/variant/")
        set(assets KervexAssets)
    endif()

    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")

    target_compile_definitions(${target}
        PRIVATE
            # The build switch: 1 builds the control variant, 0 the instrument.
            KERVEX_CONTROL_BUILD=${control}
            JUCE_VST3_CAN_REPLACE_VST2=0
            # VST3 parameter IDs: each of the processor's parameters takes its index, stable from
            # version to version so saved automation keeps its target; the wrapper's bypass,
            # program and MIDI controller parameters follow them without colliding.
            JUCE_FORCE_USE_LEGACY_PARAM_IDS=1)

    # JUCE's modules, built once for both plug-ins (cmake/KervexJuce.cmake), with the JUCE
    # configuration they share; consumers take the include paths and definitions via
    # kervex_use_system().
    target_link_libraries(${target} PRIVATE KervexJucePlugin)
    kervex_enable_target_warnings(${target})
    kervex_precompile_juce_headers(${target})
    # It asks JUCE for its X11 declarations, which the rest of the system must not see.
    set_source_files_properties("${CMAKE_SOURCE_DIR}/src/mainwindow/XQueueWatch.cpp" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)

    if(KERVEX_HAVE_ASSETS)
        target_link_libraries(${target} PRIVATE ${assets})
        target_compile_definitions(${target} PUBLIC KERVEX_HAVE_ASSETS=1)
    endif()
endfunction()

# Lets a test, tool or benchmark executable use the system built for one deliverable: it links the
# deliverable's shared code and compiles with the same include paths and definitions.
function(kervex_use_system consumer deliverable)
    target_link_libraries(${consumer} PRIVATE ${deliverable})
    target_include_directories(${consumer} PRIVATE $<TARGET_PROPERTY:${deliverable},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${consumer} PRIVATE $<TARGET_PROPERTY:${deliverable},COMPILE_DEFINITIONS>)
    target_compile_options(${consumer} PRIVATE $<TARGET_PROPERTY:${deliverable},COMPILE_OPTIONS>)
endfunction()

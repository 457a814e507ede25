# The art and the factory sound image, compiled in with JUCE's binary data: all of it for the
# instrument build, and for the control build all but the pictures of the MIDI setup window's check
# box and latency slider, which that build does not have. Each set is built once and linked into its
# deliverable and the tests of that deliverable.
file(GLOB KERVEX_RESOURCE_FILES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/resources/*.png"
    "${CMAKE_SOURCE_DIR}/resources/*.bin")

if(KERVEX_RESOURCE_FILES)
    # JUCE regenerates its binary data when its list of inputs is rewritten, which happens at every
    # configure; a changed resource file re-runs the configure, so its new contents are compiled in.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KERVEX_RESOURCE_FILES})
    juce_add_binary_data(KervexAssets
        HEADER_NAME KervexAssets.h
        NAMESPACE KervexAssets
        SOURCES ${KERVEX_RESOURCE_FILES})

    set(KERVEX_CONTROL_RESOURCE_FILES ${KERVEX_RESOURCE_FILES})
    list(FILTER KERVEX_CONTROL_RESOURCE_FILES EXCLUDE REGEX "/resources/(check_(ticked|unticked|pressed)|rate_slider_(bar|pressed))\\.png$")
    juce_add_binary_data(KervexControlAssets
        HEADER_NAME KervexAssets.h
        NAMESPACE KervexAssets
        SOURCES ${KERVEX_CONTROL_RESOURCE_FILES})
    set(KERVEX_HAVE_ASSETS ON)
else()
    set(KERVEX_HAVE_ASSETS OFF)
endif()

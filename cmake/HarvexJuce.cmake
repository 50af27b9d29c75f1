# One static library that compiles the JUCE modules once. The modules are linked PRIVATE so that no
# other target compiles their sources again; their include directories and definitions are
# re-exported so that our code sees the same configuration.
# MODULES names the modules to compile (each brings the modules it depends on); without it, all
# that the plug-in uses.
function(harvex_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS;MODULES" ${ARGN})
    if(NOT ARG_MODULES)
        set(ARG_MODULES
            juce_audio_utils
            juce_audio_processors
            juce_audio_formats
            juce_audio_devices
            juce_audio_basics
            juce_dsp
            juce_opengl
            juce_gui_extra
            juce_gui_basics
            juce_graphics
            juce_data_structures
            juce_events
            juce_core)
    endif()
    list(TRANSFORM ARG_MODULES PREPEND "juce::")
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            ${ARG_MODULES}
        PUBLIC
            juce::juce_recommended_config_flags
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS
            PkgConfig::HARVEX_CODECS)
    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_USE_FLAC=1
            JUCE_USE_OGGVORBIS=1
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            JUCE_MODAL_LOOPS_PERMITTED=1
            ${ARG_DEFINITIONS}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name}
        INTERFACE
            $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    # JUCE's FLAC reader shifts negative samples left, which C++17 leaves undefined and the compiler
    # does arithmetically (C++20 defines it so); every FLAC read would stop the UBSan and fuzz builds.
    # Its GIF reader also indexes a member array at -2 when it decodes the built-in drag cursor, which
    # stays inside the object, and which AddressSanitizer still watches.
    if(HARVEX_SANITIZE MATCHES "undefined" OR HARVEX_FUZZ)
        target_compile_options(${name} PRIVATE -fno-sanitize=shift-base,bounds)
    endif()
endfunction()

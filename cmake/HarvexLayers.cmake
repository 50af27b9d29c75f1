# harvex_add_layer(<name> DIRS <folder>... [EXCLUDE <folder or file>...] LINKS <library>...)
# One layer of the plug-in: a static library of every .cpp under its folders (new files are picked up
# when the build runs), linked PUBLIC to the layers below so that their includes and libraries flow
# downward only. cmake/empty.cpp keeps a layer whose folders hold no sources yet a valid library.
function(harvex_add_layer name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
    set(globs)
    foreach(dir IN LISTS ARG_DIRS)
        list(APPEND globs "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}(/|$)")
    endforeach()
    add_library(${name} STATIC ${sources} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    harvex_use_recommended_warnings(${name})
endfunction()

# Runs one quick benchmark with HOME and XDG_CONFIG_HOME pointing at an empty folder and fails when
# the run leaves anything in it: benchmarks keep to a scratch home of their own.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config"
            "${BENCH}" --benchmark_filter=^BM_ProcessorAudioEffectNoSound/64$ --benchmark_min_time=0.01
    RESULT_VARIABLE result
    OUTPUT_QUIET)
file(GLOB_RECURSE left LIST_DIRECTORIES true "${HOME_DIR}/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the benchmark failed: ${result}")
endif()
if(left)
    message(FATAL_ERROR "the benchmark wrote into the home folder: ${left}")
endif()

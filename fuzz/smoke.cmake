# A short fuzz run in a work folder of its own, starting from the committed
# seed corpus (read only; new inputs go to the work folder's corpus); fails
# when the fuzzer finds anything.
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
else()
  set(seconds 45)
endif()
file(MAKE_DIRECTORY ${WORKDIR}/corpus)
set(dirs corpus)
if(EXISTS ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -max_len=2048 -timeout=20
                        -rss_limit_mb=4096 -print_final_stats=1 ${dirs}
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer exited with ${rc}; see the reproducer in ${WORKDIR}")
endif()

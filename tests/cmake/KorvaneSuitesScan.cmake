# Run after a test program is linked: lists its tests and writes a CTest file with
# one entry per suite, or per shard of a large suite, so that one process runs
# many tests (a process start under the sanitizers with a QApplication is costly).
# Inputs: EXE, OUT, PREFIX (of the entry names), LABEL, ENV (;-list),
# SHARD_SIZE (tests per shard), WEIGHTS (file of "suite weight" lines, may be absent).
execute_process(
    COMMAND "${EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${errors}")
endif()

# Per suite: how many tests, in listing order.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND suite)
        math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
endforeach()

# A suite known to run long (WEIGHTS) is cut into more shards.
if(WEIGHTS AND EXISTS "${WEIGHTS}")
    file(STRINGS "${WEIGHTS}" weight_lines REGEX "^[^#]")
    foreach(w IN LISTS weight_lines)
        if(w MATCHES "^([^ ]+) +([0-9]+)$")
            set(weight_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        endif()
    endforeach()
endif()

set(text "")
foreach(s IN LISTS suites)
    set(shards 1)
    if(DEFINED weight_${s})
        set(shards ${weight_${s}})
    elseif(count_${s} GREATER SHARD_SIZE)
        math(EXPR shards "(${count_${s}} + ${SHARD_SIZE} - 1) / ${SHARD_SIZE}")
    endif()
    if(shards GREATER count_${s})
        set(shards ${count_${s}})
    endif()
    set(filter "${s}.*")
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
        set(name "${PREFIX}${s}")
        set(env "${ENV}")
        if(shards GREATER 1)
            math(EXPR n "${i} + 1")
            set(name "${name}#${n}of${shards}")
            list(APPEND env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${i}")
        endif()
        string(APPEND text "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n")
        string(APPEND text "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${env}]=] LABELS [=[${LABEL}]=])\n")
    endforeach()
endforeach()
file(WRITE "${OUT}" "${text}")

# Run after a test program is linked: lists its tests and writes a CTest file with
# one entry per suite, per shard of a large suite, or per pack of small suites run
# together, so that one process runs many tests (a process start under the sanitizers
# with a QApplication costs more than most small suites).
# Inputs: EXE, OUT, PREFIX (of the entry names), LABEL, ENV (;-list),
# SHARD_SIZE (most tests in a shard or a pack), WEIGHTS (file of "suite weight" lines,
# may be absent).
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
# One entry: its name, its gtest filter, the shard it runs (SHARDS 1: all of it) and
# its cost: CTest starts the costlier entries first, so that a long one does not end
# the run alone (a clean build has no timings of its own yet).
macro(add_entry name filter shards index cost)
    set(env "${ENV}")
    if(${shards} GREATER 1)
        list(APPEND env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${index}")
    endif()
    string(APPEND text "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n")
    string(APPEND text "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${env}]=] LABELS [=[${LABEL}]=] COST ${cost})\n")
endmacro()

# Small suites are packed in listing order, at most SHARD_SIZE tests an entry, named by
# their suites joined with "+" (so that -R still finds each) in at most 80 characters
# (CTest pads every line of its log to the longest name).
set(pack_names "")
set(pack_tests 0)
macro(flush_pack)
    if(pack_names)
        list(JOIN pack_names "+" joined)
        list(TRANSFORM pack_names APPEND ".*" OUTPUT_VARIABLE filters)
        list(JOIN filters ":" filter)
        add_entry("${PREFIX}${joined}" "${filter}" 1 0 0)
    endif()
    set(pack_names "")
    set(pack_tests 0)
endmacro()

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
    if(NOT DEFINED weight_${s} AND shards EQUAL 1)
        # A suite the weights name keeps an entry of its own; a small one joins the pack.
        math(EXPR total "${pack_tests} + ${count_${s}}")
        list(JOIN pack_names "+" joined)
        string(LENGTH "${PREFIX}${joined}+${s}" length)
        if(total GREATER SHARD_SIZE OR length GREATER 80)
            flush_pack()
        endif()
        list(APPEND pack_names "${s}")
        math(EXPR pack_tests "${pack_tests} + ${count_${s}}")
        continue()
    endif()
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
        set(name "${PREFIX}${s}")
        if(shards GREATER 1)
            math(EXPR n "${i} + 1")
            set(name "${name}#${n}of${shards}")
        endif()
        # The suites the weights name are the known long ones.
        set(cost 0)
        if(DEFINED weight_${s})
            set(cost 50)
        endif()
        add_entry("${name}" "${s}.*" ${shards} ${i} ${cost})
    endforeach()
endforeach()
flush_pack()
file(WRITE "${OUT}" "${text}")

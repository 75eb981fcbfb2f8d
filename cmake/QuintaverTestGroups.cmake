# Registers the cases of a GoogleTest executable with CTest in groups, one process per group: every case of a
# test suite runs in one process ("Suite.*"), and the instances of a value-parameterised suite, which are
# rounds or tables, go in chunks of a few cases ("Prefix/Suite.*#2"). Each process starts the program's
# libraries under the sanitizers, which costs more than most cases; a failing group prints the names of its
# failing cases.
#
# Runs in CTest (included from the TEST_INCLUDE_FILES of a suite's folder), when the executable is newer than
# the list it wrote before:
#   quintaver_write_test_groups(EXECUTABLE <exe> OUTPUT <file> [WORKING_DIRECTORY <dir>] [ENVIRONMENT <k=v>...])

set(QUINTAVER_PARAMETERISED_CHUNK 4) # cases of a parameterised suite per process
set(QUINTAVER_GROUP_TIMEOUT 300)     # seconds for a group of one case
set(QUINTAVER_CASE_TIMEOUT 60)       # seconds more for every further case of a group

function(quintaver_write_test_groups)
    cmake_parse_arguments(ARG "" "EXECUTABLE;OUTPUT;WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
    execute_process(
        COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
        WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
        TIMEOUT 60)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the cases of ${ARG_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
    endif()

    # Suites in the order listed, each with its cases.
    set(suites "")
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE " *#.*" "" line "${line}")
        if(line MATCHES "^([^ ].*)\\.$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set("cases_${suite}" "")
        elseif(line MATCHES "^  ([^ ]+)$")
            set(case "${CMAKE_MATCH_1}")
            if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT case MATCHES "^DISABLED_")
                list(APPEND "cases_${suite}" "${case}")
            endif()
        endif()
    endforeach()

    set(content "")
    set(environment "${ARG_ENVIRONMENT}")
    foreach(suite IN LISTS suites)
        set(cases ${cases_${suite}})
        list(LENGTH cases count)
        if(count EQUAL 0)
            continue()
        endif()
        set(chunk ${count})
        if(suite MATCHES "/")
            set(chunk ${QUINTAVER_PARAMETERISED_CHUNK})
        endif()
        math(EXPR parts "(${count} + ${chunk} - 1) / ${chunk}")
        set(part 0)
        while(part LESS parts)
            math(EXPR first "${part} * ${chunk}")
            math(EXPR part "${part} + 1")
            if(parts EQUAL 1)
                set(name "${suite}.*")
                set(filter "${suite}.*")
                set(size ${count})
            else()
                set(name "${suite}.*#${part}")
                list(SUBLIST cases ${first} ${chunk} members)
                list(LENGTH members size)
                list(TRANSFORM members PREPEND "${suite}.")
                string(JOIN ":" filter ${members})
            endif()
            math(EXPR timeout "${QUINTAVER_GROUP_TIMEOUT} + (${size} - 1) * ${QUINTAVER_CASE_TIMEOUT}")
            string(APPEND content
                "add_test([==[${name}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
                "set_tests_properties([==[${name}]==] PROPERTIES"
                " WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
                " ENVIRONMENT [==[${environment}]==]"
                " TIMEOUT ${timeout})\n")
        endwhile()
    endforeach()
    file(WRITE "${ARG_OUTPUT}" "${content}")
endfunction()

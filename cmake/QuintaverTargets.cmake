# One static library per source folder; its sources are the folder's files.
# Usage: quintaver_add_library(<name> [DEPENDS <targets>...])
function(quintaver_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    set(target qv_${name})
    list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
    set(has_cpp FALSE)
    foreach(s IN LISTS sources)
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/libs")
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/libs")
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    endif()
    add_library(quintaver::${name} ALIAS ${target})
endfunction()

# Code that only tests or measures the program: the sanitizers are there for the program's own code, so this
# code is compiled without optimisation and with AddressSanitizer alone (UBSan at -O1 tripled its compile time).
function(quintaver_test_code_options target)
    if(QUINTAVER_SANITIZE)
        target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined)
    endif()
endfunction()

# One test executable per folder under tests/, its cases registered with CTest in groups (see
# cmake/QuintaverTestGroups.cmake) when CTest starts.
# Usage: quintaver_add_test_suite(<name> [LIBS <targets>...])
function(quintaver_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    if(NOT sources)
        return()
    endif()
    set(target test_${name})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE qv_testsupport ${ARG_LIBS})
    quintaver_test_code_options(${target})
    quintaver_add_test_groups(${target}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "QUINTAVER_BUILD_APP_DIR=${QUINTAVER_APP_DIR}")
endfunction()

# Usage: quintaver_add_test_groups(<target> [ENVIRONMENT <k=v>...])
function(quintaver_add_test_groups target)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
    set(script "${PROJECT_SOURCE_DIR}/cmake/QuintaverTestGroups.cmake")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(environment "")
    foreach(entry IN LISTS ARG_ENVIRONMENT)
        string(APPEND environment " [==[${entry}]==]")
    endforeach()
    string(CONCAT content
        "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
        "  if(NOT EXISTS [==[${base}_tests.cmake]==] OR\n"
        "     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
        "     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${script}]==])\n"
        "    include([==[${script}]==])\n"
        "    quintaver_write_test_groups(EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
        "      OUTPUT [==[${base}_tests.cmake]==] WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
        "      ENVIRONMENT${environment})\n"
        "  endif()\n"
        "  include([==[${base}_tests.cmake]==])\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

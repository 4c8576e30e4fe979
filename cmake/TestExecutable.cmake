# gg_test_executable(<name> <source>...
#     LIBRARIES <library>...          what the tests link (GTest's main is added)
#     [INCLUDES <folder>...]          more include folders
#     [DEFINITIONS <NAME=value>...]   compile definitions
#     [RUNS <target>...]              programs the tests start: built before the tests
#     [PACK]                          the tests read the resource pack: GG_RESOURCE_DIR, and the
#                                     pack drawn before the tests
#     [ENVIRONMENT <VAR=value>]       set for every test
#     [TIMEOUT <seconds>])            for each test, in place of CTest's default
#
# Declares one test executable and registers each of its GoogleTest cases with CTest. Nothing
# is optional: a target it names that the build lacks stops the build, it never drops tests.
# (One ENVIRONMENT entry: a list would not survive GoogleTest's discovery.)
function(gg_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PACK" "ENVIRONMENT;TIMEOUT"
                          "LIBRARIES;INCLUDES;DEFINITIONS;RUNS")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    if(arg_INCLUDES)
        target_include_directories(${name} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_PACK)
        target_compile_definitions(${name} PRIVATE GG_RESOURCE_DIR="${GG_RESOURCE_DIR}")
        list(APPEND arg_RUNS resource_pack)
    endif()
    if(arg_RUNS)
        add_dependencies(${name} ${arg_RUNS})
    endif()

    set(properties "")
    if(arg_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_TIMEOUT)
        list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    if(properties)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

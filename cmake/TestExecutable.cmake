# gg_test_executable(<name> <source>...
#     LIBRARIES <library>...          what the tests link (GTest's main is added)
#     [INCLUDES <folder>...]          more include folders
#     [DEFINITIONS <NAME=value>...]   compile definitions
#     [RUNS <target>...]              programs the tests start: built before the tests
#     [PACK]                          the tests read the resource pack: GG_RESOURCE_DIR, and the
#                                     pack drawn before the tests
#     [ENVIRONMENT <VAR=value>]       set for every test
#     [TIMEOUT <seconds>]             for each test, in place of CTest's default
#     [LONG])                         each test takes tens of seconds or minutes: CTest starts
#                                     them ahead of the others (COST), they carry the label
#                                     "long", and the target long_tests builds them
#
# Declares one test executable and registers each of its GoogleTest cases with CTest. Nothing
# is optional: a target it names that the build lacks stops the build, it never drops tests.
# (One ENVIRONMENT entry: a list would not survive GoogleTest's discovery.)
#
# ./scripts/test builds long_tests first and runs the long tests while the rest of the tree
# builds (CTest's -L long), then the others (-LE long).
add_custom_target(long_tests)
function(gg_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PACK;LONG" "ENVIRONMENT;TIMEOUT"
                          "LIBRARIES;INCLUDES;DEFINITIONS;RUNS")
    # The sources compile as a library of their own, which waits for nothing the tests only
    # start or read: with Ninja they compile alongside the game and the pack, and only the
    # executable (its link) waits for those.
    set(objects ${name}_objects)
    add_library(${objects} OBJECT ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${objects} PUBLIC ${arg_LIBRARIES} GTest::gtest_main)
    if(arg_INCLUDES)
        target_include_directories(${objects} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_DEFINITIONS)
        target_compile_definitions(${objects} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_PACK)
        target_compile_definitions(${objects} PRIVATE GG_RESOURCE_DIR="${GG_RESOURCE_DIR}")
        list(APPEND arg_RUNS resource_pack)
    endif()
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${objects})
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
    if(arg_LONG)
        list(APPEND properties LABELS long COST 1000)
        add_dependencies(long_tests ${name})
    endif()
    if(properties)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

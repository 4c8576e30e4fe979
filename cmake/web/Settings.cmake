# Initial cache of the browser build (scripts/web passes it with -C): the game and its engine,
# without the tests or benchmarks (the resource generator is left out of every browser build:
# the pack comes from a desktop build). Warnings are the desktop build's to stop at.
set(GG_WERROR OFF CACHE BOOL "Stop the build at any compiler warning")
set(GG_BUILD_TESTS OFF CACHE BOOL "Build the tests")
set(GG_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")

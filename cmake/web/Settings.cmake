# Initial cache of the browser build (scripts/web passes it with -C): the game and its engine,
# without the resource generator (the pack comes from a desktop build), the tests or benchmarks.
set(GG_PARTS "engine/core;engine/render;engine/platform;engine/widgets;progress;services;hero;city;ui;game;app"
    CACHE STRING "Folders to build")
set(GG_BUILD_TESTS OFF CACHE BOOL "Build the tests")
set(GG_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")

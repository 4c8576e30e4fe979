# Link settings of the page build: one thread, a growing heap, the save folder on the browser's
# storage (IDBFS), a file system for the resource pack that web/index.html loads beside the game,
# and Asyncify so that the desktop frame loop hands each frame back to the browser.
set(GG_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the page")

# SDL2_ttf's FreeType and SDL2_image's libwebp are private dependencies of the static libraries.
target_link_libraries(giant-guard PRIVATE ${GG_WEB_PREFIX}/lib/libfreetype.a
    ${GG_WEB_PREFIX}/lib/libwebp.a)
target_link_options(giant-guard PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
    -sASYNCIFY=1
    -sASYNCIFY_IGNORE_INDIRECT=1
    # Only the frame loop waits for the browser; SDL is told not to (engine/platform/Runner.cpp).
    -sASYNCIFY_REMOVE=@${CMAKE_CURRENT_LIST_DIR}/asyncify-remove.json
    -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME=0
    # What SDL's audio and timers call in the page (a file: the names start with a dollar sign).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-functions.json
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
)
set_target_properties(giant-guard PROPERTIES SUFFIX ".js")

# The browser build with emscripten: the engine, the game, the shared GL renderer and the web
# backend, linked into tidepath.js + tidepath.wasm + tidepath.data (the packed assets) beside
# index.html. Compiled libraries come from build/web-deps (scripts/web-setup.sh).
set(TIDEPATH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "pugixml and libcrypto built for wasm")
if(NOT EXISTS "${TIDEPATH_WEB_DEPS}/lib/libcrypto.a" OR NOT EXISTS "${TIDEPATH_WEB_DEPS}/lib/libpugixml.a")
  message(FATAL_ERROR "no wasm libraries in ${TIDEPATH_WEB_DEPS}: run scripts/web-setup.sh")
endif()
if(NOT EXISTS "${TIDEPATH_WEB_DEPS}/include/stb/stb_image.h")
  message(FATAL_ERROR "no stb headers in ${TIDEPATH_WEB_DEPS}/include/stb: run scripts/web-setup.sh")
endif()

set(src "${CMAKE_SOURCE_DIR}/src")
file(GLOB_RECURSE web_srcs CONFIGURE_DEPENDS
  "${src}/platform/*.cpp" "${src}/session/*.cpp" "${src}/hazards/*.cpp" "${src}/profile/*.cpp"
  "${src}/ui/*.cpp" "${src}/services/*.cpp")
list(FILTER web_srcs EXCLUDE REGEX "/platform/sdl/")
# platform/gl/ (the GL renderer's ES path) comes with the glob; from the desktop folder only
# the file-based analytics, no SDL.
list(APPEND web_srcs "${src}/platform/sdl/DesktopAnalytics.cpp"
  "${src}/app/Registration.cpp" "${src}/app/AppScene.cpp" "${src}/app/AppDemoScene.cpp"
  "${src}/app/DemoSolution.cpp" "${src}/app/web/WebMain.cpp")

# The packed assets come from a mirror of assets/ with its JSON compacted (stage-assets.mjs).
find_program(NODE node REQUIRED)
set(web_staged "${CMAKE_BINARY_DIR}/packed-assets")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packed-assets.stamp"
  COMMAND "${NODE}" "${src}/platform/web/stage-assets.mjs" "${CMAKE_SOURCE_DIR}/assets" "${web_staged}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/packed-assets.stamp"
  DEPENDS ${web_assets} "${src}/platform/web/stage-assets.mjs"
  VERBATIM)
add_custom_target(tidepath_packed_assets DEPENDS "${CMAKE_BINARY_DIR}/packed-assets.stamp")

add_executable(tidepath ${web_srcs})
add_dependencies(tidepath tidepath_packed_assets)
set_target_properties(tidepath PROPERTIES SUFFIX ".js")
target_include_directories(tidepath PRIVATE "${src}")
# Only these folders of the system's headers: GLM, nlohmann-json, stb (as installed).
target_include_directories(tidepath SYSTEM PRIVATE "${TIDEPATH_WEB_DEPS}/include" "${TIDEPATH_WEB_DEPS}/include/stb")
target_compile_definitions(tidepath PRIVATE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL
  TIDEPATH_SAVE_KEY="${TIDEPATH_SAVE_KEY}"
  TIDEPATH_STORE_URL="${TIDEPATH_STORE_URL}"
  TIDEPATH_SUPPORT_EMAIL="${TIDEPATH_SUPPORT_EMAIL}"
  TIDEPATH_SOURCE_ASSETS="/assets" TIDEPATH_INSTALLED_ASSETS="/assets")
# libc++ 14 warns on every coroutine that its experimental header is going away.
target_compile_options(tidepath PRIVATE -O3 -Wno-deprecated-experimental-coroutine)
target_link_libraries(tidepath PRIVATE "${TIDEPATH_WEB_DEPS}/lib/libpugixml.a" "${TIDEPATH_WEB_DEPS}/lib/libcrypto.a")
set(font_dir /usr/share/fonts/truetype/dejavu)
# -DTIDEPATH_WEB_EXTRA_LINK=--profiling-funcs keeps function names for the browser's profiler.
target_link_options(tidepath PRIVATE -O3 ${TIDEPATH_WEB_EXTRA_LINK}
  "--extern-pre-js=${src}/platform/web/compile-hint.js"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_tp_probe,_tp_hit,_tp_page_hide,_tp_page_show,_tp_page_cover,_tp_time_with_gpu,_tp_text_edit,_tp_text_submit,_tp_storage_loaded]
  "--preload-file=${web_staged}@/assets"
  "--preload-file=${font_dir}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "--preload-file=${font_dir}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
configure_file("${src}/platform/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
# What installs the page on a phone: the manifest and the icons (tools/make_web_icons.py).
configure_file("${src}/platform/web/manifest.webmanifest" "${CMAKE_BINARY_DIR}/manifest.webmanifest" COPYONLY)
file(GLOB web_icons CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Web/*.png")
foreach(icon ${web_icons})
  get_filename_component(icon_name "${icon}" NAME)
  configure_file("${icon}" "${CMAKE_BINARY_DIR}/icons/${icon_name}" COPYONLY)
endforeach()
# Then the service worker with the digest of each file and the compressed copies.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
  COMMAND "${NODE}" "${src}/platform/web/package.mjs" "${CMAKE_BINARY_DIR}"
  DEPENDS tidepath "${src}/platform/web/package.mjs" "${src}/platform/web/sw.js" "${src}/platform/web/index.html"
    "${src}/platform/web/manifest.webmanifest" ${web_icons}
  VERBATIM)
add_custom_target(tidepath_web_files ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
# The packed assets are made at link time: relink when any of them changes.
set_property(TARGET tidepath APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_BINARY_DIR}/packed-assets.stamp;${src}/platform/web/index.html;${src}/platform/web/compile-hint.js")

# The web edition in build/web/: the core compiled by Emscripten (src/web, a project of its own built
# through emcmake), then the site assembled around it by ui/build-web.mjs. Left out, with a warning, where
# Emscripten is not installed (scripts/setup installs it).
option(VELMORA_WEB "build the web edition into web/ of the build folder (needs emscripten)" ON)
find_program(VELMORA_EMCMAKE emcmake)
set(VELMORA_WEB_BUILT OFF CACHE INTERNAL "whether this build makes the web edition")
if(NOT VELMORA_WEB)
  return()
endif()
if(NOT VELMORA_EMCMAKE OR NOT VELMORA_NODE OR NOT EXISTS ${PROJECT_SOURCE_DIR}/ui/node_modules/esbuild)
  message(WARNING "The web edition is left out: it needs emscripten, node and the interface's packages (scripts/setup).")
  return()
endif()

include(ExternalProject)
set(VELMORA_CORE_DIR ${CMAKE_BINARY_DIR}/wasm CACHE INTERNAL "the WebAssembly core")
# Emscripten's tools import Debian's acorn, which a node from elsewhere does not look for by itself.
set(em_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(velmora_core_wasm
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/web
  BINARY_DIR ${VELMORA_CORE_DIR}
  CONFIGURE_COMMAND ${em_env} ${VELMORA_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DVELMORA_UNICODE_TABLES=${VELMORA_UNICODE_TABLES}
    -DVELMORA_VERSION=${PROJECT_VERSION}
    -DVELMORA_APP_ID=${VELMORA_APP_ID}
    -DVELMORA_DATA_URL=${VELMORA_DATA_URL}
    -DVELMORA_SITE_NAME=${VELMORA_SITE_NAME}
  BUILD_COMMAND ${em_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VELMORA_CORE_DIR}/velmora-core.js ${VELMORA_CORE_DIR}/velmora-core.wasm
  DEPENDS velmora_support)

set(VELMORA_WEB_DIR ${CMAKE_BINARY_DIR}/web CACHE INTERNAL "the web edition's site")
file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ui/web/*.js)
set(ui_files)
foreach(file IN LISTS VELMORA_UI_FILES)
  list(APPEND ui_files ${VELMORA_UI_DIST}${file})
endforeach()
add_custom_command(
  OUTPUT ${VELMORA_WEB_DIR}/service-worker.js
  COMMAND ${VELMORA_NODE} build-web.mjs --dist ${VELMORA_UI_DIST} --core ${VELMORA_CORE_DIR}
          --data ${CMAKE_BINARY_DIR}/resources/data --icons ${PROJECT_SOURCE_DIR}/icons
          --facts ${CMAKE_BINARY_DIR}/build-facts.json --out ${VELMORA_WEB_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/ui
  DEPENDS ${PROJECT_SOURCE_DIR}/ui/build-web.mjs ${web_sources} ${ui_files}
          ${VELMORA_CORE_DIR}/velmora-core.js ${VELMORA_CORE_DIR}/velmora-core.wasm velmora_core_wasm velmora_seed_data
  COMMENT "Assembling the web edition"
  VERBATIM)
add_custom_target(velmora_web ALL DEPENDS ${VELMORA_WEB_DIR}/service-worker.js)
set(VELMORA_WEB_BUILT ON CACHE INTERNAL "whether this build makes the web edition")

# The web page tested in a real Chromium, among this build's tests: the site
# is built by emscripten in a folder of this build (web-build, web-site), from
# this build's shipped files, and its pictures are compared with this build's
# headless program. The test's node modules come from the npm registry, as
# tests/web/package-lock.json fixes them.

set(ZQ_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    CACHE FILEPATH "emscripten's CMake toolchain file")
find_program(ZQ_NODE NAMES node nodejs)
find_program(ZQ_NPM npm)
find_program(ZQ_CHROMIUM NAMES chromium chromium-browser)

if(NOT (ZQ_NODE AND ZQ_NPM AND ZQ_CHROMIUM AND EXISTS ${ZQ_EMSCRIPTEN_TOOLCHAIN}))
  message(STATUS "The web page is not tested: it needs node, npm, chromium and emscripten (scripts/install-deps)")
  add_test(NAME web_page COMMAND sh -c
    "echo 'web page not tested: node, npm, chromium or emscripten missing (scripts/install-deps)'; exit 77")
  set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()

include(ExternalProject)
set(ZQ_WEB_TEST_SITE ${CMAKE_BINARY_DIR}/web-site)
ExternalProject_Add(web_site
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-build
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${ZQ_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
             -DZQ_SHIPPED_DATA_DIR=${CMAKE_BINARY_DIR}/data -DZQ_WEB_SITE_DIR=${ZQ_WEB_TEST_SITE}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS program_data)

set(ZQ_WEB_TEST_MODULES ${CMAKE_BINARY_DIR}/web-tests)
file(MAKE_DIRECTORY ${ZQ_WEB_TEST_MODULES})
add_custom_command(
  OUTPUT ${ZQ_WEB_TEST_MODULES}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/web/package.json
          ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json ${ZQ_WEB_TEST_MODULES}/
  COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
          ${ZQ_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${ZQ_WEB_TEST_MODULES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/package.json ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json
  VERBATIM)
add_custom_target(web_test_modules ALL DEPENDS ${ZQ_WEB_TEST_MODULES}/node_modules/.package-lock.json)

add_test(NAME web_keys COMMAND ${ZQ_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/keys.test.js)
add_test(NAME web_page
  COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/page.test.js)
# What the page keeps: tabs, page addresses, full storage, leaving, names.
add_test(NAME web_keeping
  COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/keeping.test.js)
# The page as a class uses it, in three entries that run side by side (a
# test added to classroom.test.js must match one of the patterns): touch,
# keyboard alone and loading; pictures and share links; offline, screen
# readers and reading a plot.
set(ZQ_CLASSROOM_PARTS
  "input=key pad|Ctrl\\+M|Alt, Ctrl|is named on the picture|slow network|stamp_site"
  "sharing=Save picture|share link|shared file"
  "reading=network gone|accessibility tree|on a plot reads")
set(ZQ_CLASSROOM_TESTS)
foreach(part ${ZQ_CLASSROOM_PARTS})
  string(REGEX MATCH "^[a-z]+" name "${part}")
  string(REGEX REPLACE "^[a-z]+=" "" pattern "${part}")
  add_test(NAME web_classroom_${name}
    COMMAND ${ZQ_NODE} --test --test-concurrency=1 --test-name-pattern=${pattern}
            ${CMAKE_SOURCE_DIR}/tests/web/classroom.test.js)
  list(APPEND ZQ_CLASSROOM_TESTS web_classroom_${name})
endforeach()
# What a screen reader hears, screen by screen and through a lesson.
add_test(NAME web_reader
  COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/reader.test.js)
# A new build put in place replaces the old one whole.
add_test(NAME web_update
  COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/update.test.js)
# The page in Firefox too, where it is installed.
find_program(ZQ_FIREFOX NAMES firefox-esr firefox)
if(ZQ_FIREFOX)
  add_test(NAME web_firefox
    COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/firefox.test.js)
else()
  add_test(NAME web_firefox COMMAND sh -c
    "echo 'the page is not tested in Firefox: firefox-esr is missing (scripts/install-deps)'; exit 77")
  set_tests_properties(web_firefox PROPERTIES SKIP_RETURN_CODE 77)
endif()
# The page on every screen, in three entries that run side by side (a test
# added to layout.test.js must match one of the patterns): the picture's
# scaling and fullscreen; the buttons' first clicks; the key pad on phones.
set(ZQ_LAYOUT_PARTS
  "picture=keeps every pixel|fullscreen fills"
  "clicks=first real click"
  "keypad=key pad at|by taps alone")
foreach(part ${ZQ_LAYOUT_PARTS})
  string(REGEX MATCH "^[a-z]+" name "${part}")
  string(REGEX REPLACE "^[a-z]+=" "" pattern "${part}")
  add_test(NAME web_layout_${name}
    COMMAND ${ZQ_NODE} --test --test-concurrency=1 --test-name-pattern=${pattern}
            ${CMAKE_SOURCE_DIR}/tests/web/layout.test.js)
  list(APPEND ZQ_CLASSROOM_TESTS web_layout_${name})
endforeach()
# A waiting plot heard: the page plays the samples zqtool listen writes.
add_test(NAME web_sound
  COMMAND ${ZQ_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/sound.test.js)
# make serve's server: another port when the one asked for is busy.
add_test(NAME web_serve COMMAND ${ZQ_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/serve.test.js)
set(ZQ_WEB_TEST_BROWSERS web_page web_keeping web_update web_sound web_reader ${ZQ_CLASSROOM_TESTS})
if(ZQ_FIREFOX)
  list(APPEND ZQ_WEB_TEST_BROWSERS web_firefox)
endif()
# They take the longest, so ctest -j starts them first (their COST) and the
# short tests fill in around them, not after them.
set_tests_properties(${ZQ_WEB_TEST_BROWSERS} PROPERTIES
  TIMEOUT 600 COST 20
  ENVIRONMENT "NODE_PATH=${ZQ_WEB_TEST_MODULES}/node_modules;ZQ_WEB_SITE=${ZQ_WEB_TEST_SITE};ZQ_PROGRAM=$<TARGET_FILE:zqgraph>;ZQ_TOOL=$<TARGET_FILE:zqtool>;ZQ_DATA_DIR=${CMAKE_BINARY_DIR}/data;ZQ_CHROMIUM=${ZQ_CHROMIUM};ZQ_FIREFOX=${ZQ_FIREFOX}")
# The site carries zqgraph's licence and the acknowledgements the bundled
# Hershey font data asks for.
add_test(NAME web_site_licences
  COMMAND sh -c "grep -q '^License: Expat$' \"$1\" && grep -q 'A. V. Hershey' \"$1\" && grep -q 'James Hurt' \"$1\""
          sh ${ZQ_WEB_TEST_SITE}/copyright.txt)

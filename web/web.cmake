# The web page: the same program built to WebAssembly with emscripten, and the
# site around it. Configured with emscripten's toolchain file, in a build
# folder of its own (make web); the shipped files come from a native build.
#
#   ZQ_SHIPPED_DATA_DIR  folder with ZQCAL.DAT, ZQ_INTRO.TXT and ZQ_INSTR.TXT
#   ZQ_WEB_SITE_DIR      where index.html and its files are put together

set(ZQ_SHIPPED_DATA_DIR "" CACHE PATH "Folder of the shipped ZQCAL.DAT, ZQ_INTRO.TXT and ZQ_INSTR.TXT")
set(ZQ_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web site is put together")
set(HERSHEY_FONT_DIR /usr/share/hershey-fonts CACHE PATH "Folder of the Hershey .jhf fonts")
set(CONSOLE_FONT_DIR /usr/share/consolefonts CACHE PATH "Folder of the PSF console fonts")

set(ZQ_SHIPPED_FILES ZQCAL.DAT ZQ_INTRO.TXT ZQ_INSTR.TXT)
foreach(name ${ZQ_SHIPPED_FILES})
  if(NOT EXISTS ${ZQ_SHIPPED_DATA_DIR}/${name})
    message(FATAL_ERROR "The web build embeds ${name}: set ZQ_SHIPPED_DATA_DIR to a native build's data folder")
  endif()
endforeach()
set(ZQ_STROKED_FACES rowmant rowmans futural gothiceng)

# The same layers as the native program, built by emscripten: everything
# but the native hosts, entry point and tool. Every source sees the library
# gaps first; exceptions carry the program's halt to its entry point.
# Conversions to integers saturate in one instruction (every browser with
# WebAssembly's sign extension has them) instead of a range test around a
# trapping one; both give the same integers wherever C++ defines one. Filling
# and copying memory are one instruction each (memory.fill, memory.copy)
# rather than a loop, or a call out to JavaScript for a large copy: clearing
# a graphics page is a good part of a short plot.
set(ZQ_WEB_CODE_OPTIONS -O3 -mnontrapping-fptoint -mbulk-memory)
# Emulated exceptions route every call that may throw through JavaScript
# where a catch or a destructor waits above it, and ASYNCIFY then counts each
# such call as one that may wait. The program catches its halt only where it
# ends (the web host never asks the unsaved work to be saved or kept, whose
# callers catch too): everywhere else a halt passes straight through, and the
# destructors it skips do not matter, as the program then ends. The name is
# shell::RunProgram's, mangled; the page's tests of full storage fail when it
# names nothing.
set(ZQ_WEB_CATCHERS _ZN5shell10RunProgramERN8platform4HostE)
list(APPEND ZQ_WEB_CODE_OPTIONS "SHELL:-s EXCEPTION_CATCHING_ALLOWED=[${ZQ_WEB_CATCHERS}]")
add_compile_options(${ZQ_WEB_CODE_OPTIONS} -fexceptions
                    "SHELL:-include ${CMAKE_SOURCE_DIR}/web/library_gaps.hpp")
set(ZQ_STRICT_WARNINGS "")
add_subdirectory(${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/layers)

# Emscripten's own tools need Debian's node modules, where a node from
# elsewhere does not look.
set(ZQ_NODE_MODULES /usr/share/nodejs CACHE PATH "Folder of Debian's node modules")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZQ_NODE_MODULES})

add_executable(zqgraph_web ${CMAKE_SOURCE_DIR}/src/host/web_host.cpp
                           ${CMAKE_SOURCE_DIR}/src/entry/zqgraph_web.cpp)
target_link_libraries(zqgraph_web PRIVATE zq_shell zq_fixed_clock zq_window_picture)

# The fonts sit where the native program reads them; the shipped files in a
# folder of their own, copied into the user's folder when missing.
set(WEB_EMBEDDED)
set(WEB_EMBED_OPTIONS)
foreach(face ${ZQ_STROKED_FACES})
  list(APPEND WEB_EMBEDDED ${HERSHEY_FONT_DIR}/${face}.jhf)
  list(APPEND WEB_EMBED_OPTIONS "SHELL:--embed-file ${HERSHEY_FONT_DIR}/${face}.jhf@/usr/share/hershey-fonts/${face}.jhf")
endforeach()
foreach(name ${ZQ_SHIPPED_FILES})
  list(APPEND WEB_EMBEDDED ${ZQ_SHIPPED_DATA_DIR}/${name})
  list(APPEND WEB_EMBED_OPTIONS "SHELL:--embed-file ${ZQ_SHIPPED_DATA_DIR}/${name}@/shipped/${name}")
endforeach()

# ASYNCIFY makes every function that may be on the stack at a wait able to
# stop and resume, at a cost on every call. Allocation, strings, formatting
# into a buffer and the standard library's throws never wait, though its
# analysis cannot tell (operator new may call a new-handler, which this
# program never sets; printf writes through a pointer): left out, the drawing
# primitives and labels under a plot need none of that cost, nor does the
# key test a drawing makes after every step need it for finding the host.
set(ZQ_ASYNCIFY_NEVER_WAITS ${CMAKE_BINARY_DIR}/asyncify_never_waits.txt)
file(WRITE ${ZQ_ASYNCIFY_NEVER_WAITS} "operator new*\nstd::__2::__throw_*\nplatform::TheMachine*\nplatform::OutText*\ngraphics::FrameText*\nhost::WebHost::Show*\nhost::TurnChangedRows*\nplatform::RecorderInstalled*\nplatform::TellRecorder*\nplatform::TheHost*\nstd::__2::basic_string*\nprintf_core\nvsnprintf\nsnprintf\n")

target_link_options(zqgraph_web PRIVATE
  ${ZQ_WEB_CODE_OPTIONS} -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "SHELL:-s ASYNCIFY_REMOVE=@${ZQ_ASYNCIFY_NEVER_WAITS}"
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  # Renames and removals in the kept folder wait for the page (web/program_folder.js).
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/kept_folder_calls.js"
  "SHELL:-s ASYNCIFY_IMPORTS=__syscall_rename,__syscall_renameat,__syscall_unlink,__syscall_unlinkat"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_zq_listable_file_name,_zq_readout_at,_zq_trace,_zq_play_plot"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,lengthBytesUTF8,stringToUTF8,UTF8ToString"
  ${WEB_EMBED_OPTIONS})
set_target_properties(zqgraph_web PROPERTIES
  OUTPUT_NAME zqgraph
  RUNTIME_OUTPUT_DIRECTORY ${ZQ_WEB_SITE_DIR}
  LINK_DEPENDS "${WEB_EMBEDDED};${CMAKE_SOURCE_DIR}/web/kept_folder_calls.js")

# The page around the program.
# The service worker keeps them for visits without the network; the manifest
# and the icon make the page installable. index.html and sw.js are written
# last, by the stamp below.
# The page's modules: main.js joins the others.
set(WEB_PAGE_MODULES main.js page_state.js page_keys.js typed_keys.js keys.js layout.js keypad.js
                     key_pad_button.js program_calls.js program_folder.js folder_start.js one_tab.js
                     shared_file.js file_buttons.js open_file.js plot_readout.js plot_sound.js reader.js
                     reader_region.js start.js offline_copy.js build_files.js kept_folder.js share_link.js
                     lasting_storage.js)
set(WEB_PAGE_FILES page.css not_started.js ${WEB_PAGE_MODULES} manifest.webmanifest)
set(WEB_PAGE_OUTPUTS)
foreach(name ${WEB_PAGE_FILES})
  add_custom_command(
    OUTPUT ${ZQ_WEB_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${name} ${ZQ_WEB_SITE_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${name}
    VERBATIM)
  list(APPEND WEB_PAGE_OUTPUTS ${ZQ_WEB_SITE_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${ZQ_WEB_SITE_DIR}/zqgraph.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/zqgraph.svg ${ZQ_WEB_SITE_DIR}/zqgraph.svg
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/zqgraph.svg
  VERBATIM)
list(APPEND WEB_PAGE_OUTPUTS ${ZQ_WEB_SITE_DIR}/zqgraph.svg)

# The licences of what the site carries: the Hershey font data's licence asks
# that its acknowledgements travel with the data.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${ZQ_WEB_SITE_DIR}/copyright.txt @ONLY)

# Every file of a build reaches the browser with the others of that build:
# the page names each by its content, and the service worker keeps each build
# apart (web/stamp_site.py).
find_program(ZQ_PYTHON NAMES python3 REQUIRED)
set(ZQ_WEB_STAMP ${CMAKE_BINARY_DIR}/site-stamped)
add_custom_command(
  OUTPUT ${ZQ_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
          ${ZQ_WEB_SITE_DIR}/
  COMMAND ${ZQ_PYTHON} ${CMAKE_SOURCE_DIR}/web/stamp_site.py ${ZQ_WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_WEB_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
          ${CMAKE_SOURCE_DIR}/web/stamp_site.py ${WEB_PAGE_OUTPUTS} zqgraph_web
          ${CMAKE_SOURCE_DIR}/packaging/copyright
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${ZQ_WEB_STAMP})

# Holds every #include of the layers' sources, and of the headers in their
# folders, to the folders their layers use (LAYERS, written by the build):
# a screen that includes another screen, or a layer that reaches up, fails.
# Our own headers count in either spelling, "folder/x.hpp" or <folder/x.hpp>,
# and a header under a folder's private/ belongs to that folder alone. The
# entry points (entry/) are the top: they may include what their program uses.
#   cmake -DLAYERS=build/layers.cmake -DSOURCE_ROOT=src -P check-layers.cmake
cmake_minimum_required(VERSION 3.20)
include(${LAYERS})

set(failures "")

# Every folder of ours, layer or not: an include of one of them is checked,
# any other (<sys/stat.h>, <SDL.h>) is the system's.
file(GLOB ourFolders LIST_DIRECTORIES true RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)

# Adds to failures each #include of the files that names a folder outside
# the allowed ones, or another folder's private header.
function(check_includes files allowedFolders who)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_ROOT} ${file})
    string(REGEX REPLACE "/.*" "" ownFolder "${relative}")
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^/\">]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">].*" "\\1" path "${line}")
      string(REGEX REPLACE "/.*" "" used "${path}")
      if(NOT used IN_LIST ourFolders)
        continue()
      endif()
      if(NOT used IN_LIST allowedFolders)
        list(APPEND failures "${file}: ${line} (${who} uses ${allowedFolders})")
      elseif(path MATCHES "/private/" AND NOT used STREQUAL ownFolder)
        list(APPEND failures "${file}: ${line} (private to ${used}/)")
      endif()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

foreach(layer ${ZQ_LAYERS})
  set(folder ${ZQ_LAYER_${layer}_FOLDER})
  set(allowed ${ZQ_LAYER_${layer}_USES})
  set(files ${ZQ_LAYER_${layer}_SOURCES})
  # A folder's headers belong to every layer built from it; they are held to
  # the widest of those layers' uses, collected below.
  list(APPEND ZQ_FOLDER_${folder}_USES ${allowed})
  check_includes("${files}" "${allowed}" ${layer})
  list(APPEND folders ${folder})
endforeach()

# A source file under src/ that no layer builds is never checked: refused.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.cpp)
foreach(layer ${ZQ_LAYERS})
  foreach(file ${ZQ_LAYER_${layer}_SOURCES})
    file(RELATIVE_PATH relative ${SOURCE_ROOT} ${file})
    list(REMOVE_ITEM sources ${relative})
  endforeach()
endforeach()
foreach(file ${sources})
  list(APPEND failures "${SOURCE_ROOT}/${file}: built by no layer the check knows")
endforeach()

list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  file(GLOB_RECURSE headers ${SOURCE_ROOT}/${folder}/*.hpp)
  set(allowed ${ZQ_FOLDER_${folder}_USES})
  check_includes("${headers}" "${allowed}" ${folder})
endforeach()

if(failures)
  # One line each, as written: an error message would be wrapped.
  foreach(failure ${failures})
    message(NOTICE "${failure}")
  endforeach()
  list(LENGTH failures count)
  message(FATAL_ERROR "${count} faults in the layering")
endif()
list(LENGTH ZQ_LAYERS count)
message(STATUS "${count} layers include only what they use")

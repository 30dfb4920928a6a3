# Holds every #include of the layers' sources, and of the headers in their
# folders, to the folders their layers use (LAYERS, written by the build):
# a screen that includes another screen, or a layer that reaches up, fails.
#   cmake -DLAYERS=build/layers.cmake -DSOURCE_ROOT=src -P check-layers.cmake
cmake_minimum_required(VERSION 3.20)
include(${LAYERS})

set(failures "")

# Adds to failures each #include of the files that names a folder outside
# the allowed ones.
function(check_includes files allowedFolders who)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowedFolders)
        list(APPEND failures "${file}: ${line} (${who} uses ${allowedFolders})")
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

list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  file(GLOB_RECURSE headers ${SOURCE_ROOT}/${folder}/*.hpp)
  set(allowed ${ZQ_FOLDER_${folder}_USES})
  check_includes("${headers}" "${allowed}" ${folder})
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes across the layers:\n${text}")
endif()
list(LENGTH ZQ_LAYERS count)
message(STATUS "${count} layers include only what they use")

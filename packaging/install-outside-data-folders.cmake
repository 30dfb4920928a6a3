# Run by cmake --install before anything is written: stops an install that
# would put files into the data folder where the installed command keeps the
# installing user's files ($XDG_DATA_HOME/zqgraph, else
# ~/.local/share/zqgraph), or straight into the folder ZQ_DIR names.
# ZQ_INSTALLED_FOLDERS lists the folders installed into, under the prefix.

# The path with every link in its existing part resolved, so a link to the
# data folder is seen for what it is.
function(resolved path out)
  cmake_path(ABSOLUTE_PATH path NORMALIZE)
  set(rest "")
  while(NOT EXISTS "${path}" AND NOT path STREQUAL "/")
    cmake_path(GET path FILENAME name)
    cmake_path(GET path PARENT_PATH path)
    set(rest "/${name}${rest}")
  endwhile()
  file(REAL_PATH "${path}" path)
  string(REGEX REPLACE "/+$" "" path "${path}${rest}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

if("$ENV{XDG_DATA_HOME}" MATCHES "^/")
  set(data_folder "$ENV{XDG_DATA_HOME}/zqgraph")
elseif(NOT "$ENV{HOME}" STREQUAL "")
  set(data_folder "$ENV{HOME}/.local/share/zqgraph")
else()
  set(data_folder "")
endif()

set(problem "")
foreach(folder ${ZQ_INSTALLED_FOLDERS})
  resolved("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}" destination)
  if(NOT data_folder STREQUAL "")
    resolved("${data_folder}" data)
    string(FIND "${destination}/" "${data}/" at)
    if(at EQUAL 0)
      set(problem "${destination} is in ${data_folder}, the data folder where zqgraph keeps your files")
      break()
    endif()
  endif()
  if(NOT "$ENV{ZQ_DIR}" STREQUAL "")
    resolved("$ENV{ZQ_DIR}" chosen)
    if(destination STREQUAL chosen)
      set(problem "${destination} is the folder ZQ_DIR names, where zqgraph keeps your files")
      break()
    endif()
  endif()
endforeach()
if(NOT problem STREQUAL "")
  message(FATAL_ERROR "zqgraph: nothing was installed: ${problem}. Choose another PREFIX.")
endif()

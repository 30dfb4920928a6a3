# Fails when a C++ source of the project is not laid out as clang-format lays
# it out under the project's .clang-format (hand-laid tables sit between
# "clang-format off" and "clang-format on" comments).
# cmake -DROOT=<checkout> -P check-format.cmake
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is missing (scripts/install-deps installs it)")
endif()
set(files)
foreach(folder src tests bench fuzz packaging data web)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.hpp)
  list(APPEND files ${found})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not laid out as .clang-format says; clang-format -i mends these:\n${report}")
endif()
list(LENGTH files count)
message(STATUS "${count} sources are laid out as .clang-format says")

# The layer check on a small tree with one fault of each kind: it must fail
# and name each, and pass over what is allowed.
#   cmake -DCHECK=scripts/check-layers.cmake -DFIXTURE=tests/layers/fixture -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DFIXTURE=${FIXTURE} -DLAYERS=${FIXTURE}/layers.cmake
          -DSOURCE_ROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with faults:\n${output}")
endif()
set(expected
  "low/upward.cpp: #include <high/high.hpp>"
  "high/high.cpp: #include <low/private/inner.hpp> (private to low/)"
  "low/orphan.cpp: built by no layer")
foreach(text ${expected})
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not report \"${text}\":\n${output}")
  endif()
endforeach()
set(allowed "low/low.cpp:" "high/high.hpp:" "<sys/stat.h>" "#  include \"low/low.hpp\"")
foreach(text ${allowed})
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The check refused \"${text}\", which is allowed:\n${output}")
  endif()
endforeach()

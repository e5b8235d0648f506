# The folders of pelmora-calc's library include one another one way only:
#   commands  ->  arguments, output, terminal
#   arguments ->  output (the formats)
#   output    ->  (none of the three others)
#   terminal  ->  (none)
# Run as cmake -DROOT=<a tree holding cli/> -P check-layers.cmake; every include that goes
# the other way is named, and the run fails.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT: the tree whose cli/ folder is checked")
endif()

set(forbidden_arguments commands terminal)
set(forbidden_output arguments commands terminal)
set(forbidden_terminal arguments commands output)

# Includes of output that still go up, each "file -> folder": the row writer, the columns
# and the text report take their rows from the calculation and their white points from the
# arguments. None may be added; each goes when the output has its own row type.
set(known
  "cli/output/Columns.h -> commands"
  "cli/output/RowWriter.h -> arguments"
  "cli/output/RowWriter.h -> commands"
  "cli/output/TextReport.h -> commands"
  "cli/output/TextReport.cpp -> arguments")

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/cli/*.h ${ROOT}/cli/*.cpp)
set(wrong "")
set(checked 0)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^cli/([a-z]+)/")
    continue()
  endif()
  set(layer ${CMAKE_MATCH_1})
  if(NOT DEFINED forbidden_${layer})
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]cli/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]cli/([a-z]+)/.*" "\\1" target "${line}")
    if(target IN_LIST forbidden_${layer})
      if(NOT "${source} -> ${target}" IN_LIST known)
        string(APPEND wrong "\n  ${source}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources of cli/arguments, cli/output or cli/terminal under ${ROOT}")
endif()
if(wrong)
  message(FATAL_ERROR "includes against the layers (see check-layers.cmake):${wrong}")
endif()
message(STATUS "${checked} sources include only the layers below them")

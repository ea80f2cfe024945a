# Fails unless the shared library LIBRARY exports exactly the three routines
# of quicksort.h, as nm (NM) lists its dynamic symbols.
execute_process(COMMAND ${NM} -D --defined-only --demangle ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line ${lines})
  # "address type name": the name may hold spaces.
  string(REGEX REPLACE "^[0-9a-f]* [A-Za-z] " "" name "${line}")
  list(APPEND exported "${name}")
endforeach()
list(SORT exported)
set(expected "partition(int*, int, int)" "qs(int*, int, int)" "quickSort(int*, int, int)")
if(NOT exported STREQUAL expected)
  string(REPLACE ";" "\n  " exported "${exported}")
  message(FATAL_ERROR "${LIBRARY} exports, besides or instead of qs, quickSort and partition:\n  ${exported}")
endif()

# Fails unless the files installed below PREFIX are exactly those that the
# first code block after "--prefix DIR` puts" in DOCUMENT lists, one path a
# line, with the build type's name in lower case where DOCUMENT says release.
# The Python package's lines count only where WITH_PYTHON says the build
# has it.
# usage: cmake -DPREFIX=DIR -DDOCUMENT=FILE -DBUILD_TYPE=TYPE -DWITH_PYTHON=ON|OFF
#          -P installed_files.cmake
file(READ "${DOCUMENT}" text)
string(FIND "${text}" "--prefix DIR` puts" at)
if(at LESS 0)
  message(FATAL_ERROR "${DOCUMENT} does not say what the install puts")
endif()
string(SUBSTRING "${text}" ${at} -1 text)
string(REGEX MATCH "```\n([^`]*)```" block "${text}")
string(STRIP "${CMAKE_MATCH_1}" listed)
string(REPLACE "\n" ";" listed "${listed}")
string(TOLOWER "${BUILD_TYPE}" build_type)
list(TRANSFORM listed REPLACE "-release\\.cmake$" "-${build_type}.cmake")
if(NOT WITH_PYTHON)
  list(FILTER listed EXCLUDE REGEX "^lib/python")
endif()
list(SORT listed)

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL listed)
  set(missing ${listed})
  list(REMOVE_ITEM missing ${installed})
  set(unlisted ${installed})
  list(REMOVE_ITEM unlisted ${listed})
  message(FATAL_ERROR "${DOCUMENT} lists files not installed: ${missing}; "
    "installed files it does not list: ${unlisted}")
endif()
list(LENGTH installed count)
message(STATUS "the ${count} files installed are those ${DOCUMENT} lists")

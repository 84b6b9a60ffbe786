# Checks that every include under core/, server/, platform/ and Sorrelby/ points to
# the same folder or to an earlier one in the order of the layers (README, "Layout").
# The backup service (server/) stands beside the program: it builds on core/ alone,
# and neither platform/ nor Sorrelby/ includes it.
# Run by ctest as the test "layers": cmake -DROOT=<source dir> -P CheckLayers.cmake
set(order
  core/text
  core/values
  core/engine
  core/state
  core/merge
  core/journal
  core/cloud
  core/sync
  core/sharing
  core/calendar
  core/notifications
  core/news
  core/layout
  server
  platform
  Sorrelby)

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/core/*.h" "${ROOT}/core/*.cpp"
     "${ROOT}/server/*.h" "${ROOT}/server/*.cpp"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp"
     "${ROOT}/Sorrelby/*.h" "${ROOT}/Sorrelby/*.cpp")

function(layer_of path out)
  set(found -1)
  set(i 0)
  foreach(layer IN LISTS order)
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${layer}/")
      set(found ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

foreach(src IN LISTS sources)
  layer_of("${src}" mine)
  if(mine EQUAL -1)
    string(APPEND failures "${src}: its folder is not in the order of the layers\n")
    continue()
  endif()
  file(STRINGS "${ROOT}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" target "${line}")
    if(NOT target MATCHES "^(core|server|platform|Sorrelby)/")
      continue()
    endif()
    if(target MATCHES "^server/" AND NOT src MATCHES "^server/")
      string(APPEND failures "${src}: includes ${target}: only the service's own sources include server/\n")
      continue()
    endif()
    layer_of("${target}" theirs)
    if(theirs EQUAL -1)
      string(APPEND failures "${src}: includes ${target}, whose folder is not in the order\n")
    elseif(theirs GREATER mine)
      string(APPEND failures "${src}: includes ${target}, a later layer\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes that point up the layers:\n${failures}")
endif()

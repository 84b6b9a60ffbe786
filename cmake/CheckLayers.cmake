# Checks that every include under core/, server/, platform/ and Sorrelby/ points to
# the same folder or to an earlier one in the order of the layers (README, "Layout").
# The backup service (server/) stands beside the program: it builds on core/ alone,
# and neither platform/ nor Sorrelby/ includes it. The feature folders of Sorrelby/
# share one layer: each includes the model and what lies below it, never another
# feature's folder.
# Run by ctest as the test "layers": cmake -DROOT=<source dir> -P CheckLayers.cmake
# (-DCROSSINGS=OFF leaves out the check of the list of crossings below).
cmake_minimum_required(VERSION 3.25)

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
  Sorrelby/common
  Sorrelby/store
  Sorrelby/formatting
  Sorrelby/resources
  Sorrelby/theme
  Sorrelby/services
  Sorrelby/sync
  Sorrelby/model
  Sorrelby/widgets
  Sorrelby/interactions
  features
  Sorrelby/views
  Sorrelby/program
  Sorrelby)
set(features agenda month year pile todo detail editor contacts settings news shell)

# Includes that still cross the layers, each as "file -> folder", to be undone; the
# check fails on any other crossing and on an entry that no longer crosses, so the
# list only shrinks. None is left.
set(crossings)
if(NOT DEFINED CROSSINGS)
  set(CROSSINGS ON)
endif()

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/core/*.h" "${ROOT}/core/*.cpp"
     "${ROOT}/server/*.h" "${ROOT}/server/*.cpp"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp"
     "${ROOT}/Sorrelby/*.h" "${ROOT}/Sorrelby/*.cpp")

# The layer's rank and folder of a path: the longest folder of the order that holds
# it, a feature folder of Sorrelby/ ranked as "features"; -1 when none does.
function(layer_of path out folder_out)
  set(found -1)
  set(folder "")
  set(best 0)
  set(i 0)
  foreach(layer IN LISTS order)
    if(layer STREQUAL "features")
      foreach(feature IN LISTS features)
        if(path MATCHES "^Sorrelby/${feature}/")
          set(found ${i})
          set(folder "Sorrelby/${feature}")
          set(best 1000)
        endif()
      endforeach()
    else()
      string(LENGTH "${layer}/" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if(head STREQUAL "${layer}/" AND n GREATER best)
        set(found ${i})
        set(folder "${layer}")
        set(best ${n})
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
  set(${folder_out} "${folder}" PARENT_SCOPE)
endfunction()

foreach(src IN LISTS sources)
  layer_of("${src}" mine mine_folder)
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
    layer_of("${target}" theirs their_folder)
    set(crossing "${src} -> ${their_folder}")
    if(theirs EQUAL -1)
      string(APPEND failures "${src}: includes ${target}, whose folder is not in the order\n")
    elseif(crossing IN_LIST crossings)
      list(APPEND crossed "${crossing}")
    elseif(theirs GREATER mine)
      string(APPEND failures "${src}: includes ${target}, a later layer\n")
    elseif(theirs EQUAL mine AND NOT their_folder STREQUAL mine_folder)
      string(APPEND failures "${src}: includes ${target}, another feature's folder\n")
    endif()
  endforeach()
endforeach()

if(CROSSINGS)
  foreach(crossing IN LISTS crossings)
    if(NOT crossing IN_LIST crossed)
      string(APPEND failures "${crossing}: no longer crosses; take it off the list of crossings\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "Includes that point up the layers:\n${failures}")
endif()

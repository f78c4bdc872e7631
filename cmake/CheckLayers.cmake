# Fails when a folder includes a header of a folder above it. Run by the build (target
# layer_check) with -DSOURCE_DIR=<project root>.
#
# The layers, lowest first; each may include its own folder and the ones before it. tools/ sits
# beside the program: it may use every library, but not the program's own folders.
set(layers platform reduce gif engine ui app)
set(tools_may_use platform reduce gif engine tools)

set(violations "")
foreach(folder IN LISTS layers ITEMS tools)
  if(folder STREQUAL "tools")
    set(allowed ${tools_may_use})
  else()
    list(FIND layers ${folder} rank)
    set(allowed "")
    foreach(i RANGE 0 ${rank})
      list(GET layers ${i} below)
      list(APPEND allowed ${below})
    endforeach()
  endif()

  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" path "${line}")
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      if(path MATCHES "^\\.\\./|/\\.\\./")
        string(APPEND violations "  ${shown}: \"${path}\" (include from the project root instead)\n")
        continue()
      endif()
      # Only paths into a folder of this project are ours to judge.
      if(NOT path MATCHES "/")
        continue()
      endif()
      string(REGEX MATCH "^[^/]+" top "${path}")
      if(IS_DIRECTORY ${SOURCE_DIR}/${top})
        list(FIND allowed ${top} permitted)
        if(permitted LESS 0)
          string(APPEND violations "  ${shown}: \"${path}\" (${folder}/ may use only: ${allowed})\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A folder includes a header of a layer above it:\n${violations}")
endif()

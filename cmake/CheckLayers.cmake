# Fails when a folder includes a header of a folder it may not use. Run by the build (target
# layer_check) with -DSOURCE_DIR=<project root>.
#
# A "unit" is a top folder, or one of platform/'s four libraries (platform/core, ...). Each unit
# lists the units it may include besides itself, and may use all that the units below it may.
# ui/ uses platform/text for the installed font families its font box lists, and platform/shell
# for folders and process start. tools/ sits beside the program: it may use every library, but
# not the program's own folders. libquillon/ is the library for other programs over the engine;
# python/ uses nothing but the library's public header. serve/ is the HTTP service: it uses the
# engine and what lies below it, and the program starts it.
set(may_use_platform/core "")
set(may_use_platform/image platform/core)
set(may_use_platform/text platform/core platform/image)
set(may_use_platform/shell platform/core)
set(may_use_reduce platform/core platform/image)
set(may_use_gif ${may_use_reduce} reduce)
set(may_use_engine ${may_use_gif} gif platform/text)
set(may_use_ui ${may_use_engine} engine platform/shell)
set(may_use_serve ${may_use_engine} engine)
set(may_use_app ${may_use_ui} ui serve)
set(may_use_tools ${may_use_engine} engine)
set(may_use_libquillon ${may_use_engine} engine)
set(may_use_python "")
set(units platform/core platform/image platform/text platform/shell reduce gif engine serve ui app tools libquillon python)

# The unit a project path such as "platform/core/Stream.h" or "gif/GIFImage.h" belongs to.
function(unit_of path out)
  if(path MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
file(GLOB stray ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
foreach(file IN LISTS stray)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  string(APPEND violations "  ${shown}: belongs in one of platform/'s libraries (core, image, text, shell)\n")
endforeach()

foreach(unit IN LISTS units)
  set(allowed ${unit} ${may_use_${unit}})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${unit}/*.h ${SOURCE_DIR}/${unit}/*.cpp)
  foreach(file IN LISTS files)
    # Both forms count: a project header named in angle brackets is found through the same
    # include path as one in quotes.
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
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
      if(NOT IS_DIRECTORY ${SOURCE_DIR}/${top})
        continue()
      endif()
      unit_of("${path}" used)
      list(FIND allowed ${used} permitted)
      if(permitted LESS 0)
        string(APPEND violations "  ${shown}: \"${path}\" (${unit}/ may use only: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A folder includes a header of a layer it may not use:\n${violations}")
endif()

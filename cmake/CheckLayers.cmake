# Every #include under a source tree checked against the layers: a folder
# may include its own headers and those of the folders its row names, and
# only src/qt/ may include Qt. Run as a script:
#   cmake -DROOT=<source tree, e.g. src> -P CheckLayers.cmake
# It names every offending file and include and fails when there is one.
# A folder that is missing from the table fails too, so that a new folder
# is given its place.

cmake_minimum_required(VERSION 3.25)

# The floors, from the bottom up: ui/ and resources/; automation/; the
# link, the pages and the three application pages; targets/ (what answers
# the pages' calls here); app/; the Qt host; the program's start.
set(base ui resources automation)
set(pages_floor ${base} link pages powerpoint mediaplayer itunes)
set(targets
    targets/files targets/calls targets/media targets/hotsync targets/slideshow targets/player
    targets/jukebox targets/mpris)

set(allowed_resources "")
set(allowed_ui resources)
set(allowed_automation ui resources)
set(allowed_link ${base})
set(allowed_pages ${base} link)
set(allowed_powerpoint ${base} link pages)
set(allowed_mediaplayer ${base} link pages)
set(allowed_itunes ${base} link pages)
# Within targets/, the shared pieces below what uses them.
set(allowed_targets/files ${pages_floor})
set(allowed_targets/calls ${pages_floor})
set(allowed_targets/media ${pages_floor} targets/files)
# A library of its own, loaded by path at run time.
set(allowed_targets/hotsync "")
set(allowed_targets/slideshow ${pages_floor} targets/calls targets/files)
set(allowed_targets/player ${pages_floor} targets/calls targets/media targets/files)
set(allowed_targets/jukebox ${pages_floor} targets/calls targets/media targets/files)
set(allowed_targets/mpris
    ${pages_floor} targets/calls targets/media targets/files targets/jukebox targets/player)
set(allowed_app ${pages_floor} ${targets})
set(allowed_qt/settings ${pages_floor} ${targets} app)
set(allowed_qt ${pages_floor} ${targets} app qt/settings)
# The program's start, on the host and everything under it.
set(allowed_qt/program ${pages_floor} ${targets} app qt qt/settings)
set(qt_folders qt qt/settings qt/program)

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "CheckLayers: ROOT must name the source tree (got \"${ROOT}\")")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
get_filename_component(root_name "${ROOT}" NAME)

# The folder (layer) a file under ROOT belongs to: its first folder, or the
# first two under targets/ and qt/.
function(layer_of file out)
    file(RELATIVE_PATH rel "${ROOT}" "${file}")
    string(REPLACE "/" ";" parts "${rel}")
    list(LENGTH parts n)
    if(n LESS 2)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    list(GET parts 0 first)
    if(n GREATER 2 AND first MATCHES "^(targets|qt)$")
        list(GET parts 1 second)
        set(${out} "${first}/${second}" PARENT_SCOPE)
    else()
        set(${out} "${first}" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp")
list(SORT files)
set(problems "")
set(count 0)
foreach(file IN LISTS files)
    layer_of("${file}" from)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    set(shown "${root_name}/${shown}")
    if(from STREQUAL "")
        list(APPEND problems "${shown}: a file outside every layer's folder")
        continue()
    endif()
    if(NOT DEFINED allowed_${from})
        list(APPEND problems "${shown}: folder ${from}/ is not in the layer table (cmake/CheckLayers.cmake)")
        continue()
    endif()
    set(may ${allowed_${from}} ${from})
    get_filename_component(dir "${file}" DIRECTORY)

    file(STRINGS "${file}" lines)
    set(line_no 0)
    foreach(line IN LISTS lines)
        math(EXPR line_no "${line_no} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(kind "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        math(EXPR count "${count} + 1")
        # Qt's headers: its classes (QWidget), its modules (QtCore/...) and
        # its lower-case ones (qdrawutil.h); qrencode.h is libqrencode's.
        if(kind STREQUAL "<" AND (name MATCHES "^Q[A-Za-z]" OR name MATCHES "^qt"
                                  OR (name MATCHES "^q[a-z0-9_]+\\.h$" AND NOT name STREQUAL "qrencode.h")))
            if(NOT from IN_LIST qt_folders)
                list(APPEND problems "${shown}:${line_no}: includes <${name}>: only qt/ includes Qt")
            endif()
            continue()
        endif()
        # A header of the tree, beside the file or from the tree's root.
        set(target "")
        if(kind STREQUAL "\"" AND EXISTS "${dir}/${name}")
            set(target "${dir}/${name}")
        elseif(EXISTS "${ROOT}/${name}")
            set(target "${ROOT}/${name}")
        endif()
        if(target STREQUAL "")
            continue()
        endif()
        get_filename_component(target "${target}" ABSOLUTE)
        layer_of("${target}" to)
        if(NOT to IN_LIST may)
            list(JOIN allowed_${from} ", " may_text)
            if(may_text STREQUAL "")
                set(may_text "its own folder only")
            else()
                set(may_text "its own folder and ${may_text}")
            endif()
            list(APPEND problems
                "${shown}:${line_no}: includes \"${name}\" from ${to}/, but ${from}/ may include ${may_text}")
        endif()
    endforeach()
endforeach()

list(LENGTH files nfiles)
if(problems)
    list(LENGTH problems nproblems)
    list(JOIN problems "\n" text)
    message("${text}")
    message(FATAL_ERROR "${nproblems} include(s) against the layers in ${nfiles} files")
endif()
message("${count} includes in ${nfiles} files follow the layers")

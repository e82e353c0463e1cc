# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): the
# -dbgsym package is packed again as Debian's own are. CMake 3.25 writes its
# md5sums with the build folder's absolute paths, gives it no copyright or
# changelog, and keeps the symbol files executable; here the sums name the
# package's own paths, its doc folder is a link to the program's (which it
# depends on at the same version), and the symbol files are plain data.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    get_filename_component(name "${package}" NAME)
    string(REGEX REPLACE "_.*" "" name "${name}")
    string(REGEX REPLACE "-dbgsym$" "" main "${name}")
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/${name}-repacked")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE symbols RELATIVE "${tree}" "${tree}/usr/*")
    set(sums "")
    foreach(file IN LISTS symbols)
        file(CHMOD "${tree}/${file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 "${tree}/${file}" sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK "${main}" "${tree}/usr/share/doc/${name}" SYMBOLIC)

    execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${package}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()

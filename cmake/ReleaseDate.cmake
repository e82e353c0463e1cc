# The release's date, for the metadata's release entry and the package's
# changelog: SOURCE_DATE_EPOCH when the builder sets it, else the time of
# the source's last commit, else now.
#   DESKWAND_RELEASE_DATE  2026-12-22
#   DESKWAND_RELEASE_TIME  Tue, 22 Dec 2026 10:00:00 +0000
set(release_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(release_epoch STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_code ERROR_QUIET)
        if(NOT git_code EQUAL 0)
            set(release_epoch "")
        endif()
    endif()
endif()
if(release_epoch STREQUAL "")
    string(TIMESTAMP release_epoch "%s" UTC)
endif()

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${release_epoch}")
string(TIMESTAMP DESKWAND_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP DESKWAND_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()

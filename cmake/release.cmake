# The release's files beside the programs, made at configure time into packaging/ of the build
# folder: the AppStream metadata and the manual pages with the project version, and the date
# and words of the newest entry of NEWS.md (its "## VERSION (YYYY-MM-DD)" heading and the
# paragraph under it); the Debian changelog and the compressed manual pages the package holds.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md)
file(READ ${CMAKE_SOURCE_DIR}/NEWS.md _news)
string(REGEX MATCH "\n## ([^ \n]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)\n" _heading "${_news}")
if(NOT _heading)
  message(FATAL_ERROR "NEWS.md has no entry headed \"## VERSION (YYYY-MM-DD)\"")
endif()
# The test release.TheNewsNamesTheProjectVersion holds it to the project version.
set(TARVEL3_NEWS_VERSION ${CMAKE_MATCH_1})
set(TARVEL3_RELEASE_DATE ${CMAKE_MATCH_2})
string(FIND "${_news}" "${_heading}" _at)
string(LENGTH "${_heading}" _length)
math(EXPR _at "${_at} + ${_length}")
string(SUBSTRING "${_news}" ${_at} -1 _notes)
string(FIND "${_notes}" "\n## " _end)
string(SUBSTRING "${_notes}" 0 ${_end} _notes)
string(STRIP "${_notes}" TARVEL3_RELEASE_NOTES)

string(REPLACE "&" "&amp;" _xml "${TARVEL3_RELEASE_NOTES}")
string(REPLACE "<" "&lt;" _xml "${_xml}")
string(REPLACE ">" "&gt;" _xml "${_xml}")
string(REPLACE "\n" "\n          " TARVEL3_RELEASE_NOTES_XML "${_xml}")

set(_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${TARVEL3_APP_ID}.metainfo.xml.in ${_out}/${TARVEL3_APP_ID}.metainfo.xml @ONLY)
set(_pages tarvel3.6 tarvel3-data.1 tarvel3-replay.1)
foreach(_page ${_pages})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${_page}.in ${_out}/${_page} @ONLY)
endforeach()

# The changelog in Debian's format, one entry for the release (a native package's
# changelog.gz), dated at the release's midnight.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -R -u -d "${TARVEL3_RELEASE_DATE} 00:00:00 UTC"
  OUTPUT_VARIABLE _rfc_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  set(_rfc_date "${TARVEL3_RELEASE_DATE}")
endif()
string(REPLACE "\n" "\n    " _items "${TARVEL3_RELEASE_NOTES}")
file(CONFIGURE OUTPUT ${_out}/changelog CONTENT
"tarvel3 (${PROJECT_VERSION}) unstable; urgency=medium

  * ${_items}

 -- ${TARVEL3_MAINTAINER}  ${_rfc_date}
")

# Compressed as Debian installs them: the most, without a name or time stamp in the header,
# so the same sources give the same bytes.
foreach(_file ${_pages} changelog)
  execute_process(COMMAND gzip -9n -c ${_out}/${_file} OUTPUT_FILE ${_out}/${_file}.gz RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${_out}/${_file}")
  endif()
endforeach()

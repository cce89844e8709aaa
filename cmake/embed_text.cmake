# Writes a C++ source that holds a text file's bytes, so that a page's style
# sheet or script is edited as a file of its own and built into the program.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns>
#         -DNAME=<variable> [-DJOIN_LINES=ON] -P embed_text.cmake
# defines `const std::string_view NAMESPACE::NAME`, declared in HEADER. With
# JOIN_LINES the line ends are dropped, for text that goes out on one line.
# With -DNOTICE_FROM=<file> the comment that opens that file ("/*! ... */",
# a library's copyright notice) goes first, for a minified file that lacks it.
# With -DSCRIPT=ON the text must not hold what would end a page's script or
# its CDATA section.
foreach(required INPUT OUTPUT HEADER NAMESPACE NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed_text.cmake: ${required} is not given")
  endif()
endforeach()

file(READ "${INPUT}" text)
# A checkout with Windows line ends gives the same bytes as any other.
string(REPLACE "\r\n" "\n" text "${text}")
if(JOIN_LINES)
  string(REPLACE "\n" "" text "${text}")
endif()
if(DEFINED NOTICE_FROM)
  file(READ "${NOTICE_FROM}" notice_source LIMIT 4096)
  string(FIND "${notice_source}" "*/" notice_end)
  if(NOT notice_source MATCHES "^/\\*!" OR notice_end EQUAL -1)
    message(FATAL_ERROR "embed_text.cmake: ${NOTICE_FROM} opens with no /*! notice */")
  endif()
  math(EXPR notice_end "${notice_end} + 2")
  string(SUBSTRING "${notice_source}" 0 ${notice_end} notice)
  string(REPLACE "\r\n" "\n" notice "${notice}")
  set(text "${notice}\n${text}")
endif()
if(SCRIPT)
  string(TOLOWER "${text}" lower)
  foreach(ending "</script" "]]>" "<!--")
    string(FIND "${lower}" "${ending}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "embed_text.cmake: ${INPUT} holds ${ending}, which would end its script")
    endif()
  endforeach()
endif()
string(LENGTH "${text}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "embed_text.cmake: ${INPUT} is empty")
endif()
string(HEX "${text}" hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Sixteen bytes a line keep the source readable in an editor.
string(REPEAT "'[^']*'," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")

get_filename_component(source_name "${INPUT}" NAME)
file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT
"// Made from ${source_name} when the program is built: edit that file instead.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {

constexpr char ${NAME}_bytes[] = {
    ${bytes}};

}  // namespace

const std::string_view ${NAME}{${NAME}_bytes, sizeof ${NAME}_bytes};

}  // namespace ${NAMESPACE}
")

# Writes the manual page of brindle-ini from its --help text, so that the
# two never differ: cmake -DPROGRAM=... -DVERSION=... -DOUTPUT=... -P ManPage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
# roff: a backslash written as \e, minus signs as \- (options stay as
# typed), a line's leading "." or "'" guarded (the text starts with
# "Usage:").
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
# The first line is the usage; the text after the blank line below it, the
# description. (A REGEX REPLACE anchored with "^" would strip every line.)
string(FIND "${help}" "\n" usage_end)
string(SUBSTRING "${help}" 0 ${usage_end} usage)
math(EXPR body_start "${usage_end} + 2")
string(SUBSTRING "${help}" ${body_start} -1 body)
string(REPLACE "Usage: " "" usage "${usage}")
file(WRITE ${OUTPUT}
".TH BRINDLE-INI 1 \"\" \"brindle-ini ${VERSION}\" \"User Commands\"
.SH NAME
brindle-ini \\- read and change INI files from scripts, keeping their layout
.SH SYNOPSIS
.B ${usage}
.SH DESCRIPTION
.nf
${body}
.fi
")

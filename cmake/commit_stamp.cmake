# cmake -DSOURCE=dir -DOUT=file.cpp -DPREFIX=name -P commit_stamp.cmake
# Writes OUT with two texts, <PREFIX>_date ("YYYY-MM-DD") and <PREFIX>_time ("HH:MM:SS"): the date
# of the commit checked out in SOURCE, so that every build of one commit, phone or host, carries
# the same stamp. The file is rewritten only when its text changes. Without git: "unknown".
execute_process(COMMAND git -C ${SOURCE} log -1 --format=%cd "--date=format:%Y-%m-%d %H:%M:%S"
  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR NOT stamp MATCHES "^[0-9-]+ [0-9:]+$")
  set(stamp_date "unknown")
  set(stamp_time "unknown")
else()
  string(REPLACE " " ";" parts "${stamp}")
  list(GET parts 0 stamp_date)
  list(GET parts 1 stamp_time)
endif()
set(text "// Made by cmake/commit_stamp.cmake from the commit date.\nextern const char ${PREFIX}_date[] = \"${stamp_date}\";\nextern const char ${PREFIX}_time[] = \"${stamp_time}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()

# The spool directory: the programs name it /usr/spool/quorlin, which this
# system's layout keeps under /var/spool. The directory is made there and
# /usr/spool/quorlin becomes a link to it; an existing /usr/spool or
# /usr/spool/quorlin (a directory, a link, anything) is never replaced.
set(root "$ENV{DESTDIR}")
set(spool "${root}/var/spool/quorlin")
set(link "${root}/usr/spool/quorlin")

if(NOT IS_DIRECTORY "${spool}")
  message(STATUS "Installing: ${spool}")
  file(MAKE_DIRECTORY "${spool}")
  # The LP service's user owns the spool; without it (or without the right
  # to hand it over) the client makes its subdirectories for lp itself.
  execute_process(COMMAND chown lp:lp "${spool}" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT IS_DIRECTORY "${root}/usr/spool" AND NOT EXISTS "${root}/usr/spool"
   AND NOT IS_SYMLINK "${root}/usr/spool")
  file(MAKE_DIRECTORY "${root}/usr/spool")
endif()
if(NOT EXISTS "${link}" AND NOT IS_SYMLINK "${link}" AND IS_DIRECTORY "${root}/usr/spool")
  message(STATUS "Installing: ${link} -> /var/spool/quorlin")
  file(CREATE_LINK /var/spool/quorlin "${link}" SYMBOLIC)
endif()

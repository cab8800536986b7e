# Runs at install time: the systemd user units of the nightly runs from the program's templates,
# ExecStart naming the installed program. They carry no home folder: the program's own default
# (TAVIO_HOME, else ~/.local/share/TavioPDKB) applies, and "tavio-pdkb --install-timers" writes
# the one it is given into the drop-ins <unit>.service.d/home.conf as Environment=TAVIO_HOME=...
set(program "${CMAKE_INSTALL_PREFIX}/${tavio_bindir}/tavio-pdkb")
set(units)
foreach(name tavio-pdkb-notify.service tavio-pdkb-notify.timer tavio-pdkb-check.service tavio-pdkb-check.timer)
    file(READ "${tavio_units_source}/${name}" text)
    string(REPLACE "@PROGRAM@ --home @HOME@" "\"${program}\"" text "${text}")
    if(text MATCHES "@[A-Z]+@")
        message(FATAL_ERROR "${name}: a placeholder the installed unit cannot fill")
    endif()
    file(WRITE "${tavio_units_staging}/${name}" "${text}")
    list(APPEND units "${tavio_units_staging}/${name}")
endforeach()
file(INSTALL ${units} DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/user")

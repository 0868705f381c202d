# zv_systemd_exec_path(OUT PATH): PATH as the first word of a systemd ExecStart= line. systemd
# expands '%' (specifiers) and '$' (variables) there, so both are doubled; a word with a blank, a
# quote or a backslash is put in double quotes, a backslash and a double quote escaped inside.
function(zv_systemd_exec_path out path)
    if(path MATCHES "[\n\r]")
        message(FATAL_ERROR "a systemd unit cannot name a program whose path holds a line break: "
                            "${path}")
    endif()
    string(REPLACE "%" "%%" word "${path}")
    string(REPLACE "\$" "\$\$" word "${word}")
    if(word MATCHES "[ \t\"'\\\\]")
        string(REPLACE "\\" "\\\\" word "${word}")
        string(REPLACE "\"" "\\\"" word "${word}")
        set(word "\"${word}\"")
    endif()
    set(${out} "${word}" PARENT_SCOPE)
endfunction()

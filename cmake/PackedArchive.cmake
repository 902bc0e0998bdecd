# The asset archive, built by tools/pack from files of the build.
#
# add_packed_archive(<target> OUTPUT <archive>
#     [SOLID] [STANDARD_MARKER] [PLAIN]
#     MEMBERS <member-name> <file> [<member-name> <file> ...])
#
# Copies each <file> to a staging folder under its <member-name> (the name the program asks for; '/'
# separates folders) and runs `pack create <archive> <staging>` with the chosen options. The archive is
# remade when a member's file, the member list or the packer changes. <target> is a custom target that
# others depend on; an embedding resource library also needs add_dependencies(<library> <target>).

set(_PACKED_ARCHIVE_STAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PackedArchiveStage.cmake")

function(add_packed_archive target)
    cmake_parse_arguments(ARG "SOLID;STANDARD_MARKER;PLAIN" "OUTPUT" "MEMBERS" ${ARGN})
    if(NOT ARG_OUTPUT OR NOT ARG_MEMBERS)
        message(FATAL_ERROR "add_packed_archive(${target}): OUTPUT and MEMBERS are required")
    endif()
    list(LENGTH ARG_MEMBERS count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "add_packed_archive(${target}): MEMBERS takes name and file pairs")
    endif()
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    set(staging "${CMAKE_CURRENT_BINARY_DIR}/${target}_members")
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_members.txt")
    set(lines "")
    set(files "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET ARG_MEMBERS ${i} name)
        list(GET ARG_MEMBERS ${j} file)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        string(APPEND lines "${name}\n${file}\n")
        list(APPEND files "${file}")
    endforeach()
    file(GENERATE OUTPUT "${list_file}" CONTENT "${lines}")

    set(options "")
    if(ARG_SOLID)
        list(APPEND options --solid)
    endif()
    if(ARG_STANDARD_MARKER)
        list(APPEND options --standard-marker)
    endif()
    if(ARG_PLAIN)
        list(APPEND options --plain)
    endif()
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} "-DLIST=${list_file}" "-DSTAGING=${staging}" -P "${_PACKED_ARCHIVE_STAGE_SCRIPT}"
        COMMAND pack create "${output}" "${staging}" ${options}
        DEPENDS pack ${files} "${list_file}" "${_PACKED_ARCHIVE_STAGE_SCRIPT}"
        COMMENT "Packing ${target} into ${output}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
endfunction()

# The module's resource table: the stand-in for a resource script compiled into the executable.
#
# add_module_resources(<library>
#     RESOURCE <type> <id> <file>
#     ...)
#
# <type> is a string type name such as G, or one of the integer types DIALOG, ICON, GROUP_ICON.
# Creates an object library (linked whole, wherever it stands in the link line) holding every file byte for byte (assembler .incbin) and the table
# that FindResourceW searches. Link exactly one such library into an executable that uses
# resources; port/win32's win32_no_resources is the empty table for programs without any.

set(_MODULE_RESOURCE_TYPE_DIALOG 5)
set(_MODULE_RESOURCE_TYPE_ICON 3)
set(_MODULE_RESOURCE_TYPE_GROUP_ICON 14)

function(add_module_resources library)
    set(asm "${CMAKE_CURRENT_BINARY_DIR}/${library}_blobs.S")
    set(table "${CMAKE_CURRENT_BINARY_DIR}/${library}_table.cpp")
    set(asm_text "")
    set(decls "")
    set(rows "")
    set(depends "")
    set(index 0)
    set(args ${ARGN})
    list(LENGTH args count)
    while(index LESS count)
        list(GET args ${index} keyword)
        if(NOT keyword STREQUAL "RESOURCE")
            message(FATAL_ERROR "add_module_resources: expected RESOURCE, got ${keyword}")
        endif()
        math(EXPR i1 "${index} + 1")
        math(EXPR i2 "${index} + 2")
        math(EXPR i3 "${index} + 3")
        list(GET args ${i1} type)
        list(GET args ${i2} id)
        list(GET args ${i3} file)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        math(EXPR n "${index} / 4")
        set(sym "${library}_res${n}")
        string(APPEND asm_text
            "    .section .rodata.${sym},\"a\"\n    .balign 16\n    .globl ${sym}_begin\n${sym}_begin:\n"
            "    .incbin \"${file}\"\n    .globl ${sym}_end\n${sym}_end:\n    .byte 0\n")
        string(APPEND decls "extern \"C\" const unsigned char ${sym}_begin[], ${sym}_end[];\n")
        if(DEFINED _MODULE_RESOURCE_TYPE_${type})
            string(APPEND rows "    {nullptr, ${_MODULE_RESOURCE_TYPE_${type}}, ${id}, ${sym}_begin, ${sym}_end},\n")
        else()
            string(APPEND rows "    {L\"${type}\", 0, ${id}, ${sym}_begin, ${sym}_end},\n")
        endif()
        list(APPEND depends "${file}")
        math(EXPR index "${index} + 4")
    endwhile()
    string(APPEND asm_text "    .section .note.GNU-stack,\"\",@progbits\n")
    file(GENERATE OUTPUT "${asm}" CONTENT "${asm_text}")
    file(GENERATE OUTPUT "${table}" CONTENT
"#include \"module_resources.h\"\n\n${decls}\nconst ModuleResource moduleResources[] = {\n${rows}};\nconst unsigned moduleResourceCount = sizeof moduleResources / sizeof moduleResources[0];\n")
    add_library(${library} OBJECT "${asm}" "${table}")
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${depends}")
    target_link_libraries(${library} PRIVATE win32_headers)
endfunction()

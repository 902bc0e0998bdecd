# The COLLADA schema and the sample documents written by real exporters live outside the repository,
# in a folder shared/collada beside it (or beside one of its parent folders). They are used from
# there, never copied. VOSTRA_SHARED_COLLADA_DIR names it, or is empty when there is none; tests that
# need it then skip, saying so.

set(VOSTRA_SHARED_COLLADA_DIR "" CACHE PATH "Folder holding collada_schema_1_4_1.xsd and samples/")
if(NOT VOSTRA_SHARED_COLLADA_DIR)
    set(_dir "${CMAKE_SOURCE_DIR}")
    while(TRUE)
        get_filename_component(_parent "${_dir}" DIRECTORY)
        if(EXISTS "${_parent}/shared/collada/collada_schema_1_4_1.xsd")
            set(VOSTRA_SHARED_COLLADA_DIR "${_parent}/shared/collada" CACHE PATH "" FORCE)
            break()
        endif()
        if(_parent STREQUAL _dir)
            break()
        endif()
        set(_dir "${_parent}")
    endwhile()
endif()
if(VOSTRA_SHARED_COLLADA_DIR)
    message(STATUS "COLLADA schema and samples: ${VOSTRA_SHARED_COLLADA_DIR}")
else()
    message(STATUS "COLLADA schema and samples: not found beside the repository; their tests skip")
endif()

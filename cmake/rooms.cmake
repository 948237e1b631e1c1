# add_room(name [DEPENDS room...] [FORBID pattern...]): the library of one
# folder, its sources the folder's .cpp files, its public headers under
# include/<name>/. DEPENDS are linked PRIVATE, or PUBLIC where a public
# header of this room includes theirs (PUBLIC_DEPENDS). FORBID names include
# patterns that no file of the room may use; the build fails on one.
function(add_room name)
    cmake_parse_arguments(ROOM "" "" "DEPENDS;PUBLIC_DEPENDS;FORBID" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ROOM_PUBLIC_DEPENDS)
        target_link_libraries(${name} PUBLIC ${ROOM_PUBLIC_DEPENDS})
    endif()
    if(ROOM_DEPENDS)
        target_link_libraries(${name} PRIVATE ${ROOM_DEPENDS})
    endif()
    if(ROOM_FORBID)
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.seams)
        add_custom_command(
            OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} "-DFORBID=${ROOM_FORBID}" "-DROOM=${name}"
                    "-DFILES=${sources};${headers}" -DSTAMP=${stamp}
                    -P ${PROJECT_SOURCE_DIR}/cmake/checkseams.cmake
            DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/checkseams.cmake
            COMMENT "Checking the seams of ${name}"
            VERBATIM)
        add_custom_target(${name}_seams DEPENDS ${stamp})
        add_dependencies(${name} ${name}_seams)
    endif()
endfunction()

# What the rooms below the host may never include: the host's own headers,
# the terminal libraries (curses, ncurses, ncursesw) and the terminal's modes.
set(HOST_ONLY_INCLUDES "host/" "curses" "ncurses" "term\\.h" "termios" "termcap")
# The platform's own headers (termios is the host's, above): the rooms above
# the PC reach the platform only through pc/.
set(PLATFORM_INCLUDES "unistd\\.h" "fcntl\\.h" "poll\\.h" "sys/")

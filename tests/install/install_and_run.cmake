# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DBINDIR=bin -DDATADIR=share/zarvio -DAPP_ID=...
#               -DICON_SIZES="16;32" -DMANDIR=share/man -DSHAREDIR=share -P install_and_run.cmake
# Installs the build into a fresh prefix, checks that everything a desktop needs is there, and
# plays the installed game from an unrelated folder: headless, then in a window of SDL's dummy
# driver (which opens its window icon and its sounds). Any word on standard error is a fault.

set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

set(expected
  ${BINDIR}/zarvio
  ${DATADIR}/sprites/sprites.json ${DATADIR}/settings.json ${DATADIR}/scenes/order.json
  ${DATADIR}/levels/room46.tmj ${DATADIR}/tilesets/terrain.tsj ${DATADIR}/icons/64x64.png
  ${SHAREDIR}/applications/${APP_ID}.desktop ${SHAREDIR}/metainfo/${APP_ID}.metainfo.xml
  ${MANDIR}/man6/zarvio.6)
foreach(size ${ICON_SIZES})
  list(APPEND expected ${SHAREDIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

set(game ${prefix}/${BINDIR}/zarvio)
function(play what)
  execute_process(COMMAND ${game} ${ARGN} WORKING_DIRECTORY ${elsewhere}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the installed game, ${what}, exits with ${rc}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

play("asked its version" --version)
if(NOT out MATCHES "^zarvio [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version says \"${out}\"")
endif()
play("checking its scenes" --check-scenes)
# Start-up, the instructions (a first launch) and a tap through them to the menu.
file(WRITE ${WORK_DIR}/input.txt "30 touch down 1 455 256\n31 touch up 1\n")
play("headless" --headless --seed 1 --frames 120 --save-dir ${WORK_DIR}/save --input ${WORK_DIR}/input.txt
     --dump ${WORK_DIR}/dump.json)
file(READ ${WORK_DIR}/dump.json dump)
string(JSON scene GET "${dump}" scene)
if(NOT scene STREQUAL "room_instrucciones_2")
  message(FATAL_ERROR "the installed game ends in scene ${scene}, not room_instrucciones_2")
endif()
if(NOT EXISTS ${WORK_DIR}/save/robots.ini)
  message(FATAL_ERROR "the installed game wrote no progress file")
endif()
play("in a window" --seed 1 --frames 30 --save-dir ${WORK_DIR}/save)

# What the install weighs, for the record.
file(GLOB_RECURSE installed ${prefix}/*)
set(bytes 0)
foreach(f ${installed})
  file(SIZE ${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "${bytes} / 1024")
list(LENGTH installed files)
message(STATUS "installed: ${files} files, ${kib} KiB")

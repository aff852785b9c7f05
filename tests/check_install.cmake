# Installs the build into a scratch prefix and checks what lands there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/dazuzeru-vovuva
    bin/LUMVX_de.qm bin/LUMVX_es.qm bin/LUMVX_fr.qm bin/LUMVX_ja.qm bin/LUMVX_zh-tw.qm
    share/applications/dazuzeru-vovuva.desktop
    share/icons/hicolor/scalable/apps/dazuzeru-vovuva.svg)
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/dazuzeru-vovuva.desktop" exec_line REGEX "^Exec=")
if(NOT exec_line STREQUAL "Exec=dazuzeru-vovuva")
    message(FATAL_ERROR "the desktop entry does not start the installed program: ${exec_line}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

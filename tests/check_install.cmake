# Installs the build into a scratch prefix and checks what lands there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/dazuzeru-vovuva
    share/dazuzeru-vovuva/translations/LUMVX_de.qm share/dazuzeru-vovuva/translations/LUMVX_es.qm
    share/dazuzeru-vovuva/translations/LUMVX_fr.qm share/dazuzeru-vovuva/translations/LUMVX_ja.qm
    share/dazuzeru-vovuva/translations/LUMVX_zh-tw.qm
    share/applications/dazuzeru-vovuva.desktop
    share/metainfo/com.calvetrix.DazuzeruVovuva.metainfo.xml
    share/icons/hicolor/scalable/apps/dazuzeru-vovuva.svg
    share/icons/hicolor/48x48/apps/dazuzeru-vovuva.png
    share/icons/hicolor/256x256/apps/dazuzeru-vovuva.png)
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# Nothing but the program in bin/: no distribution takes data files there.
file(GLOB in_bin RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
if(NOT in_bin STREQUAL "dazuzeru-vovuva")
    message(FATAL_ERROR "bin/ holds more than the program: ${in_bin}")
endif()

file(STRINGS "${PREFIX}/share/applications/dazuzeru-vovuva.desktop" exec_line REGEX "^Exec=")
if(NOT exec_line STREQUAL "Exec=dazuzeru-vovuva")
    message(FATAL_ERROR "the desktop entry does not start the installed program: ${exec_line}")
endif()
# The software centre's screenshots are pictures the project keeps in docs/.
file(STRINGS "${PREFIX}/share/metainfo/com.calvetrix.DazuzeruVovuva.metainfo.xml" images REGEX "<image>")
if(NOT images)
    message(FATAL_ERROR "the software centre's entry has no screenshot")
endif()
foreach(image IN LISTS images)
    string(REGEX REPLACE ".*<image>${WEBSITE}/(.*)</image>.*" "docs/\\1" picture "${image}")
    if(picture STREQUAL image OR NOT EXISTS "${SOURCE_DIR}/${picture}")
        message(FATAL_ERROR "a screenshot of the software centre's entry is not in docs/: ${image}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")

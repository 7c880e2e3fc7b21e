# The message catalogues: a template (.pot) made from the sources' marked strings (xgettext over
# tr(), translate(), N_(), their plural forms trn() and ngettext() and their forms with a context
# trp() and pgettext(), each with the language or settings first) and the scene files' texts
# (tools/scene_texts.py), each language's .po compiled into locale/<language>/LC_MESSAGES/kovel.mo
# in the build folder (the source tree is never written), where the game and the tests find them
# beside the program; installed into the assets folder.
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KOVEL_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)

file(GLOB_RECURSE KOVEL_MESSAGE_SOURCES RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS src/*.cpp src/*.h)
file(GLOB KOVEL_SCENE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
file(READ ${CMAKE_SOURCE_DIR}/po/LINGUAS KOVEL_LANGUAGES)
string(STRIP "${KOVEL_LANGUAGES}" KOVEL_LANGUAGES)
string(REPLACE " " ";" KOVEL_LANGUAGES "${KOVEL_LANGUAGES}")
set(KOVEL_POT ${CMAKE_BINARY_DIR}/po/kovel.pot)

# The menu entry's and the metainfo's texts are in the same catalogues: extracted into the template
# with them, and the translations merged back into the installed files (msgfmt --desktop and
# --xml, the metainfo read by the AppStream ITS rules). The web address is where the about page
# and the screenshots are published.
set(KOVEL_WEB_ADDRESS "https://kovel.org" CACHE STRING "The game's web address, with no closing slash")
set(KOVEL_HOMEPAGE "${KOVEL_WEB_ADDRESS}/about.html")
find_file(KOVEL_METAINFO_ITS metainfo.its PATHS /usr/share/gettext/its /usr/share/gettext-0.21/its NO_DEFAULT_PATH REQUIRED)
get_filename_component(KOVEL_ITS_DATA ${KOVEL_METAINFO_ITS} DIRECTORY)
get_filename_component(KOVEL_ITS_DATA ${KOVEL_ITS_DATA} DIRECTORY)
set(KOVEL_DESKTOP_IN ${CMAKE_SOURCE_DIR}/dist/${KOVEL_APP_ID}.desktop)
set(KOVEL_METAINFO_IN ${CMAKE_BINARY_DIR}/dist/in/${KOVEL_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/${KOVEL_APP_ID}.metainfo.xml.in ${KOVEL_METAINFO_IN} @ONLY)
set(KOVEL_DESKTOP ${CMAKE_BINARY_DIR}/dist/${KOVEL_APP_ID}.desktop)
set(KOVEL_METAINFO ${CMAKE_BINARY_DIR}/dist/${KOVEL_APP_ID}.metainfo.xml)
list(TRANSFORM KOVEL_MESSAGE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE KOVEL_MESSAGE_PATHS)

add_custom_command(OUTPUT ${KOVEL_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword --keyword=N_ --keyword=tr:2 --keyword=translate:2
          --keyword=trn:2,3 --keyword=ngettext:2,3 --keyword=trp:2c,3 --keyword=pgettext:2c,3
          --package-name=kovel --directory=${CMAKE_SOURCE_DIR} --output=${CMAKE_BINARY_DIR}/po/code.pot
          ${KOVEL_MESSAGE_SOURCES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/scene_texts.py ${KOVEL_SCENE_FILES}
          > ${CMAKE_BINARY_DIR}/po/scenes.pot
  COMMAND ${XGETTEXT} --language=Desktop --output=${CMAKE_BINARY_DIR}/po/desktop.pot ${KOVEL_DESKTOP_IN}
  COMMAND ${XGETTEXT} --its=${KOVEL_METAINFO_ITS} --output=${CMAKE_BINARY_DIR}/po/metainfo.pot ${KOVEL_METAINFO_IN}
  COMMAND ${MSGCAT} --use-first --output-file=${KOVEL_POT} ${CMAKE_BINARY_DIR}/po/code.pot ${CMAKE_BINARY_DIR}/po/scenes.pot
          ${CMAKE_BINARY_DIR}/po/desktop.pot ${CMAKE_BINARY_DIR}/po/metainfo.pot
  DEPENDS ${KOVEL_SCENE_FILES} ${CMAKE_SOURCE_DIR}/tools/scene_texts.py ${KOVEL_MESSAGE_PATHS} ${KOVEL_DESKTOP_IN}
          ${KOVEL_METAINFO_IN}
  COMMENT "Message template from the sources and the scene files"
  VERBATIM)

set(KOVEL_CATALOGUES ${KOVEL_POT})
foreach(lang ${KOVEL_LANGUAGES})
  set(mo ${KOVEL_LOCALE_DIR}/${lang}/LC_MESSAGES/kovel.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVEL_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check --output-file=${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    VERBATIM)
  list(APPEND KOVEL_CATALOGUES ${mo})
  # Every message of the template is translated in every language.
  add_test(NAME catalogue.${lang}.complete COMMAND ${MSGCMP} ${CMAKE_SOURCE_DIR}/po/${lang}.po ${KOVEL_POT})
endforeach()
set(KOVEL_PO_FILES ${KOVEL_LANGUAGES})
list(TRANSFORM KOVEL_PO_FILES PREPEND ${CMAKE_SOURCE_DIR}/po/)
list(TRANSFORM KOVEL_PO_FILES APPEND .po)
add_custom_command(OUTPUT ${KOVEL_DESKTOP}
  COMMAND ${MSGFMT} --desktop --template=${KOVEL_DESKTOP_IN} -d ${CMAKE_SOURCE_DIR}/po --output-file=${KOVEL_DESKTOP}
  DEPENDS ${KOVEL_DESKTOP_IN} ${KOVEL_PO_FILES} VERBATIM)
add_custom_command(OUTPUT ${KOVEL_METAINFO}
  COMMAND ${CMAKE_COMMAND} -E env GETTEXTDATADIRS=${KOVEL_ITS_DATA}
          ${MSGFMT} --xml --template=${KOVEL_METAINFO_IN} -d ${CMAKE_SOURCE_DIR}/po --output-file=${KOVEL_METAINFO}
  DEPENDS ${KOVEL_METAINFO_IN} ${KOVEL_PO_FILES} VERBATIM)
list(APPEND KOVEL_CATALOGUES ${KOVEL_DESKTOP} ${KOVEL_METAINFO})
add_custom_target(kovel_catalogues ALL DEPENDS ${KOVEL_CATALOGUES})
install(FILES ${KOVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/screenshots DESTINATION ${CMAKE_INSTALL_DATADIR}/kovel)
install(DIRECTORY ${KOVEL_LOCALE_DIR} DESTINATION ${KOVEL_ASSETS_INSTALL_DIR})

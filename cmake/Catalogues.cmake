# The message catalogues: a template (.pot) made from the sources' marked strings (xgettext over
# tr(), translate(), N_(), their plural forms trn() and ngettext() and their forms with a context
# trp() and pgettext(), each with the language or settings first) and the scene files' texts (tools/scene_texts.py), each language's
# .po compiled into assets/locale/<language>/LC_MESSAGES/kovel.mo, where the game reads them.
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB_RECURSE KOVEL_MESSAGE_SOURCES RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS src/*.cpp src/*.h)
file(GLOB KOVEL_SCENE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
file(READ ${CMAKE_SOURCE_DIR}/po/LINGUAS KOVEL_LANGUAGES)
string(STRIP "${KOVEL_LANGUAGES}" KOVEL_LANGUAGES)
string(REPLACE " " ";" KOVEL_LANGUAGES "${KOVEL_LANGUAGES}")
set(KOVEL_POT ${CMAKE_BINARY_DIR}/po/kovel.pot)
list(TRANSFORM KOVEL_MESSAGE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE KOVEL_MESSAGE_PATHS)

add_custom_command(OUTPUT ${KOVEL_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword --keyword=N_ --keyword=tr:2 --keyword=translate:2
          --keyword=trn:2,3 --keyword=ngettext:2,3 --keyword=trp:2c,3 --keyword=pgettext:2c,3
          --package-name=kovel --directory=${CMAKE_SOURCE_DIR} --output=${CMAKE_BINARY_DIR}/po/code.pot
          ${KOVEL_MESSAGE_SOURCES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/scene_texts.py ${KOVEL_SCENE_FILES}
          > ${CMAKE_BINARY_DIR}/po/scenes.pot
  COMMAND ${MSGCAT} --use-first --output-file=${KOVEL_POT} ${CMAKE_BINARY_DIR}/po/code.pot ${CMAKE_BINARY_DIR}/po/scenes.pot
  DEPENDS ${KOVEL_SCENE_FILES} ${CMAKE_SOURCE_DIR}/tools/scene_texts.py ${KOVEL_MESSAGE_PATHS}
  COMMENT "Message template from the sources and the scene files"
  VERBATIM)

set(KOVEL_CATALOGUES ${KOVEL_POT})
foreach(lang ${KOVEL_LANGUAGES})
  set(mo ${CMAKE_SOURCE_DIR}/assets/locale/${lang}/LC_MESSAGES/kovel.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/assets/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check --output-file=${mo}.${CMAKE_BUILD_TYPE} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMAND ${CMAKE_COMMAND} -E rename ${mo}.${CMAKE_BUILD_TYPE} ${mo}
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    VERBATIM)
  list(APPEND KOVEL_CATALOGUES ${mo})
  # Every message of the template is translated in every language.
  add_test(NAME catalogue.${lang}.complete COMMAND ${MSGCMP} ${CMAKE_SOURCE_DIR}/po/${lang}.po ${KOVEL_POT})
endforeach()
add_custom_target(kovel_catalogues ALL DEPENDS ${KOVEL_CATALOGUES})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/locale DESTINATION share/kovel/assets)

# The page: build/web/site/ holds index.html, the game (kovel.js, .wasm, .worker.js), its
# preloaded data (the assets, the catalogues and every font but the Japanese one, which the page
# fetches when that language is chosen), the shipped pages the links open, the manifest and the
# service worker that keeps it all for playing offline.
set(KOVEL_SITE ${CMAKE_BINARY_DIR}/site)
set(KOVEL_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf /usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Regular.ttf /usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Bold.ttf)
set(KOVEL_WEB_CJK /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)
# Each as one option: CMake would fold the repeated --preload-file words into one.
set(_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${KOVEL_LOCALE_DIR}@/assets/locale")
foreach(font ${KOVEL_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: run scripts/web-deps.sh")
  endif()
  get_filename_component(name ${font} NAME)
  list(APPEND _preload "SHELL:--preload-file ${font}@/fonts/${name}")
endforeach()
set_target_properties(kovel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KOVEL_SITE} SUFFIX ".js")
target_link_options(kovel PRIVATE
  -sUSE_PTHREADS=1 -sPTHREAD_POOL_SIZE=6 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
  -sTOTAL_STACK=8388608 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMODULARIZE=0
  -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','ccall','callMain','UTF8ToString','addRunDependency','removeRunDependency']
  -sENVIRONMENT=web,worker -sOFFSCREENCANVAS_SUPPORT=0 -sDISABLE_EXCEPTION_CATCHING=0
  ${_preload})
set_property(TARGET kovel APPEND PROPERTY LINK_DEPENDS ${KOVEL_WEB_FONTS})
file(GLOB KOVEL_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The page's own files, copied on every build (a change to them alone relinks nothing).
add_custom_target(kovel_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVEL_SITE}/fonts ${KOVEL_SITE}/pages
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KOVEL_WEB_PAGE} ${KOVEL_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KOVEL_WEB_CJK} ${KOVEL_SITE}/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/pages ${KOVEL_SITE}/pages
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/images/steering_wheel.png ${KOVEL_SITE}/icon.png
  VERBATIM)
add_dependencies(kovel_page kovel)

# The fonts the tests draw with: a fontconfig file of the build's own, read by every test through
# TAVORIN_TEST_ENVIRONMENT, that knows only the fonts of the packages scripts/install-deps.sh --tests installs.
# A machine's other fonts (a printer's, a desktop's) and its font settings then change no test's result.

# DejaVu: Latin, Greek, Cyrillic, Hebrew and Arabic, with its oblique and condensed faces; Liberation: the metric
# twins of the fonts reports name; WenQuanYi Micro Hei: Chinese, Japanese and Korean; Noto Color Emoji: emoji.
set(TAVORIN_TEST_FONT_PACKAGES fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-wqy-microhei
                               fonts-noto-color-emoji)
# A large set on top of those, as a desktop with a print system has: the check of tests/CMakeLists.txt requires
# the same results with it (ctest -L many-fonts).
set(TAVORIN_EXTRA_FONT_PACKAGES fonts-urw-base35 fonts-droid-fallback fonts-noto-core)

set(TAVORIN_TEST_FONTS_FOLDER ${PROJECT_BINARY_DIR}/fonts)

# Links every font file of the packages into <folder>: a package's folder may also hold another package's fonts
# (Noto Color Emoji shares its folder with the other Noto families).
function(tavorin_link_fonts folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(package ${ARGN})
    execute_process(COMMAND dpkg-query -L ${package} OUTPUT_VARIABLE files RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      message(FATAL_ERROR "The test font package ${package} is missing: scripts/install-deps.sh --tests installs it")
    endif()
    # Installing or removing the package configures the build again.
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 /var/lib/dpkg/info/${package}.list)
    string(REPLACE "\n" ";" files "${files}")
    foreach(file ${files})
      if(file MATCHES "\\.(ttf|ttc|otf|t1|pfb)$" AND NOT IS_DIRECTORY ${file})
        get_filename_component(name ${file} NAME)
        file(CREATE_LINK ${file} ${folder}/${name} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# Writes <file>: the folders given, a cache in the build, and the rendering and alias rules of fontconfig's own
# package and of DejaVu's, never the machine's choices (/etc/fonts/conf.d, a user's settings).
function(tavorin_write_font_config file)
  set(folders "")
  foreach(folder ${ARGN})
    string(APPEND folders "  <dir>${folder}</dir>\n")
  endforeach()
  set(rules "")
  foreach(rule 10-hinting-slight 10-scale-bitmap-fonts 10-yes-antialias 11-lcdfilter-default 30-metric-aliases
               40-nonlatin 45-generic 45-latin 48-spacing 49-sansserif 60-generic 60-latin 65-nonlatin 90-synthetic)
    string(APPEND rules "  <include ignore_missing=\"no\">/usr/share/fontconfig/conf.avail/${rule}.conf</include>\n")
  endforeach()
  foreach(rule 20-unhint-small-dejavu-sans 20-unhint-small-dejavu-serif 20-unhint-small-dejavu-sans-mono
               57-dejavu-sans 57-dejavu-serif 57-dejavu-sans-mono)
    string(APPEND rules "  <include ignore_missing=\"no\">/etc/fonts/conf.avail/${rule}.conf</include>\n")
  endforeach()
  file(WRITE ${file} "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig>\n${folders}  <cachedir>${TAVORIN_TEST_FONTS_FOLDER}/cache</cachedir>\n"
                     "${rules}</fontconfig>\n")
  # Made now, so that the tests starting at once do not each scan the fonts.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${file} fc-cache ERROR_QUIET OUTPUT_QUIET)
endfunction()

tavorin_link_fonts(${TAVORIN_TEST_FONTS_FOLDER}/tests ${TAVORIN_TEST_FONT_PACKAGES})
tavorin_link_fonts(${TAVORIN_TEST_FONTS_FOLDER}/extra ${TAVORIN_EXTRA_FONT_PACKAGES})
set(TAVORIN_TEST_FONT_CONFIG ${TAVORIN_TEST_FONTS_FOLDER}/tests.conf)
set(TAVORIN_MANY_FONTS_CONFIG ${TAVORIN_TEST_FONTS_FOLDER}/many.conf)
tavorin_write_font_config(${TAVORIN_TEST_FONT_CONFIG} ${TAVORIN_TEST_FONTS_FOLDER}/tests)
tavorin_write_font_config(${TAVORIN_MANY_FONTS_CONFIG} ${TAVORIN_TEST_FONTS_FOLDER}/tests
                          ${TAVORIN_TEST_FONTS_FOLDER}/extra)

# The environment of every test entry; an entry adds its own after it.
set(TAVORIN_TEST_ENVIRONMENT "FONTCONFIG_FILE=${TAVORIN_TEST_FONT_CONFIG}")

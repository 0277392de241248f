# Translations. `cmake --build build --target translations` runs lupdate over src/ and brings
# every translations/nettal_*.ts up to date with the texts of the sources (new texts arrive
# marked unfinished, texts gone from the sources leave), then lrelease compiles each .ts into
# the .qm the program carries in its resources (":/i18n"); every build does the latter too.
# Included from the top-level CMakeLists.txt.

find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

file(GLOB nettal_ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/nettal_*.ts)

qt_add_lrelease(nettal_app TS_FILES ${nettal_ts_files} QM_FILES_OUTPUT_VARIABLE nettal_qm_files NO_GLOBAL_TARGET)
qt_add_resources(nettal_app nettal_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${nettal_qm_files})

# No line numbers in the files: a text that moves in its source leaves its translation alone.
add_custom_target(translations
  COMMAND $<TARGET_FILE:Qt6::lupdate> -locations none -no-obsolete -I ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src -ts ${nettal_ts_files}
  COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target nettal_app_lrelease
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Updating the translations from the sources"
  VERBATIM)

# The tray's three pictures, the program's icon among them, rendered from their SVG sources at
# build time into PNG resources at the sizes trays and window managers ask for (a tray takes
# 16 to 64 pixels). Loaded as PNG they need neither the SVG icon engine nor any image-format
# plug-in at start. Uses the icon renderer of install.cmake. Included from the top level.

set(nettal_rendered_icon_sizes 16 22 24 32 48 64)
set(nettal_rendered_icon_dir ${PROJECT_BINARY_DIR}/rendered_icons)
set(entries "")
foreach(name IN ITEMS nettal nettal-online nettal-offline)
  set(svg ${PROJECT_SOURCE_DIR}/src/ui/tray/icons/${name}.svg)
  foreach(size IN LISTS nettal_rendered_icon_sizes)
    set(png ${nettal_rendered_icon_dir}/${name}/${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${nettal_rendered_icon_dir}/${name}
      COMMAND nettal_render_icon ${svg} ${size} ${png}
      DEPENDS nettal_render_icon ${svg}
      VERBATIM)
    string(APPEND entries "    <file alias=\"${name}/${size}.png\">${png}</file>\n")
  endforeach()
endforeach()
# Rewritten only when the list changes, so a configure run rebuilds nothing.
file(CONFIGURE OUTPUT ${nettal_rendered_icon_dir}/rendered_icons.qrc CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/icons\">
${entries}  </qresource>
</RCC>
")
qt_add_resources(nettal_rendered_icon_sources ${nettal_rendered_icon_dir}/rendered_icons.qrc)
target_sources(nettal_ui PRIVATE ${nettal_rendered_icon_sources})

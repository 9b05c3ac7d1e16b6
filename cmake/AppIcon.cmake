# SPDX-License-Identifier: MIT
# The program's icon, drawn from packaging/pvq-rorir.svg at build time:
# PNG files of the usual sizes for the window icon (Qt reads PNG without any
# image plugin, so the icon shows wherever the program runs) and, for the
# Windows program file, an .ico of the same drawings.
find_program(PVQ_RSVG_CONVERT rsvg-convert REQUIRED)
set(PVQ_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/pvq-rorir.svg)
set(PVQ_ICON_SIZES 16 24 32 48 64 128 256)

# Sets <out_var> to the PNG files, made in this folder's build folder.
function(pvq_icon_pngs out_var)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(pngs)
  foreach(size IN LISTS PVQ_ICON_SIZES)
    set(png ${dir}/pvq-rorir-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${PVQ_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${PVQ_ICON_SVG}
      DEPENDS ${PVQ_ICON_SVG}
      COMMENT "Drawing the ${size}-pixel icon"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

# Sets <out_var> to an .ico holding `pngs`; the largest goes in as PNG, as
# Windows expects of 256-pixel icons.
function(pvq_icon_ico out_var)
  find_program(PVQ_ICOTOOL icotool REQUIRED)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/icons/pvq-rorir.ico)
  set(args)
  foreach(png IN LISTS ARGN)
    if(png MATCHES "-256\\.png$")
      list(APPEND args --raw=${png})
    else()
      list(APPEND args ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${ico}
    COMMAND ${PVQ_ICOTOOL} --create --output=${ico} ${args}
    DEPENDS ${ARGN}
    COMMENT "Making the Windows icon"
    VERBATIM)
  set(${out_var} ${ico} PARENT_SCOPE)
endfunction()

# Gives the Windows program `target` its icon (`ico`, from pvq_icon_ico)
# and a version resource, which Explorer shows in the file's properties.
function(pvq_windows_resources target description ico)
  set(PVQ_RC_ICON ${ico})
  set(PVQ_RC_DESCRIPTION "${description}")
  set(PVQ_RC_NAME ${target})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${rc} ${ico})
endfunction()

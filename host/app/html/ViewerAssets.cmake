# pcb9_viewer_assets(TARGET DIR): DIR/viewer.js and DIR/viewer.css as the
# byte arrays kViewerScript and kViewerStyle of ViewerAssets.h, generated
# into the build folder at build time whenever either file changes.
set(PCB9_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedAssets.cmake)

function(pcb9_viewer_assets target dir)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/generated/ViewerAssets.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${dir}/viewer.js -DSTYLE=${dir}/viewer.css -DOUT=${header}
            -P ${PCB9_EMBED_SCRIPT}
    DEPENDS ${dir}/viewer.js ${dir}/viewer.css ${PCB9_EMBED_SCRIPT}
    COMMENT "Embedding the board viewer's script and style")
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()

# Compiles every LL.po of a folder into OUT/LL/NAME.mo with msgfmt, which
# checks it first (msgfmt --check: formats, headers, line ends).
#   cmake -DMSGFMT=... -DPO_DIR=... -DOUT=... -DNAME=game -P catalogues.cmake
file(GLOB catalogues ${PO_DIR}/*.po)
foreach(po ${catalogues})
  get_filename_component(language ${po} NAME_WE)
  file(MAKE_DIRECTORY ${OUT}/${language})
  execute_process(COMMAND ${MSGFMT} --check -o ${OUT}/${language}/${NAME}.mo ${po}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msgfmt refuses ${po}")
  endif()
endforeach()

# Zips the files of a folder into `archive`, where the resource script finds it under that name.
function(tallo_zip_resource script archive folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${archive})
  add_custom_command(OUTPUT ${output} DEPENDS ${files} WORKING_DIRECTORY ${folder} VERBATIM
    COMMAND ${CMAKE_COMMAND} -E tar cf ${output} --format=zip --mtime=2020-01-01 ${files})
  set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${output})
  set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

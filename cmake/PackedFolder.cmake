# Lays out a folder that runs from a resource pack:
#   cmake -DPROGRAM=<program> -DDATA=<Resources folder> -DPACKER=<packer> -DOUT=<folder> -P PackedFolder.cmake
# OUT gets the program, "game.pack" made from the whole data folder, and, loose in OUT/Resources,
# the files the program reads before it opens the pack: "edition.xml" and every edition's
# "xml/editions/<edition>/resources_map.xml"; also the files the extras copy into the documents
# folder, which are read from the disk only (the wallpapers, concept art and soundtrack).
foreach(_v PROGRAM DATA PACKER OUT)
  if(NOT ${_v})
    message(FATAL_ERROR "PackedFolder.cmake: ${_v} is not set")
  endif()
endforeach()
if(NOT EXISTS "${DATA}/edition.xml")
  message(FATAL_ERROR "PackedFolder.cmake: ${DATA} holds no edition.xml")
endif()

# What an earlier layout left is replaced, nothing else in OUT is touched.
file(REMOVE_RECURSE "${OUT}/Resources")
file(REMOVE "${OUT}/game.pack")
file(MAKE_DIRECTORY "${OUT}/Resources")
file(COPY "${PROGRAM}" DESTINATION "${OUT}")
execute_process(COMMAND "${PACKER}" "${DATA}" "${OUT}/game.pack" RESULT_VARIABLE _packed)
if(NOT _packed EQUAL 0)
  message(FATAL_ERROR "PackedFolder.cmake: packing ${DATA} failed")
endif()
file(COPY "${DATA}/edition.xml" DESTINATION "${OUT}/Resources")
file(GLOB _maps RELATIVE "${DATA}" "${DATA}/xml/editions/*/resources_map.xml")
foreach(_map ${_maps})
  get_filename_component(_folder "${_map}" DIRECTORY)
  file(COPY "${DATA}/${_map}" DESTINATION "${OUT}/Resources/${_folder}")
endforeach()
foreach(_copied images/gv/wallpapers/result images/gv/concepts/result images/gv/tracks/result)
  if(IS_DIRECTORY "${DATA}/${_copied}")
    get_filename_component(_parent "${_copied}" DIRECTORY)
    file(COPY "${DATA}/${_copied}" DESTINATION "${OUT}/Resources/${_parent}")
  endif()
endforeach()
message(STATUS "Laid out ${OUT}: the program, game.pack, Resources/edition.xml, ${_maps} and the extras' copies")

# Sources of a folder tree, picked up as files are added.
function(tvz_glob_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# Registers a custom target that writes generated content into the data folder
# (for example add_custom_target(content_fonts DEPENDS ...)); `resources` depends on it.
function(tvz_add_content target)
  set_property(GLOBAL APPEND PROPERTY TVZ_CONTENT_TARGETS ${target})
endfunction()

# Registers a custom target that needs the rest of the data folder first (the copied files and
# every target of tvz_add_content): it runs after them, and `resources` depends on it.
function(tvz_add_late_content target)
  set_property(GLOBAL APPEND PROPERTY TVZ_LATE_CONTENT_TARGETS ${target})
endfunction()

# Lets TARGET and whoever links it write #include "<folder name>/...", and opens no other folder to them. The source
# root is on nobody's include path, so an include against the direction host -> src -> platform does not compile.
function(korva_publish_headers target folder)
  get_filename_component(name ${folder} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Lets TARGET and whoever links it call the subsystems' exported procedures, declared in src/include/korva. common/ is
# not given them: what it needs of a subsystem, such as the posting dialog, the subsystem hands in.
function(korva_open_subsystems target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src/include)
endfunction()

# Stops the build of TARGET when the subfolders of FOLDER, its layers, include one another in a circle.
function(korva_forbid_circles target folder)
  find_program(PYTHON python3 HINTS /usr/bin REQUIRED)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  get_filename_component(name ${folder} NAME)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}-layers.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${PYTHON} ${PROJECT_SOURCE_DIR}/cmake/check_layers.py ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/check_layers.py ${sources}
    COMMENT "Checking that the folders of ${name} include no circle")
  add_custom_target(${name}-layers DEPENDS ${stamp})
  add_dependencies(${target} ${name}-layers)
endfunction()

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

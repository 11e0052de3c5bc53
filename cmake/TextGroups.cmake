# The text groups of the language root are data (src/localization/data); tools/textgen turns them
# into C++ in the build tree, and fails the build when the data breaks a stated count or a rule.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Cached, so that the test suites (another directory) see them too.
set(NORVEKS_TEXTGEN ${CMAKE_SOURCE_DIR}/tools/textgen/textgen.py CACHE INTERNAL "text group generator")
set(NORVEKS_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "Python for the generators")

# norveks_text_groups(<target> <root file> <output folder> <data files>...): generates the groups
# of the root into <output folder>/localization/texts and builds them into <target>.
function(norveks_text_groups target root out_dir)
  set(data ${ARGN})
  file(STRINGS ${root} lines REGEX "^(root|field) ")
  set(headers)
  foreach(line IN LISTS lines)
    if(line MATCHES "^root ([^ ]+)")
      set(root_name ${CMAKE_MATCH_1})
    elseif(line MATCHES "^field ([^ ]+)")
      list(APPEND headers ${out_dir}/localization/texts/X${CMAKE_MATCH_1}.h)
    endif()
  endforeach()
  if(NOT root_name)
    message(FATAL_ERROR "${root}: no root line")
  endif()
  set(sources ${out_dir}/localization/texts/${root_name}.cpp
              ${out_dir}/localization/texts/${root_name}Pending.cpp)
  foreach(file IN LISTS data)
    get_filename_component(stem ${file} NAME_WE)
    list(APPEND sources ${out_dir}/localization/texts/${stem}.cpp)
  endforeach()
  list(APPEND headers ${out_dir}/localization/texts/${root_name}.h)

  add_custom_command(
    OUTPUT ${sources} ${headers}
    COMMAND ${NORVEKS_PYTHON} ${NORVEKS_TEXTGEN} --root ${root} --out ${out_dir} ${data}
    DEPENDS ${NORVEKS_TEXTGEN} ${root} ${data}
    COMMENT "Generating the text groups of ${root_name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${out_dir})
  # The list of outputs comes from the root file.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root})
endfunction()

file(GLOB NORVEKS_TEXT_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/localization/data/texts*.txt)
norveks_text_groups(norveks ${CMAKE_SOURCE_DIR}/src/localization/data/root.txt
                    ${CMAKE_BINARY_DIR}/generated ${NORVEKS_TEXT_DATA})

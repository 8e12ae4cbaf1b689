# kelmo_folder_includes(<target> <folder> <PUBLIC|PRIVATE|INTERFACE>)
# Each library publishes only its own folder: the include root handed out holds one
# link named after the folder, so `#include "ui/..."` compiles only in targets that
# link the ui library. The folder layering is then held by the linker graph.
function(kelmo_folder_includes target folder scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# kelmo_core_library(<target> DEPENDS <libs...>)
# A core library is every .cpp of the calling folder; it must not use Qt.
function(kelmo_core_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    kelmo_folder_includes(${target} ${folder} PUBLIC)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    add_library(${target} INTERFACE)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    kelmo_folder_includes(${target} ${folder} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# kelmo_gtest(<target> LIBS <libs...>) builds every .cpp of the calling test folder
# into one GoogleTest program and registers its cases with ctest under the label "core".
function(kelmo_gtest target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  # Tests sit above every layer and share helpers across test folders.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    KELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELMO_BIN_DIR="${KELMO_BIN_DIR}"
    KELMO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  add_dependencies(${target} kelmo_data)
  gtest_discover_tests(${target}
    PROPERTIES LABELS core ENVIRONMENT "${KELMO_TEST_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kelmo_gui_library(<target> DEPENDS <libs...>)
# A Qt folder of the application as its own static library.
function(kelmo_gui_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kelmo_folder_includes(${target} ${folder} PUBLIC)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  target_compile_definitions(${target} PUBLIC ${KELMO_VERSION_DEFINITIONS})
  set_property(GLOBAL APPEND PROPERTY KELMO_GUI_SOURCES ${sources})
endfunction()

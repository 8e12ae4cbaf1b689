# kelmo_core_library(<target> DEPENDS <libs...>)
# A core library is every .cpp of the calling folder; it must not use Qt.
function(kelmo_core_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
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
  target_compile_definitions(${target} PRIVATE
    KELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELMO_BIN_DIR="${KELMO_BIN_DIR}"
    KELMO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  add_dependencies(${target} kelmo_data)
  gtest_discover_tests(${target}
    PROPERTIES LABELS core ENVIRONMENT "${KELMO_TEST_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A frame of every shipped level along its route, and of the busiest level the monsters make.
add_executable(levels_bench ${CMAKE_CURRENT_LIST_DIR}/levels_bench.cpp)
target_link_libraries(levels_bench PRIVATE route benchmark::benchmark)
target_compile_definitions(levels_bench PRIVATE ZARVIO_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

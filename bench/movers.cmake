# The free movers' frame: the game's own kinds in a level's worth of wanderers, bouncers, maze
# runners and spinners, and the same a hundred times over.
add_executable(free_movers_bench ${CMAKE_CURRENT_LIST_DIR}/free_movers_bench.cpp)
target_link_libraries(free_movers_bench PRIVATE game benchmark::benchmark)
target_include_directories(free_movers_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(free_movers_bench PRIVATE ZARVIO_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

# The route search's costs on a shipped level: one frame of the whole game, saving and restoring
# the world's state, and one try of the search (a state restored and one action played).
add_executable(route_bench ${CMAKE_CURRENT_LIST_DIR}/route_bench.cpp)
target_link_libraries(route_bench PRIVATE route benchmark::benchmark)
target_compile_definitions(route_bench PRIVATE ZARVIO_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

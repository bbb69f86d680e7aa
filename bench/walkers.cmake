# The ground walkers in the game's own world: 1,000 barrels piled up with 100 walkers in a shipped
# level, and a walker falling for ever, in its first second and after an hour.
add_executable(walkers_bench ${CMAKE_CURRENT_LIST_DIR}/walkers_bench.cpp)
target_link_libraries(walkers_bench PRIVATE game benchmark::benchmark)
target_compile_definitions(walkers_bench PRIVATE ZARVIO_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

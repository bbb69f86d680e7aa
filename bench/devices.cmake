# The game's own frame on shipped levels dressed with every level device.
add_executable(devices_bench ${CMAKE_CURRENT_LIST_DIR}/devices_bench.cpp)
target_link_libraries(devices_bench PRIVATE game benchmark::benchmark)
target_compile_definitions(devices_bench PRIVATE ZARVIO_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

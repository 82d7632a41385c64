# Fuzz targets (clang, libFuzzer): `make fuzz` configures build/fuzz with ARCHER_FUZZ=ON.
# Only the parsers of outside input are built, with the fuzzer's coverage and the address
# and undefined-behaviour checks, so the build stays small.
set(FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g)
add_library(archer_fuzzed STATIC
  src/data/AssetDir.cpp src/data/DataBow.cpp src/data/DataLevel.cpp src/data/DataReader.cpp src/data/GameSettings.cpp
  src/data/AdsMode.cpp engine/WebAddress.cpp engine/InputScript.cpp engine/DateFormat.cpp engine/Store.cpp
  engine/Clock.cpp engine/Calendar.cpp engine/Log.cpp engine/OutputFile.cpp src/services/Progress.cpp)
target_include_directories(archer_fuzzed PUBLIC src ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(archer_fuzzed PUBLIC ARCHER_ASSET_DIR="${CMAKE_CURRENT_SOURCE_DIR}/assets")
target_link_libraries(archer_fuzzed PUBLIC nlohmann_json::nlohmann_json SDL2::SDL2
                      SQLite::SQLite3)
target_compile_options(archer_fuzzed PRIVATE ${ARCHER_WARNINGS} ${FUZZ_FLAGS})
foreach(name level bow settings script store)
  add_executable(fuzz_${name} fuzz/fuzz_${name}.cpp fuzz/FuzzInputs.cpp)
  target_link_libraries(fuzz_${name} PRIVATE archer_fuzzed)
  target_include_directories(fuzz_${name} PRIVATE fuzz)
  target_compile_options(fuzz_${name} PRIVATE ${ARCHER_WARNINGS} ${FUZZ_FLAGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()

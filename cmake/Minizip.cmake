# Defines the target `minizip`: built from MINIZIP_SOURCE_DIR when that is set, else an installed
# static library.
set(MINIZIP_SOURCE_DIR "" CACHE PATH "Folder with minizip's unzip.c and ioapi.c")

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

if(MINIZIP_SOURCE_DIR)
  add_library(minizip STATIC ${MINIZIP_SOURCE_DIR}/unzip.c ${MINIZIP_SOURCE_DIR}/ioapi.c)
  target_include_directories(minizip SYSTEM PUBLIC ${MINIZIP_SOURCE_DIR})
  target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
else()
  find_path(MINIZIP_INCLUDE_DIR unzip.h PATH_SUFFIXES minizip)
  find_library(MINIZIP_LIBRARY libminizip.a)
  if(NOT MINIZIP_INCLUDE_DIR OR NOT MINIZIP_LIBRARY)
    message(FATAL_ERROR "minizip was not found: set MINIZIP_SOURCE_DIR, or use scripts/build.")
  endif()
  add_library(minizip INTERFACE)
  target_include_directories(minizip SYSTEM INTERFACE ${MINIZIP_INCLUDE_DIR})
  target_link_libraries(minizip INTERFACE ${MINIZIP_LIBRARY} ZLIB::ZLIB)
endif()

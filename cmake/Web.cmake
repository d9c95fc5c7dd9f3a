# The browser build (emscripten). Its libraries: the static ones scripts/web-deps built from
# Debian's sources and the header-only ones it copied, all in one prefix. They get the names the
# desktop build finds by find_package and pkg-config, so engine/, game/ and app/ link them unchanged.
set(ROOMHOP_WEB_PREFIX "" CACHE PATH "Library prefix made by scripts/web-deps")
if(NOT EXISTS "${ROOMHOP_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "ROOMHOP_WEB_PREFIX must name a finished scripts/web-deps prefix "
                      "(got \"${ROOMHOP_WEB_PREFIX}\"); scripts/web-build passes it")
endif()
set(_web_include "${ROOMHOP_WEB_PREFIX}/include")
set(_web_lib "${ROOMHOP_WEB_PREFIX}/lib")

function(roomhop_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBRARIES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  # Archives by path: emcc reads -lSDL2_mixer and the like as a request for its downloading port.
  foreach(lib IN LISTS ARG_LIBRARIES)
    if(NOT EXISTS "${_web_lib}/${lib}")
      message(FATAL_ERROR "${_web_lib}/${lib} is missing; run scripts/web-deps again")
    endif()
    set_property(TARGET ${name} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${_web_lib}/${lib}")
  endforeach()
endfunction()

roomhop_web_target(nlohmann_json::nlohmann_json INCLUDES "${_web_include}")
roomhop_web_target(glm::glm INCLUDES "${_web_include}")
roomhop_web_target(CLI11::CLI11 INCLUDES "${_web_include}")
# Header-only, with the fmt it was packaged for (also header-only).
roomhop_web_target(spdlog::spdlog INCLUDES "${_web_include}"
                   DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
roomhop_web_target(box2d::box2d INCLUDES "${_web_include}" LIBRARIES libbox2d.a)
# The engine reads PNG pixels itself (textures read on the processor side).
roomhop_web_target(PNG::PNG INCLUDES "${_web_include}" LIBRARIES libpng16.a libz.a)
# The prefix's SDL2 folder comes first: emcc's own include path holds SDL 1.2 headers.
roomhop_web_target(PkgConfig::SDL2 INCLUDES "${_web_include}/SDL2;${_web_include}"
                   LIBRARIES libSDL2_ttf.a libfreetype.a libSDL2_image.a libpng16.a libz.a libSDL2.a)
roomhop_web_target(PkgConfig::SDL2_MIXER INCLUDES "${_web_include}/SDL2" LIBRARIES libSDL2_mixer.a)
set(SDL2_MIXER_INCLUDE_DIRS "${_web_include}/SDL2")

# Exceptions are ignored unless both compiling and linking say otherwise; bad data is reported
# through them. engine/core/Compat.h first in every C++ file fills in what libc++ 13 lacks.
add_compile_options(-fexceptions "$<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/engine/core/Compat.h>")
add_link_options(-fexceptions)

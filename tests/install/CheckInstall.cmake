# Installs the build into a fresh prefix and checks what a user of the installation
# relies on. Arguments: -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

include(GNUInstallDirs)
set(program "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/kelmo-r")
foreach(path
    "${program}/kelmo-r" "${program}/kelmo" "${program}/drv_base/Messages.RU.xml" "${program}/drv_base/maplist.xml"
    "${program}/help/index.htm" "${PREFIX}/bin/kelmo-r" "${PREFIX}/bin/kelmo"
    "${PREFIX}/share/applications/kelmo-r.desktop" "${PREFIX}/share/icons/hicolor/scalable/apps/kelmo-r.svg"
    "${PREFIX}/share/mime/packages/kelmo-r.xml")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()
if(NOT IS_SYMLINK "${PREFIX}/bin/kelmo-r")
  message(FATAL_ERROR "${PREFIX}/bin/kelmo-r is not a launcher symlink")
endif()

file(READ "${PREFIX}/share/applications/kelmo-r.desktop" entry)
foreach(line "Exec=${PREFIX}/bin/kelmo-r %f" "Icon=kelmo-r" "MimeType=application/x-kelmo-rcfg;application/x-kelmo-rrpt;")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/kelmo-r.xml" mime)
foreach(glob "*.rcfg" "*.rrpt")
  string(FIND "${mime}" "pattern=\"${glob}\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "the MIME types lack ${glob}")
  endif()
endforeach()

# Started through the launcher, as from a menu.
execute_process(COMMAND "${PREFIX}/bin/kelmo-r" --version RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^kelmo-r [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "kelmo-r --version from the installation: status ${status}, \"${out}\" ${err}")
endif()

# A whole start from there, up to the painted window, by a user with no settings yet: it
# finds its data through the launcher and makes nothing beside itself.
set(home "${PREFIX}-home")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
set(ENV{HOME} "${home}")
set(ENV{XDG_CONFIG_HOME} "${home}/.config")
set(ENV{XDG_DATA_HOME} "${home}/.local/share")
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{KELMO_EXIT_AFTER_FIRST_PAINT} 1)
execute_process(COMMAND "${PREFIX}/bin/kelmo-r" OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT out MATCHES "first paint")
  message(FATAL_ERROR "kelmo-r did not start from the installation: \"${out}\" ${err}")
endif()
file(GLOB made RELATIVE "${program}" "${program}/*")
list(REMOVE_ITEM made kelmo-r kelmo kelmo-sim drv_base help)
list(FILTER made EXCLUDE REGEX "\\.qm$")
if(made)
  message(FATAL_ERROR "kelmo-r made ${made} in its program folder")
endif()
if(NOT EXISTS "${home}/.local/share/Orvek/KelmoR/report/report.css")
  message(FATAL_ERROR "the first start did not prepare the user's report folder")
endif()
file(REMOVE_RECURSE "${PREFIX}" "${home}")

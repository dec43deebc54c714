# The Debian package (make package): build/tarvik_<version>_amd64.deb, its library dependencies
# found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR Tarvik)
set(CPACK_PACKAGE_CONTACT "Tarvik maintainers <maintainers@tarvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RPN financial calculator")
set(CPACK_PACKAGE_DESCRIPTION "A desktop financial calculator in reverse Polish notation: a four-level
stack, twenty storage registers, time value of money, cash flows with NPV
and IRR, amortisation with a printable schedule, bonds, depreciation, dates,
statistics and keystroke programs. Its texts are in Brazilian Portuguese.

tarvik-cli runs the same calculator without a window, for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces of the keypad: "Arial" and a "Symbol" face for the captions' signs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

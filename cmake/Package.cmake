# cpack -G DEB: a Debian package of what cmake --install puts in place, below /usr.
set(KV_MAINTAINER "The Kelvora developers <kelvora@localhost>" CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "The Kelvora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake arena game: eat to grow, boost, outlast the others")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a glowing snake through a huge round arena full of other snakes: eat to grow longer, boost at the cost of some length, and never let your head cross another snake. Plays with the mouse or a touch screen, fully offline.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KV_HOMEPAGE_URL})
set(CPACK_PACKAGE_CONTACT ${KV_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries come from dpkg-shlibdeps. libepoxy opens EGL and GLES at run time, and the
# texts are set in these font families, so neither shows up among the linked libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, fonts-liberation, fonts-dejavu-core")
# Mesa's drivers, software GL included, for machines without a vendor driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The Debian package: cpack -G DEB in the build folder (scripts/package.sh) gives
# vocdesk_<version>_<arch>.deb. Library dependencies are computed with dpkg-shlibdeps; the
# CJK font is named because the Chinese interface needs one.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vocdesk)
set(CPACK_PACKAGE_VENDOR vocdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vocdesk developers <maintainers@vocdesk.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Picture annotation workstation with PASCAL VOC boxes")
set(CPACK_PACKAGE_DESCRIPTION
  "vocdesk opens a folder of JPEG pictures; the operator draws boxes over objects,
tags them with a category and attributes, and files each picture with a
PASCAL VOC 2007 annotation file. vocdesk-batch runs the batch commands
without a window and exports post-processed trees as COCO or YOLO data sets.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vocdesk.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "kolourpaint | pinta | mtpaint | gimp")
include(CPack)

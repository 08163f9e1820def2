# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are read from the
# programs by dpkg-shlibdeps, so they are the libraries the build actually linked, and libmobi,
# which is opened when a Mobipocket book is read.
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_CONTACT "${QUILLMERE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLMERE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader and editor for Palm Doc e-books")
# No double quotes: CPack would turn the quoted word into a list. Lines stay within 80
# characters, as Debian's description lines must.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quillmere reads and edits Palm Doc e-books (.pdb, .prc) and plain text\n"
  "files, and converts between them. It opens Doc and Peanut Press e-books,\n"
  "edits bookmarks, finds and replaces, removes hyphens and page numbers left\n"
  "from scanning, prints, and queues books for a Palm handheld's HotSync.\n"
  "quillmere-doc does the conversions from the command line.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmobi0 (>= 0.11)")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# qt6-translations-l10n: Qt's own dialogs and buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
include(CPack)

# The Debian package, built by dev/package (cpack -G DEB in build-package/).
set(TAVIO_PACKAGE_MAINTAINER "Tavio <pdkb@tavio.example>" CACHE STRING "The package's maintainer field")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavio-pdkb)
set(CPACK_PACKAGE_VENDOR Tavio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed under DESTDIR, so the units' ExecStart names /usr/bin, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVIO_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVIO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tavio.example/pdkb/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries from dpkg-shlibdeps; the Qt SQL drivers are plugins it cannot see: SQLite is the
# default database, PostgreSQL serves several desks, ODBC with FreeTDS reaches SQL Server.
# The Turkish Qt translations give the standard dialogs Turkish buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-odbc, tdsodbc, cups")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[otel misafir defteri ve günlük polis kimlik bildirimi
Türkiye'deki otellerin ön büroları için bir masaüstü programı. Misafir
defterini ve süren konaklamaları tutar, her konaklama tesisinin polise her
gün verdiği kimlik bildirimini yazar: kalan her misafirin kurallara göre
denetlenmiş, MD5 özetiyle imzalanmış XML dosyası. Kimlik numaralarını
sorgular, listeler basar, tablo dosyaları çıkarır ve bildirimi her gece
kendiliğinden hazırlayabilir (systemd kullanıcı zamanlayıcıları).

Hotel guest register and daily police identity notification: a desktop
program for hotel front offices in Turkey, with a Turkish user interface.
It keeps the guest register and the stays in progress and writes the daily
XML file of every staying guest for the police, checked and signed with an
MD5 digest.]=])
include(CPack)

# The release's identity, written once. The name, the version and the home page are project()'s;
# everything that names them or the ones below (the Debian package, its copyright file and
# changelog, the AppStream metainfo, the texts and manual pages, scripts/package.sh through
# build/packaging/release.env) is filled from here by cmake/Packaging.cmake.

# Who answers for the releases: the project, not a person.
set(KABRINO_MAINTAINER_NAME "kabrino developers")
set(KABRINO_MAINTAINER_EMAIL "kabrino@users.noreply.github.com")
set(KABRINO_MAINTAINER "${KABRINO_MAINTAINER_NAME} <${KABRINO_MAINTAINER_EMAIL}>")
# Reverse DNS of the home page, as AppStream ids of GitHub-hosted projects are formed.
set(KABRINO_APPSTREAM_ID "io.github.kabrino")

# What the Linux tarball needs of the system it is unpacked on (built on Debian 12): the
# newest symbol versions of glibc and libstdc++ that the program and the libraries shipped
# beside it use. scripts/package.sh fails when the files need another.
set(KABRINO_GLIBC_FLOOR "2.34")
set(KABRINO_GLIBCXX_FLOOR "3.4.30")

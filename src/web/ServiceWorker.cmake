# Writes the service worker from its template: the site's files to keep, and
# a version made from their contents, so that a browser holding an older
# site takes the new one. Run at build time, after the files are in place:
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -DFILES=<a,b,...> -P ServiceWorker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 SITE_VERSION)
set(SITE_FILES "${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

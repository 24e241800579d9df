# Converts a small batch with o2t batch --gallery and opens the page in
# headless Chromium, as a user would open it from the folder: every card's
# three images must have loaded at the width of the file written, and the
# failed skin's card must carry its message. The page needs no script; a
# copy of it with a probe appended reports what the browser loaded.
# Called as: cmake -DO2T=... -DEXAMPLE_DIR=... -DWORK_DIR=... -P GalleryInBrowser.cmake
cmake_minimum_required(VERSION 3.25)

find_program(CHROMIUM NAMES chromium chromium-browser)
if(NOT CHROMIUM)
  message(FATAL_ERROR "chromium is not installed, and this test opens the page in it: "
                      "scripts/install-deps.sh installs it (Debian package chromium)")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(in ${WORK_DIR}/in)
set(out ${WORK_DIR}/out)

# The example twice, under names a URL must encode, and a skin that fails.
set(first "${in}/A&B #1")
set(second "${in}/100% 青空")
file(COPY ${EXAMPLE_DIR}/ DESTINATION ${first})
file(COPY ${EXAMPLE_DIR}/ DESTINATION ${second})
file(RENAME ${second}/Aozora.ini "${second}/青空 #2 & 100%.ini")
file(MAKE_DIRECTORY "${in}/Broken?")
string(ASCII 13 cr)
file(WRITE "${in}/Broken?/Broken.ini" "[Window]${cr}\nImage=${cr}\n[X]${cr}\nOption=CAPTION${cr}\n")

execute_process(
  COMMAND ${O2T} batch ${in} -o ${out} -j 2 --gallery
  RESULT_VARIABLE status
  OUTPUT_VARIABLE stdout
  ERROR_VARIABLE stderr)
# One skin fails, so the batch ends with status 1.
if(NOT status EQUAL 1 OR NOT stdout MATCHES "converted: 4, failed: 1" OR NOT stdout MATCHES "\ngallery: ")
  message(FATAL_ERROR "o2t batch --gallery exited with ${status}\n${stdout}\n${stderr}")
endif()

file(READ ${out}/index.html page)
if(page MATCHES "<script")
  message(FATAL_ERROR "the page itself holds a script")
endif()
# Once everything has loaded, each image's natural width and its URL, and
# each failed card's message, written into the document for --dump-dom.
string(REPLACE "</body>" "<script>
addEventListener('load', () => {
  const lines = [];
  for (const img of document.images) lines.push('IMG ' + img.naturalWidth + ' ' + img.getAttribute('src'));
  for (const e of document.querySelectorAll('.card.failed .error')) lines.push('FAILED ' + e.textContent);
  const pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = lines.join('\\n');
  document.body.append(pre);
});
</script>
</body>" probe "${page}")
file(WRITE ${out}/probe.html "${probe}")

file(MAKE_DIRECTORY ${WORK_DIR}/profile)
execute_process(
  COMMAND ${CHROMIUM} --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --user-data-dir=${WORK_DIR}/profile --dump-dom file://${out}/probe.html
  RESULT_VARIABLE status
  OUTPUT_VARIABLE dom
  ERROR_VARIABLE chromium_err
  TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT dom MATCHES "<pre id=\"probe\">([^<]*)</pre>")
  message(FATAL_ERROR "Chromium did not render the page (status ${status})\n${dom}\n${chromium_err}")
endif()
set(report "${CMAKE_MATCH_1}")

# Each image as loaded against the PNG file the batch wrote (its IHDR width).
string(REGEX MATCHALL "IMG [0-9]+ [^\n]+" images "${report}")
list(LENGTH images count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "expected 12 images (4 skins), found ${count}:\n${report}")
endif()
foreach(image IN LISTS images)
  string(REGEX MATCH "^IMG ([0-9]+) (.+)$" _ "${image}")
  set(width ${CMAKE_MATCH_1})
  set(url ${CMAKE_MATCH_2})
  # The URL's escapes, back to the file's name.
  set(name "${url}")
  string(REGEX MATCHALL "%[0-9A-F][0-9A-F]" escapes "${url}")
  list(REMOVE_DUPLICATES escapes)
  # "%" itself last, so that what it leaves is never read as an escape.
  if("%25" IN_LIST escapes)
    list(REMOVE_ITEM escapes "%25")
    list(APPEND escapes "%25")
  endif()
  foreach(escape IN LISTS escapes)
    string(SUBSTRING "${escape}" 1 2 hex)
    math(EXPR code "0x${hex}")
    string(ASCII ${code} char)
    string(REPLACE "${escape}" "${char}" name "${name}")
  endforeach()
  if(NOT EXISTS "${out}/${name}")
    message(FATAL_ERROR "the page's image ${url} names no file written (${out}/${name})")
  endif()
  file(READ "${out}/${name}" ihdr OFFSET 16 LIMIT 4 HEX)
  math(EXPR expected "0x${ihdr}")
  if(NOT width EQUAL expected)
    message(FATAL_ERROR "image ${url} loaded at width ${width}, the file is ${expected} wide\n${report}")
  endif()
endforeach()

if(NOT report MATCHES "FAILED '' は整数ではありません\\.")
  message(FATAL_ERROR "the failed skin's card does not carry its message:\n${report}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

#!/usr/bin/env bash
# demo.sh WINE DEMO PRINTER FOLDER: drives the demo text editor from outside, as a user would, with real key and mouse
# input through the X server: typing, the system's open and save dialogs, the close question, the About boxes
# the window commands, the clipboard with another program and printing (to a PostScript printer that PRINTER, a helper program, installs, read
# back with Ghostscript); saving and opening again in each look, the question before a file is replaced, and saves
# and loads that fail (as root also on a full disk and on a disk that fails, each mounted here for the step). Files
# go to FOLDER.
set -euo pipefail
wine=$1 demo=$2 printer=$3 dir=$4
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"

fail() {
    echo "FAILED: $*" >&2
    import -window root "$dir/failure.png" 2>/dev/null && echo "screen at the failure: $dir/failure.png" >&2
    # A demo left running would hold the test's output open until its time-out.
    if [ -n "${demo_pid:-}" ]; then kill "$demo_pid" 2>/dev/null || true; fi
    exit 1
}
step() { echo "== $*"; }

# The Windows name of a file here.
winpath() { printf 'Z:%s' "$(printf '%s' "$dir/$1" | sed 's|/|\\|g')"; }

# The first visible window whose whole title matches, waited for.
window() {
    local w
    for _ in $(seq 150); do
        w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    fail "no window named '$1'"
}
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window '$1' stayed"
}
windows() { xdotool search --onlyvisible --classname 'velto-demo' 2>/dev/null | wc -l; }
# Gives the window the keyboard, as a click on its title would.
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    sleep 0.3
}
keys() { xdotool key --clearmodifiers --delay 60 "$@"; }
# Characters outside the keyboard map go through a key remapped for each, which needs time between them.
type_text() { xdotool type --clearmodifiers --delay "${2:-40}" "$1"; }
# Waits until the file exists and holds what it should, then compares it byte by byte.
expect_file() {
    local name=$1 expected=$2
    for _ in $(seq 100); do
        [ -f "$name" ] && cmp -s "$name" "$expected" && return 0
        sleep 0.2
    done
    [ -f "$name" ] || fail "$name was not written"
    cmp "$name" "$expected" || fail "$name differs from $expected"
}

# start [LOOK]: the demo in the Windows look, or in the one named.
start() {
    "$wine" "$demo" ${1:+"-style=$1"} &
    demo_pid=$!
    # A loaded machine can take a while to start Wine; a demo that ended instead is reported as such.
    for _ in $(seq 300); do
        main=$(xdotool search --onlyvisible --name '^Document 1$' 2>/dev/null | head -n1) || true
        [ -n "$main" ] && break
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            local code=0
            wait "$demo_pid" || code=$?
            fail "the demo ended with exit code $code before showing its window"
        fi
        sleep 0.2
    done
    [ -n "$main" ] || fail "the demo showed no window named 'Document 1' within a minute"
    focus "$main"
}
# The demo ends by itself after its last window, with exit code 0.
finish() {
    local code=0
    for _ in $(seq 100); do
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$demo_pid" 2>/dev/null && fail "the demo did not end after its last window"
    wait "$demo_pid" || code=$?
    demo_pid=
    [ "$code" -eq 0 ] || fail "the demo ended with exit code $code"
}
# Answers a system file dialog with a file name.
answer_file_dialog() {
    local dialog
    dialog=$(window "$1")
    focus "$dialog"
    local delay=40
    LC_ALL=C grep -q '[^ -~]' <<<"$2" && delay=120
    type_text "$2" "$delay"
    keys Return
    gone "$1"
}

# The question before a file is replaced, answered with the keys given.
answer_replace() {
    # Given the keyboard first: a question that comes up behind the dialog's closing would miss the keys.
    focus "$(window "Velto Application Example")"
    keys "$@"
    gone "Velto Application Example"
    # As Windows 98 the editor window can take a moment to be active again, and the next keys would be lost.
    focus "$main"
}
# The whole text of the editor in front, as the clipboard takes it from the editor.
shown_text() {
    printf 'nothing copied' | xclip -selection clipboard -i >/dev/null 2>&1
    keys ctrl+Home ctrl+shift+End ctrl+c
    for _ in $(seq 50); do
        xclip -o -selection clipboard >"$1" 2>/dev/null || true
        [ "$(cat "$1")" != 'nothing copied' ] && return 0
        sleep 0.2
    done
    fail "the editor's text did not reach the clipboard"
}
# The question before the window closes shows that its text counts as edited.
expect_edited() {
    keys ctrl+w
    window "Velto Application Example" >/dev/null
    keys Escape
    gone "Velto Application Example"
    window "$1" >/dev/null
}
# Folders on file systems of their own (a full disk, a failing one) are mounted as root; on the way out, however it
# comes, they are unmounted, the test printer goes and no demo is left holding the test's output open.
mounted=()
printer_installed=no
clean_up() {
    if [ -n "${demo_pid:-}" ]; then kill "$demo_pid" 2>/dev/null || true; fi
    for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
    if [ "$printer_installed" = yes ]; then "$wine" "$printer" remove || true; fi
}
trap clean_up EXIT

step "typing and Save As through the system's dialog"
start
type_text "Hello"
keys Return
type_text "second line"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath typed.txt)"
printf 'Hello\nsecond line' >typed.expected
expect_file typed.txt typed.expected
# Saved, so Quit asks nothing.
keys ctrl+q
finish

step "a CR LF file opens without carriage returns and saves with line feeds"
printf 'one\r\ntwo\r\n\r\nfour\r\n' >crlf.txt
start
keys ctrl+o
answer_file_dialog "Open" "$(winpath crlf.txt)"
focus "$(window ".*crlf.txt")"
# Opening forgets the name, so Save asks for one.
keys ctrl+s
answer_file_dialog "Save As" "$(winpath crlf-saved.txt)"
printf 'one\ntwo\n\nfour' >crlf.expected
expect_file crlf-saved.txt crlf.expected
keys ctrl+w
finish

# Windows 95 and 98 name files in the ANSI code page, which has no Greek: there the demo cannot open or save
# under such a name, says so, and keeps the text.
case ${VELTO_WINDOWS_VERSION:-} in
win95 | win98) ansi_names=1 ;;
*) ansi_names="" ;;
esac
if [ -n "$ansi_names" ]; then
    step "a name outside the code page is refused on Windows 95 and 98, and the text stays"
    printf 'elsewhere\n' >"Ωμέγα.txt"
    start
    keys ctrl+o
    answer_file_dialog "Open" "$(winpath 'Ωμέγα.txt')"
    focus "$(window "Document 1")"
    type_text "kept"
    files_before=$(ls | wc -l)
    keys ctrl+s
    answer_file_dialog "Save As" "$(winpath 'Ωμέγα-saved.txt')"
    focus "$(window "Document 1")"
    # Not saved: Quit asks about the text; Leave Anyway lets it go.
    keys ctrl+q
    window "Velto Application Example" >/dev/null
    keys Tab Tab Return
    finish
    # Nothing was saved, neither under that name nor under a look-alike.
    [ "$(ls | wc -l)" -eq "$files_before" ] || fail "Save As made a file of a name the code page cannot spell"
fi

utf16_name="Ωμέγα.txt" utf16_step="a UTF-16 file, and a name outside Latin-1"
[ -n "$ansi_names" ] && utf16_name="utf16.txt" utf16_step="a UTF-16 file"
step "$utf16_step"
{ printf '\xff\xfe'; printf 'Gr\xc3\xbc\xc3\x9fe \xce\xa9\n' | iconv -f UTF-8 -t UTF-16LE; } >"$utf16_name"
start
keys ctrl+o
answer_file_dialog "Open" "$(winpath "$utf16_name")"
focus "$(window ".*$utf16_name")"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath utf16-saved.txt)"
# Text the code page cannot hold is written as UTF-16 with a byte-order mark.
{ printf '\xff\xfe'; printf 'Gr\xc3\xbc\xc3\x9fe \xce\xa9' | iconv -f UTF-8 -t UTF-16LE; } >utf16.expected
expect_file utf16-saved.txt utf16.expected
keys ctrl+q
finish

step "Open asks about an edited text first, and a euro sign saves as UTF-16"
start
# The code page has the euro sign; an 8-bit file written as Latin-1 would not.
type_text "5 €" 120
keys ctrl+o
window "Velto Application Example" >/dev/null
keys Escape
gone "Velto Application Example"
# Cancel opened no Open dialog: it would take the keys that now bring up Save As.
focus "$main"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath euro.txt)"
{ printf '\xff\xfe'; printf '5 \xe2\x82\xac' | iconv -f UTF-8 -t UTF-16LE; } >euro.expected
expect_file euro.txt euro.expected
focus "$(window ".*euro.txt")"
type_text "!"
keys ctrl+o
window "Velto Application Example" >/dev/null
# Leave Anyway goes on to the Open dialog.
keys Tab Tab Return
answer_file_dialog "Open" "$(winpath typed.txt)"
focus "$(window ".*typed.txt")"
keys ctrl+q
finish

step "cut and paste with another program"
start
type_text "copy me"
keys shift+Home ctrl+x
clipboard=""
for _ in $(seq 50); do
    clipboard=$(xclip -o -selection clipboard 2>/dev/null) || true
    [ "$clipboard" = "copy me" ] && break
    sleep 0.2
done
[ "$clipboard" = "copy me" ] || fail "another program read '$clipboard' from the clipboard"
# xclip serves the clipboard from the foreground until it is stopped, with no pipe of the caller's held open.
printf 'from outside' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
xclip_pid=$!
sleep 0.5
focus "$main"
keys ctrl+v
sleep 0.5
kill "$xclip_pid" 2>/dev/null || true
keys ctrl+s
answer_file_dialog "Save As" "$(winpath pasted.txt)"
printf 'from outside' >pasted.expected
expect_file pasted.txt pasted.expected
keys ctrl+q
finish

if [ -n "$ansi_names" ]; then
    # As Windows 95 or 98, Wine's print dialog cannot load the PostScript driver's settings and never accepts
    # OK; the toolkit's printing as those systems is the kernel tests' to show.
    echo "== not tried as $VELTO_WINDOWS_VERSION: printing through the system's print dialog, which Wine cannot show there"
else
    step "printing several pages, read back from the printed file"
    "$wine" "$printer" install "$(winpath job.ps)" || fail "the test printer could not be installed"
    printer_installed=yes
    seq -f 'printed line %g' 1 250 >long.txt
    start
    keys ctrl+o
    answer_file_dialog "Open" "$(winpath long.txt)"
    focus "$(window ".*long.txt")"
    keys ctrl+p
    focus "$(window "Print")"
    keys Return
    gone "Print"
    for _ in $(seq 150); do
        [ -f job.ps ] && grep -q '%%EOF' job.ps && break
        sleep 0.2
    done
    grep -q '%%EOF' job.ps || fail "the print job did not reach its end"
    pages=$(grep -c '^%%Page:' job.ps)
    [ "$pages" -ge 3 ] || fail "250 lines printed on $pages pages"
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=job.txt job.ps
    # The driver names the space glyph, so spaces come back as no-break spaces.
    sed 's/\xc2\xa0/ /g' job.txt | grep -o 'printed line [0-9]*' >printed.txt
    cmp printed.txt long.txt || fail "the printed lines differ from the document's"
    keys ctrl+q
    finish
fi

step "New and Close, and each answer to the close question"
start
keys ctrl+n
for _ in $(seq 50); do [ "$(windows)" -ge 2 ] && break; sleep 0.2; done
[ "$(windows)" -ge 2 ] || fail "New opened no window"
keys ctrl+w
for _ in $(seq 50); do [ "$(windows)" -eq 1 ] && break; sleep 0.2; done
[ "$(windows)" -eq 1 ] || fail "Close did not close the new window"
main=$(window "Document 1")
focus "$main"
type_text "keep me"
# Escape is Cancel: the window stays.
keys ctrl+q
window "Velto Application Example" >/dev/null
keys Escape
gone "Velto Application Example"
window "Document 1" >/dev/null
# Save Now with the Save As dialog cancelled keeps the window and its text.
keys ctrl+q
window "Velto Application Example" >/dev/null
keys Return
focus "$(window "Save As")"
keys Escape
gone "Save As"
window "Document 1" >/dev/null
# Save Now with a name saves, then closes.
keys ctrl+q
window "Velto Application Example" >/dev/null
keys Return
answer_file_dialog "Save As" "$(winpath kept.txt)"
printf 'keep me' >kept.expected
expect_file kept.txt kept.expected
finish

step "what is saved and opened again is what was shown, in each look"
# A blank line at the start and one at the end; the final line feed is the one that loading drops.
printf '\nfirst line\n\nafter a blank line\n' >round.expected
printf '\nfirst line\n\nafter a blank line' >round.shown.expected
for look in windows motif cde platinum; do
    # Motif and CDE show the toolkit's own file dialog.
    save_title="Save As"
    case $look in motif | cde) save_title="Save as" ;; esac
    start "$look"
    keys Return
    type_text "first line"
    keys Return Return
    type_text "after a blank line"
    keys Return
    keys ctrl+s
    answer_file_dialog "$save_title" "$(winpath "round-$look.txt")"
    expect_file "round-$look.txt" round.expected
    keys ctrl+q
    finish
    start "$look"
    keys ctrl+o
    answer_file_dialog "Open" "$(winpath "round-$look.txt")"
    focus "$(window ".*round-$look.txt")"
    shown_text "round-$look.shown"
    cmp "round-$look.shown" round.shown.expected || fail "the $look look shows something else than it saved"
    keys ctrl+q
    finish
done

step "Save As asks before it replaces a file, and only the answer Replace replaces it"
printf 'keep me\n' >keep.txt
cp keep.txt keep.original
start
type_text "replacement"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath keep.txt)"
answer_replace Escape
cmp -s keep.txt keep.original || fail "Save As replaced a file when the question was cancelled"
# Return takes the answer that keeps the file.
focus "$main"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath keep.txt)"
answer_replace Return
cmp -s keep.txt keep.original || fail "Return at the question replaced the file"
# The file's entry chosen in the dialog's list, then Return, asks too.
focus "$main"
keys ctrl+s
dialog=$(window "Save As")
focus "$dialog"
type_text "$(winpath '')"
keys Return
sleep 1
keys shift+Tab
type_text "keep.t"
sleep 0.5
keys Return
gone "Save As"
answer_replace Escape
cmp -s keep.txt keep.original || fail "the list entry and Return replaced the file unasked"
focus "$main"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath keep.txt)"
answer_replace alt+r
printf 'replacement' >keep.expected
expect_file keep.txt keep.expected
keys ctrl+q
finish

step "a write-protected file, a folder that has gone away and a full disk keep the old file and the edited text"
# A name below a plain file cannot be created, not even by root.
printf 'old' >plain.txt
start
type_text "precious"
keys ctrl+s
answer_file_dialog "Save As" "$(winpath plain.txt/inner.txt)"
[ "$(cat plain.txt)" = old ] || fail "the plain file was written"
seq -f 'protected line %g' 1 300 >protected.txt
cp protected.txt protected.original
chmod a-w protected.txt
focus "$main"
keys alt+f a
answer_file_dialog "Save As" "$(winpath protected.txt)"
answer_replace alt+r
expect_edited "Document 1"
cmp -s protected.txt protected.original || fail "the write-protected file changed"
# Saved once into a folder, which then goes away.
mkdir later
focus "$main"
keys alt+f a
answer_file_dialog "Save As" "$(winpath later/doc.txt)"
printf 'precious' >precious.expected
expect_file later/doc.txt precious.expected
rm -rf later
focus "$(window ".*doc.txt")"
type_text " more"
keys ctrl+s
expect_edited ".*doc.txt"
[ -e later ] && fail "saving into a folder that had gone away made something"
if [ "$(id -u)" = 0 ]; then
    # A disk of 32 KiB with an 8,000-byte file on it, filled to the last byte.
    mkdir small
    mount -t tmpfs -o size=32k,nr_inodes=64 tmpfs small || fail "no small disk could be mounted"
    mounted+=("$dir/small")
    seq -f 'old line %04g' 1 1000 >old.original
    truncate -s 8000 old.original
    cp old.original small/old.txt
    dd if=/dev/zero of=small/filler bs=4096 2>/dev/null || true
    focus "$(window ".*doc.txt")"
    keys alt+f a
    answer_file_dialog "Save As" "$(winpath small/old.txt)"
    answer_replace alt+r
    expect_edited ".*doc.txt"
    cmp small/old.txt old.original || fail "a full disk destroyed the old file"
    keys alt+f a
    answer_file_dialog "Save As" "$(winpath small/new.txt)"
    expect_edited ".*doc.txt"
    [ "$(ls -A small)" = "$(printf 'filler\nold.txt')" ] || fail "a full disk left $(ls -A small | tr '\n' ' ')"
else
    echo "not tested here: a full disk, which needs root to mount a small one"
fi
[ -z "$(find . -name '*.new*')" ] || fail "a failed save left $(find . -name '*.new*')"
# Save Now fails again, so the window stays with its text.
keys ctrl+q
window "Velto Application Example" >/dev/null
keys Return
sleep 1
window ".*doc.txt" >/dev/null
keys ctrl+q
window "Velto Application Example" >/dev/null
keys Tab Tab Return
finish

step "a disk that fails while a file is read shows the part read as edited text and says so"
if [ "$(id -u)" = 0 ]; then
    # An ext2 image whose file of 13,893 bytes has its blocks after the first 12 KiB pointed outside the disk:
    # reading it gives the first 12,288 bytes, then an input/output error.
    seq 1 3000 >flaky.source
    dd if=/dev/zero of=flaky.img bs=1k count=512 2>/dev/null
    mkfs.ext2 -q -b 1024 flaky.img
    debugfs -w -R "write flaky.source flaky.txt" flaky.img >/dev/null 2>&1
    indirect=$(debugfs -R "stat flaky.txt" flaky.img 2>/dev/null | grep -o '(IND):[0-9]*' | cut -d: -f2) || true
    [ -n "$indirect" ] || fail "the test disk's file has no indirect block"
    printf '\x7f\x96\x98\x00' | dd of=flaky.img bs=1 seek=$((indirect * 1024)) conv=notrunc 2>/dev/null
    mkdir failing
    mount -o loop,ro,errors=continue flaky.img failing || fail "the failing disk could not be mounted"
    mounted+=("$dir/failing")
    cat failing/flaky.txt >/dev/null 2>&1 && fail "the test disk reads without an error"
    start
    keys ctrl+o
    answer_file_dialog "Open" "$(winpath failing/flaky.txt)"
    focus "$(window ".*flaky.txt")"
    import -window root "$dir/read-error.png"
    shown_text flaky.shown
    # The lines before the error, the last of them ending at byte 12,288.
    printf '%s' "$(head -c 12288 flaky.source)" >flaky.expected
    cmp flaky.shown flaky.expected || fail "the part read before the error is not what the window shows"
    expect_edited ".*flaky.txt"
    keys ctrl+w
    window "Velto Application Example" >/dev/null
    keys Tab Tab Return
    finish
else
    echo "not tested here: a disk that fails while it is read, which needs root to mount one"
fi

step "Leave Anyway drops the text"
start
type_text "drop me"
keys ctrl+w
window "Velto Application Example" >/dev/null
keys Tab Tab Return
finish

step "Quit brings a window hidden behind another to the front before asking about its text"
start
type_text "hidden text"
keys ctrl+n
for _ in $(seq 50); do [ "$(windows)" -ge 2 ] && break; sleep 0.2; done
[ "$(windows)" -ge 2 ] || fail "New opened no window"
# The new, unchanged window covers the first one whole.
second=$(xdotool search --onlyvisible --classname 'velto-demo' 2>/dev/null | grep -vx "$main" | head -n1)
xdotool windowmove --sync "$second" 0 0 windowsize --sync "$second" 900 900 2>/dev/null || true
focus "$second"
eval "$(xdotool getwindowgeometry --shell "$main")"
# A strip of the first window's tool bar, whose pictures show dark pixels only while that window is in front.
first_in_front() {
    import -window root -crop "80x12+$((X + 4))+$((Y + 32))" +repage "$dir/asked.png"
    [ "$(convert "$dir/asked.png" -colorspace Gray -threshold 50% -format '%[fx:minima]' info:)" = 0 ]
}
covered=no
for _ in $(seq 50); do first_in_front || { covered=yes; break; }; sleep 0.2; done
[ "$covered" = yes ] || fail "the new window did not cover the first one"
keys ctrl+q
window "Velto Application Example" >/dev/null
shown=no
for _ in $(seq 50); do first_in_front && { shown=yes; break; }; sleep 0.2; done
[ "$shown" = yes ] || fail "the question about the first window's text came while another window hid it"
keys Tab Tab Return
finish

step "the About boxes and What's This"
start
keys F1
window "Velto Application Example" >/dev/null
keys Return
gone "Velto Application Example"
keys alt+h v
window "Velto Application Example" >/dev/null
keys Return
gone "Velto Application Example"
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
keys shift+F1
sleep 0.5
# The open button is the first on the tool bar, below the menu bar.
xdotool mousemove --window "$main" 26 35 click 1
sleep 1
after=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
[ "$after" -gt "$before" ] || fail "What's This showed no help"
import -window root "$dir/whatsthis.png"
xdotool mousemove --window "$main" 200 300 click 1
sleep 0.5
keys ctrl+q
finish

echo "the demo passed every walk-through"

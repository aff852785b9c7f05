#!/usr/bin/python3
"""End-to-end scenarios: the built program, driven as a user drives it.

Buttons are found and pressed through the accessibility bus (pyatspi);
drags and holds on the screen go through xdotool; results are read where a
user would see them: the screen (ImageMagick's import), the files written
(djpeg, ffprobe, ffmpeg, pdftoppm) and the settings file.

    e2e.py <program> <output folder> [scenario ...]
"""

import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi

PROGRAM = sys.argv[1]
OUT = sys.argv[2]
SELECTED = sys.argv[3:]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure('timed out after %.0f s waiting for %s' % (timeout, what))
        time.sleep(0.1)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, **kwargs).stdout


class Picture:
    """An RGB picture read from a binary PPM."""

    def __init__(self, ppm):
        fields = []
        position = 0
        while len(fields) < 4:
            while ppm[position:position + 1].isspace():
                position += 1
            if ppm[position:position + 1] == b'#':
                position = ppm.index(b'\n', position)
                continue
            end = position
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[position:end])
            position = end
        check(fields[0] == b'P6' and fields[3] == b'255', 'not an 8-bit PPM')
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[position + 1:]

    @staticmethod
    def of_jpeg(path):
        return Picture(run('djpeg', '-pnm', path))

    @staticmethod
    def of_pdf(path):
        return Picture(run('pdftoppm', '-r', '100', '-singlefile', path))

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def pixels(self, step=1):
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                yield x, y, self.pixel(x, y)


def near(colour, target, tolerance=60):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def xdo(*arguments):
    run('xdotool', *[str(a) for a in arguments])


class Program:
    """One run of the program, with a home folder of its own."""

    def __init__(self, scenario, home, executable=PROGRAM, settings=None, env=None):
        self.scenario = scenario
        self.extra_env = env or {}
        self.home = home
        self.executable = executable
        self.shots = 0
        self.process = None
        self.app = None
        if settings:
            folder = os.path.join(home, 'config', 'Calvetrix')
            os.makedirs(folder, exist_ok=True)
            parser = configparser.ConfigParser()
            parser.optionxform = str
            parser['General'] = settings
            with open(os.path.join(folder, 'Dazuzeru Vovuva.conf'), 'w') as file:
                parser.write(file, space_around_delimiters=False)

    def start(self):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                   DAZUZERU_SIMULATED_CAMERA=os.environ.get('DAZUZERU_E2E_CAMERA', '1'),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                   QT_QPA_PLATFORM='xcb', DAZUZERU_AUDIO_SINK='fakesink sync=true', LANG='C.UTF-8')
        env.pop('LANGUAGE', None)
        env.update(self.extra_env)
        self.log = open(os.path.join(OUT, self.scenario + '.log'), 'ab')
        for attempt in range(2):
            self.process = subprocess.Popen([self.executable], env=env, stdout=self.log, stderr=subprocess.STDOUT)
            try:
                self.app = wait_for(self._find_app, 'the program on the accessibility bus', 20)
                break
            except Failure:
                # A fresh X server now and then refuses the very first
                # connection; the log keeps what the program said.
                if attempt == 1 or self.process.poll() is None:
                    raise
        self.window('Dazuzeru Vovuva', 20)
        return self

    def _find_app(self):
        check(self.process.poll() is None, 'the program ended at start')
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                pass
        return None

    def stop(self):
        # Stopped by a failure: the screen as it was goes with the log.
        if sys.exc_info()[0] is not None and self.process and self.process.poll() is None:
            try:
                self.screenshot('failure')
            except Exception:
                pass
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            self.log.close()

    # --- the accessible tree ------------------------------------------------

    def nodes(self, root=None):
        queue = [root or self.app]
        while queue:
            node = queue.pop(0)
            try:
                children = list(node)
            except Exception:
                continue
            for child in children:
                if child is not None:
                    yield child
                    queue.append(child)

    def find(self, name, role=None, showing=False, within=None):
        for node in self.nodes(within):
            try:
                if node.name != name or (role and node.getRoleName() != role):
                    continue
                if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                return node
            except Exception:
                continue
        return None

    def node(self, name, role=None, timeout=10.0, within=None):
        return wait_for(lambda: self.find(name, role, True, within), '"%s" on the screen' % name, timeout)

    def window(self, title, timeout=10.0):
        """A tool window, by its title."""
        return wait_for(lambda: next((n for n in self.nodes() if n.name == title
                                      and n.getRoleName() in ('filler', 'frame', 'window', 'dialog')
                                      and n.getState().contains(pyatspi.STATE_SHOWING)), None),
                        'the window "%s"' % title, timeout)

    def press(self, name, role=None, within=None):
        node = self.node(name, role, within=within)
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ('Press', 'press', 'click', 'Toggle', 'toggle'):
                break
        else:
            i = 0
        action.doAction(i)
        # Qt clicks a pressed button with a short animation: the button is
        # down until the click has been handled.
        wait_for(lambda: not node.getState().contains(pyatspi.STATE_PRESSED), 'the click on "%s"' % name)
        return node

    @staticmethod
    def checked(node):
        return node.getState().contains(pyatspi.STATE_CHECKED)

    @staticmethod
    def extents(node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def centre(self, name):
        x, y, w, h = self.extents(self.node(name))
        return x + w // 2, y + h // 2

    # --- the pointer --------------------------------------------------------

    def hold(self, name, seconds):
        x, y = self.centre(name)
        xdo('mousemove', x, y)
        xdo('mousedown', 1)
        time.sleep(seconds)
        xdo('mouseup', 1)

    def drag(self, points):
        xdo('mousemove', *points[0])
        xdo('mousedown', 1)
        for point in points[1:]:
            time.sleep(0.05)
            xdo('mousemove', *point)
        time.sleep(0.05)
        xdo('mouseup', 1)

    # --- the screen ---------------------------------------------------------

    def screenshot(self, label):
        self.shots += 1
        path = os.path.join(OUT, '%s-%02d-%s.png' % (self.scenario, self.shots, label))
        run('import', '-window', 'root', path)
        return path

    def window_screenshot(self, label):
        """The main window alone, as a PNG file among the screenshots."""
        x, y, w, h = self.extents(self.window('Dazuzeru Vovuva'))
        path = os.path.join(OUT, '%s-%s.png' % (self.scenario, label))
        run('import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', path)
        return path

    def region(self, name):
        x, y, w, h = self.extents(self.node(name))
        return Picture(run('import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y), '-depth', '8', 'ppm:-'))


def standing_still(program, name, what, timeout=10):
    """Waits until the named picture shows the same twice, half a second apart."""
    def still():
        before = program.region(name)
        time.sleep(0.5)
        return before if program.region(name).data == before.data else None
    return wait_for(still, what, timeout)


def wait_live(program):
    first = program.region('Live picture')
    wait_for(lambda: program.region('Live picture').data != first.data, 'the live picture to move', 5)


def snapshot(program, folder, label):
    """Takes a snapshot with the panel's button and returns the new file,
    decoded (a copy is kept with the screenshots). A snapshot appears under
    its name only once it is written in full; a second one in the same
    second gets a name of its own."""
    before = set(os.listdir(folder))
    program.press('Take snapshot')
    new = wait_for(lambda: [name for name in set(os.listdir(folder)) - before if not name.startswith('.')],
                   'a snapshot file')
    path = os.path.join(folder, new[0])
    shutil.copy(path, os.path.join(OUT, '%s-snapshot-%s.jpg' % (program.scenario, label)))
    return Picture.of_jpeg(path)


def left_column_black(picture):
    return all(max(picture.pixel(0, y)) < 40 for y in range(0, picture.height, 8))


# --- scenarios ----------------------------------------------------------------

def camera(profile):
    """The environment of a simulated camera with a real camera's profile."""
    return {'DAZUZERU_SIMULATED_CAMERA': profile} if profile else None


def scenario_start(home, name='start', profile=None):
    """The window appears and the simulated camera's moving picture replaces
    the start-up picture."""
    program = Program(name, home, env=camera(profile)).start()
    try:
        program.screenshot('window')
        wait_live(program)
        program.screenshot('live')
        # The README's picture of the simulated camera's desk.
        program.window_screenshot('main-window')
    finally:
        program.stop()


def scenario_live_lesson(home, name='live_lesson', profile=None):
    """Zoom the camera by holding the button; freeze, draw a red line,
    snapshot; turn; record five seconds."""
    snaps = os.path.join(home, 'snaps')
    videos = os.path.join(home, 'videos')
    os.makedirs(snaps)
    os.makedirs(videos)
    program = Program(name, home, settings={'snapshotPath': snaps, 'recordPath': videos, 'snapshotMode': '0'},
                      env=camera(profile)).start()
    try:
        wait_live(program)
        # Holding zoom in drives the camera's zoom: while it is held, the
        # display shows the camera's zoom position as a blue bar.
        x, y = program.centre('Zoom in')
        xdo('mousemove', x, y)
        xdo('mousedown', 1)
        time.sleep(1.2)
        held = program.region('Live picture')
        program.screenshot('zooming')
        xdo('mouseup', 1)
        bar = sum(1 for _, _, c in held.pixels(2) if c[0] < 40 and 100 < c[1] < 160 and c[2] > 220)
        check(bar > 50, 'no zoom bar on the display while zoom in is held (%d pixels)' % bar)

        freeze = program.press('Freeze')
        wait_for(lambda: program.checked(freeze), 'the freeze button down')
        plain = snapshot(program, snaps, 'plain')
        again = snapshot(program, snaps, 'still-frozen')
        check(plain.data == again.data, 'the frozen picture moved')

        # A freehand stroke with the tool the window starts with.
        x, y, w, h = program.extents(program.node('Live picture'))
        program.drag([(x + w // 5 + i * w // 30, y + h // 5 + (i % 2) * h // 20) for i in range(10)])
        # The snapshot's click comes after the stroke's release.
        stroked = snapshot(program, snaps, 'freehand')
        strokes = sum(1 for px, py, c in stroked.pixels(2) if not near(c, plain.pixel(px, py), 40))
        check(strokes > 30, 'the freehand stroke is not on the snapshot (%d pixels changed)' % strokes)
        plain = stroked

        # A red line: the line tool's picker by holding its button, then a drag.
        program.hold('Line', 0.9)
        picker = program.window('Line')
        program.press('Line Color: Red', within=picker)
        program.press('Line Width: 12', within=picker)
        program.press('Close', within=picker)
        x, y, w, h = program.extents(program.node('Live picture'))
        before = program.region('Live picture')
        program.drag([(x + w // 4 + i * w // 20, y + h // 2) for i in range(11)])
        wait_for(lambda: sum(1 for px, py, c in program.region('Live picture').pixels(4)
                             if c[0] > 180 and c[1] < 80 and c[2] < 80) > 10, 'the red line on the picture')
        program.screenshot('drawn')
        # The README's picture of the program in use.
        program.window_screenshot('main-window')
        drawn = snapshot(program, snaps, 'drawn')
        check((plain.width, plain.height) == (drawn.width, drawn.height), 'snapshots of different sizes')
        changed = [(px, py, colour) for px, py, colour in drawn.pixels(2)
                   if not near(colour, plain.pixel(px, py), 40)]
        red = [c for c in changed if c[2][0] > 150 and c[2][1] < 100 and c[2][2] < 100]
        check(len(red) > 50, 'the snapshot shows no red line (%d pixels changed, %d red)' % (len(changed), len(red)))
        rows = {c[1] for c in red}
        check(max(rows) - min(rows) < drawn.height // 8, 'the red pixels are not one horizontal line')

        # A quarter turn at best fit leaves black bars at the sides.
        check(not left_column_black(drawn), 'black bars before turning')
        program.press('Rotate')
        turned = snapshot(program, snaps, 'turned')
        check(left_column_black(turned), 'no black bars after a quarter turn')
        program.screenshot('turned')
        program.press('Freeze')

        # Five seconds of recording from the record box.
        record = program.press('Record video', 'check box')
        wait_for(lambda: program.checked(record), 'the record button down')
        time.sleep(5)
        program.press('Record video', 'check box')
        wait_for(lambda: not program.checked(record), 'the record button up')
        files = wait_for(lambda: [f for f in os.listdir(videos) if f.endswith('.avi')], 'a recording')
        check_recording(os.path.join(videos, files[0]), 100, 150)
    finally:
        program.stop()


def check_recording(path, least, most):
    # A recording's end is written after the button comes up; its lock goes then.
    wait_for(lambda: not os.path.exists(path + '.lock'), 'the recording to be complete', 20)
    streams = run('ffprobe', '-v', 'error', '-count_frames', '-show_entries',
                  'stream=codec_name,nb_read_frames', '-of', 'csv=p=0', path).decode().split()
    codecs = {line.split(',')[0]: line.split(',')[1] for line in streams}
    check('mjpeg' in codecs, 'no MJPEG video in %s: %s' % (path, streams))
    check(any(c.startswith('pcm') for c in codecs), 'no PCM sound in %s: %s' % (path, streams))
    frames = int(codecs['mjpeg'])
    check(least <= frames <= most, '%d frames in %s' % (frames, path))
    errors = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 'null', '-'],
                            capture_output=True).stderr.strip()
    check(not errors, 'the recording does not decode cleanly: %s' % errors[:300])


def choose_file(program, path):
    """Answers the open-file dialog that has just opened: the file name
    field has the focus."""
    wait_for(lambda: any(n.getRoleName() == 'dialog' and n.getState().contains(pyatspi.STATE_SHOWING)
                         for n in program.nodes()), 'the file dialog')
    wait_for(lambda: any(n.getRoleName() == 'text' and n.getState().contains(pyatspi.STATE_FOCUSED)
                         for n in program.nodes()), 'the file name field to take the keys')
    xdo('type', '--delay', '5', path)
    xdo('key', 'Return')
    wait_for(lambda: not any(n.getRoleName() == 'dialog' and n.getState().contains(pyatspi.STATE_SHOWING)
                             for n in program.nodes()), 'the file dialog to close')


def centre_colour(program, name):
    picture = program.region(name)
    return picture.pixel(picture.width // 2, picture.height // 2)


def value_of(node):
    return node.queryValue().currentValue


def scenario_film(home):
    """Open a video through the file dialog; play, pause, faster, stop."""
    film = os.path.join(home, 'lesson.avi')
    run('ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', 'testsrc=size=320x240:rate=25', '-f', 'lavfi',
        '-i', 'sine=frequency=440', '-t', '8', '-c:v', 'mjpeg', '-c:a', 'pcm_s16le', film)
    program = Program('film', home, settings={'recordPath': home}).start()
    try:
        program.press('Film')
        program.press('Open video')
        choose_file(program, film)
        position = program.node('Position in the video')
        wait_for(lambda: value_of(position) > 0, 'the position bar to move', 15)
        program.screenshot('playing')
        picture = program.region('Video picture')
        check(any(max(c) > 60 for _, _, c in picture.pixels(8)), 'the film shows nothing')
        program.press('Pause')
        paused = value_of(position)
        time.sleep(1.5)
        check(value_of(position) - paused <= 1, 'the position moved while paused')
        program.press('Play')
        program.press('Faster')
        wait_for(lambda: value_of(position) > paused + 5, 'the film to go on faster', 10)
        program.press('Stop')
        wait_for(lambda: value_of(position) == 0, 'the position bar back at the start', 5)
    finally:
        program.stop()


def scenario_photographs(home):
    """Open a folder of five pictures; next and previous; thumbnails; slideshow."""
    folder = os.path.join(home, 'pictures')
    os.makedirs(folder)
    for i, colour in enumerate(['red', 'green', 'blue', 'yellow', 'white']):
        run('ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', 'color=c=%s:s=640x480' % colour, '-frames:v', '1',
            os.path.join(folder, 'picture%d.png' % i))
    program = Program('photographs', home, settings={'snapshotPath': folder}).start()
    try:
        program.press('Photograph')
        program.press('Open pictures')
        choose_file(program, os.path.join(folder, 'picture0.png'))
        wait_for(lambda: program.find('1/5', showing=True), 'the counter at 1/5')
        wait_for(lambda: near(centre_colour(program, 'Photograph picture'), (255, 0, 0), 40), 'the red picture')
        program.press('Next picture')
        program.node('2/5')
        wait_for(lambda: near(centre_colour(program, 'Photograph picture'), (0, 128, 0), 60), 'the green picture')
        program.press('Next picture')
        program.press('Previous picture')
        program.node('2/5')
        program.press('Thumbnails')
        program.node('picture4.png', timeout=10)
        program.screenshot('thumbnails')
        program.press('Slideshow')
        wait_for(lambda: program.find('3/5', showing=True), 'the slideshow to step on', 10)
        program.press('Slideshow')
    finally:
        program.stop()


MARKS = [(230, 20, 20), (20, 200, 20), (20, 20, 230), (240, 230, 20)]


def marked_filter(width, height):
    """An ffmpeg source of a grey picture with a mark of its own colour in each
    corner: red top left, green top right, blue bottom left, yellow bottom right."""
    w, h = width // 6 + 1, height // 6 + 1
    boxes = [(0, 0), (width - w, 0), (0, height - h), (width - w, height - h)]
    draw = ','.join('drawbox=x=%d:y=%d:w=%d:h=%d:color=0x%02x%02x%02x:t=fill' % (x, y, w, h, *c)
                    for (x, y), c in zip(boxes, MARKS))
    return 'color=c=0x808080:s=%dx%d,%s' % (width, height, draw)


def picture_box(picture):
    """The rectangle of the shown picture within a view: the rows and
    columns that are mostly not black (the view's thin border is not)."""
    inner_x = range(4, picture.width - 4, 4)
    inner_y = range(4, picture.height - 4, 4)
    rows = [y for y in range(4, picture.height - 4)
            if sum(1 for x in inner_x if max(picture.pixel(x, y)) > 50) > len(inner_x) // 4]
    columns = [x for x in range(4, picture.width - 4)
               if sum(1 for y in inner_y if max(picture.pixel(x, y)) > 50) > len(inner_y) // 4]
    return min(columns), min(rows), max(columns), max(rows)


def check_marks(picture, what):
    """The picture is shown upright: each corner mark where it belongs."""
    left, top, right, bottom = picture_box(picture)
    dx, dy = (right - left) // 14, (bottom - top) // 14
    corners = [(left + dx, top + dy), (right - dx, top + dy), (left + dx, bottom - dy), (right - dx, bottom - dy)]
    for (x, y), mark in zip(corners, MARKS):
        check(near(picture.pixel(x, y), mark, 70), '%s: %s at (%d, %d), not %s' % (what, picture.pixel(x, y), x, y, mark))
    return right - left, bottom - top


def jpeg_with_orientation(jpeg, orientation):
    """A JPEG with an EXIF block holding only its orientation, where cameras put it."""
    tiff = b'MM\x00\x2a\x00\x00\x00\x08' + struct.pack('>HHHIHHI', 1, 0x0112, 3, 1, orientation, 0, 0)
    app1 = b'Exif\x00\x00' + tiff
    return jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(app1) + 2) + app1 + jpeg[2:]


def scenario_real_files(home):
    """An MP4 film (H.264 and AAC) and a phone's portrait photograph (stored
    on its side with EXIF orientation 6), opened through the real dialogs:
    both upright and in their shape on the screen."""
    film = os.path.join(home, 'phone.mp4')
    run('ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', marked_filter(640, 360), '-f', 'lavfi',
        '-i', 'sine=frequency=440', '-t', '6', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac', film)
    photos = os.path.join(home, 'DCIM')
    os.makedirs(photos)
    stored = os.path.join(home, 'stored.jpg')
    run('ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', marked_filter(3024, 4032), '-frames:v', '1',
        '-vf', 'transpose=2', '-q:v', '3', stored)
    with open(stored, 'rb') as file:
        jpeg = file.read()
    with open(os.path.join(photos, 'IMG_0001.JPG'), 'wb') as file:
        file.write(jpeg_with_orientation(jpeg, 6))
    program = Program('real_files', home, settings={'recordPath': home, 'snapshotPath': photos}).start()
    try:
        program.press('Film')
        program.press('Open video')
        choose_file(program, film)
        position = program.node('Position in the video')
        wait_for(lambda: value_of(position) > 0, 'the position bar to move', 15)
        program.press('Pause')
        standing_still(program, 'Video picture', 'the paused film to stand still')
        program.screenshot('film')
        width, height = check_marks(program.region('Video picture'), 'the MP4 film')
        check(abs(width / height - 16 / 9) < 0.1, 'the film is shown %dx%d, not 16:9' % (width, height))

        program.press('Photograph')
        program.press('Open pictures')
        choose_file(program, os.path.join(photos, 'IMG_0001.JPG'))
        wait_for(lambda: program.find('1/1', showing=True), 'the counter at 1/1')
        standing_still(program, 'Photograph picture', 'the photograph shown')
        program.screenshot('portrait-photo')
        width, height = check_marks(program.region('Photograph picture'), "the phone's portrait photograph")
        check(abs(width / height - 3 / 4) < 0.1, 'the photograph is shown %dx%d, not upright 3:4' % (width, height))
    finally:
        program.stop()


def dark_pixels(picture):
    return sum(1 for _, _, c in picture.pixels(2) if max(c) < 60)


def scenario_whiteboard(home):
    """Draw on the page, colour the page through its picker, erase all."""
    program = Program('whiteboard', home).start()
    try:
        program.press('Whiteboard')
        program.press('Freehand')
        page = program.node('Whiteboard page')
        blank = dark_pixels(program.region('Whiteboard page'))
        x, y, w, h = program.extents(page)
        program.drag([(x + w // 4 + i * w // 20, y + h // 3 + i * h // 40) for i in range(11)])
        wait_for(lambda: dark_pixels(program.region('Whiteboard page')) > blank + 20, 'the drawing on the page')
        program.hold('Fill background', 0.9)
        picker = program.window('Background Color')
        program.press('Fill Color: Yellow', within=picker)
        program.press('Close', within=picker)
        wait_for(lambda: near(program.region('Whiteboard page').pixel(w - 40, h // 2), (255, 255, 0), 30), 'a yellow page')
        check(dark_pixels(program.region('Whiteboard page')) > blank + 20, 'the new page colour took the drawing away')
        program.screenshot('yellow')
        program.press('Erase all')
        wait_for(lambda: dark_pixels(program.region('Whiteboard page')) <= blank + 5, 'the drawing erased')
    finally:
        program.stop()


def combo_boxes(program, window):
    return [n for n in program.nodes(window) if n.getRoleName() == 'combo box']


def choose_in_combo(program, box, item):
    """Opens a combo box with the pointer and clicks one of its items."""
    x, y, w, h = Program.extents(box)
    xdo('mousemove', x + w // 2, y + h // 2)
    xdo('click', 1)
    entry = program.node(item, 'list item', within=box)
    ex, ey, ew, eh = Program.extents(entry)
    xdo('mousemove', ex + ew // 2, ey + eh // 2)
    # The list follows the pointer: the entry under it becomes the current one.
    wait_for(lambda: entry.getState().contains(pyatspi.STATE_SELECTED)
             or entry.getState().contains(pyatspi.STATE_FOCUSED), 'the pointer over %s' % item)
    xdo('click', 1)
    wait_for(lambda: box.name == item, 'the box to show %s' % item)


def answer(program, button):
    """Presses a button of the message box that is shown."""
    box = wait_for(lambda: next((n for n in program.nodes() if n.getRoleName() in ('alert', 'dialog')
                                 and n.getState().contains(pyatspi.STATE_SHOWING)), None), 'a message box')
    program.press(button, within=box)


def scenario_settings(home):
    """Change every setting, OK; the settings file holds them and the next start shows them."""
    snaps = os.path.join(home, 'my snapshots')
    videos = os.path.join(home, 'my videos')
    os.makedirs(snaps)
    os.makedirs(videos)
    program = Program('settings', home).start()
    try:
        program.press('Settings')
        window = program.window('Setting')
        source, microphone, resolution, recording, recording_format, mode, interval = combo_boxes(program, window)
        check(source.name == 'Automatic', 'the camera choice shows %r' % source.name)
        # The simulated camera is among the cameras; no sound is chosen.
        choose_in_combo(program, source, 'Dazuzeru Vovuva Simulated Camera')
        choose_in_combo(program, microphone, 'None')
        choose_in_combo(program, resolution, 'XGA 1024 x 768')
        choose_in_combo(program, recording, 'FHD 1920 x 1080')
        answer(program, 'Yes')                        # the largest size asks first
        choose_in_combo(program, recording_format, 'MP4 (H.264)')
        choose_in_combo(program, mode, 'Continuous')
        choose_in_combo(program, interval, '2 sec')
        choose_in_combo(program, interval, '1 sec')
        program.node('Save as', 'text', within=window).queryEditableText().setTextContents(snaps)
        program.node('Recording', 'text', within=window).queryEditableText().setTextContents(videos)
        program.screenshot('changed')
        program.press('OK', within=window)
        wait_for(lambda: not window.getState().contains(pyatspi.STATE_SHOWING), 'the settings window to close')
    finally:
        program.stop()

    parser = configparser.ConfigParser()
    parser.optionxform = str
    parser.read(os.path.join(home, 'config', 'Calvetrix', 'Dazuzeru Vovuva.conf'))
    stored = dict(parser['General'])
    expected = {'resolution': '0', 'recordingResolution': '2', 'snapshotMode': '1', 'snapshotInterval': '1',
                'snapshotPath': snaps, 'recordPath': videos, 'camera': 'Dazuzeru Vovuva Simulated Camera',
                'microphone': '<none>', 'recordingFormat': '1'}
    for key, value in expected.items():
        check(stored.get(key) == value, 'the settings file holds %s=%r, not %r' % (key, stored.get(key), value))

    program = Program('settings', home).start()
    try:
        program.press('Settings')
        window = program.window('Setting')
        shown = [box.name for box in combo_boxes(program, window)]
        check(shown == ['Dazuzeru Vovuva Simulated Camera', 'None', 'XGA 1024 x 768', 'FHD 1920 x 1080', 'MP4 (H.264)',
                        'Continuous', '1 sec'], 'the next start shows %s' % shown)
        folder = program.node('Save as', 'text', within=window).queryText()
        check(folder.getText(0, -1) == snaps, 'the next start shows the snapshot folder %r' % folder.getText(0, -1))
    finally:
        program.stop()


def scenario_print(home):
    """Print the whiteboard with a drawing to a PDF file through the print dialog."""
    pdf = os.path.join(home, 'lesson.pdf')
    program = Program('print', home).start()
    try:
        program.press('Whiteboard')
        program.press('Freehand')
        x, y, w, h = program.extents(program.node('Whiteboard page'))
        program.drag([(x + w // 4 + i * w // 20, y + h // 2) for i in range(11)])
        program.press('Print')
        dialog = program.window('Print')
        program.node('Output file:', 'text', within=dialog).queryEditableText().setTextContents(pdf)
        program.screenshot('dialog')
        program.press('Print', 'push button', within=dialog)
        def complete():
            with open(pdf, 'rb') as f:
                return f.read().rstrip().endswith(b'%%EOF')
        wait_for(lambda: os.path.exists(pdf) and complete(), 'the PDF file written in full')
    finally:
        program.stop()
    shutil.copy(pdf, os.path.join(OUT, 'print.pdf'))
    page = Picture.of_pdf(pdf)
    dark = sum(1 for _, _, c in page.pixels() if max(c) < 128)
    white = sum(1 for _, _, c in page.pixels(4) if min(c) > 230)
    check(dark > 20 and white > dark, 'the printed page does not hold the white page with its line (%d dark, %d white)'
          % (dark, white))


def scenario_quit_while_recording(home):
    """Closing the window during a recording leaves a complete file."""
    videos = os.path.join(home, 'videos')
    os.makedirs(videos)
    program = Program('quit_while_recording', home, settings={'recordPath': videos}).start()
    try:
        wait_live(program)
        record = program.press('Record video', 'check box')
        wait_for(lambda: program.checked(record), 'the record button down')
        time.sleep(3)
        program.screenshot('recording')
        program.press('Close', within=program.window('Dazuzeru Vovuva'))
        wait_for(lambda: program.process.poll() is not None, 'the program to end', 20)
        check(program.process.returncode == 0, 'the program ended with %d' % program.process.returncode)
    finally:
        program.stop()
    files = [f for f in os.listdir(videos) if f.endswith('.avi')]
    check(len(files) == 1, 'recordings: %s' % files)
    check_recording(os.path.join(videos, files[0]), 50, 100)


def focused(program):
    return next((n for n in program.nodes() if n.getState().contains(pyatspi.STATE_FOCUSED)), None)


def scenario_keyboard_lesson(home):
    """A lesson from the keyboard alone: zoom, freeze, snapshot, record,
    the next photograph, full screen and back."""
    snaps = os.path.join(home, 'snaps')
    videos = os.path.join(home, 'videos')
    pictures = os.path.join(home, 'pictures')
    for folder in (snaps, videos, pictures):
        os.makedirs(folder)
    for i, colour in enumerate(['red', 'green']):
        run('ffmpeg', '-v', 'error', '-f', 'lavfi', '-i', 'color=c=%s:s=640x480' % colour, '-frames:v', '1',
            os.path.join(pictures, 'picture%d.png' % i))
    program = Program('keyboard_lesson', home,
                      settings={'snapshotPath': snaps, 'recordPath': videos, 'snapshotMode': '0'}).start()
    try:
        wait_live(program)
        x, y, w, h = program.extents(program.window('Dazuzeru Vovuva'))
        # The window has the keyboard, as the one a presenter works in.
        window_id = run('xdotool', 'search', '--all', '--pid', str(program.process.pid), '--name',
                        '^Dazuzeru Vovuva$').split()[0].decode()
        xdo('windowfocus', '--sync', window_id)

        # + held drives the camera's zoom: the picture grows.
        before = program.region('Live picture')
        xdo('keydown', 'plus')
        time.sleep(1.0)
        xdo('keyup', 'plus')
        freeze = program.node('Freeze')
        xdo('key', 'space')
        wait_for(lambda: program.checked(freeze), 'Space to freeze the picture')
        zoomed = standing_still(program, 'Live picture', 'the frozen picture to stand still')
        changed = sum(1 for px, py, c in zoomed.pixels(4) if not near(c, before.pixel(px, py), 40))
        check(changed > 100, 'the picture did not zoom (%d pixels changed)' % changed)

        xdo('key', 'ctrl+s')
        shot = wait_for(lambda: [n for n in os.listdir(snaps) if n.endswith('.jpg')], 'Ctrl+S to take a snapshot')
        check(len(shot) == 1, 'snapshots: %s' % shot)
        xdo('key', 'space')
        wait_for(lambda: not program.checked(freeze), 'Space to thaw the picture')

        record = program.node('Record video', 'check box')
        xdo('key', 'ctrl+r')
        wait_for(lambda: program.checked(record), 'Ctrl+R to start a recording')
        time.sleep(2.5)
        xdo('key', 'ctrl+r')
        wait_for(lambda: not program.checked(record), 'Ctrl+R to stop the recording')
        files = [f for f in os.listdir(videos) if f.endswith('.avi')]
        check(len(files) == 1, 'recordings: %s' % files)
        check_recording(os.path.join(videos, files[0]), 25, 100)

        # The photographs: Ctrl+3, Tab to the open button, the file dialog,
        # then Page Down to the next picture.
        xdo('key', 'ctrl+3')
        program.node('Open pictures')
        for _ in range(80):
            node = focused(program)
            if node is not None and node.name == 'Open pictures':
                break
            xdo('key', 'Tab')
            time.sleep(0.05)
        check(focused(program).name == 'Open pictures', 'Tab never reached "Open pictures"')
        program.screenshot('open-focused')
        xdo('key', 'space')
        choose_file(program, os.path.join(pictures, 'picture0.png'))
        wait_for(lambda: program.find('1/2', showing=True), 'the counter at 1/2')
        xdo('key', 'Next')
        wait_for(lambda: program.find('2/2', showing=True), 'Page Down to the next picture')
        wait_for(lambda: near(centre_colour(program, 'Photograph picture'), (0, 128, 0), 60), 'the green picture')

        # F11 fills the screen with the picture; Escape gives the window back.
        screen = [int(v) for v in run('xdotool', 'getdisplaygeometry').split()]
        window = program.window('Dazuzeru Vovuva')
        xdo('key', 'F11')
        wait_for(lambda: program.extents(window)[2:] == tuple(screen), 'F11 to fill the screen')
        wait_for(lambda: program.extents(program.node('Photograph picture'))[2:] == tuple(screen),
                 'the picture to fill the screen')
        program.screenshot('full-screen')
        xdo('key', 'Escape')
        wait_for(lambda: program.extents(window) == (x, y, w, h), 'Escape to give the window back')
        program.node('Take snapshot')
        program.screenshot('back')
    finally:
        program.stop()


def resident_megabytes(process):
    with open('/proc/%d/status' % process.pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) / 1024.0
    return 0.0


def scenario_ten_recordings(home):
    """Ten recordings in a row from the record box, each started the moment
    the one before stopped: ten complete files (those of one second named
    with a suffix), and the program no bigger after them."""
    videos = os.path.join(home, 'videos')
    os.makedirs(videos)
    program = Program('ten_recordings', home, settings={'recordPath': videos}).start()
    try:
        wait_live(program)
        resident = []
        for round in range(10):
            record = program.press('Record video', 'check box')
            wait_for(lambda: program.checked(record), 'the record button down')
            # Short and longer ones: two start in one second now and then.
            time.sleep(0.2 if round % 2 else 1.2)
            program.press('Record video', 'check box')
            wait_for(lambda: not program.checked(record), 'the record button up')
            if round in (0, 9):
                # Measured once the recording is complete: until then its
                # encoder still holds the frames queued in front of it.
                wait_for(lambda: not any(f.endswith('.lock') for f in os.listdir(videos)),
                         'the recording to be complete', 20)
                resident.append(resident_megabytes(program.process))
        program.screenshot('after')
        growth = resident[-1] - resident[0]
        print('  resident size after the 1st recording %.1f MB, after the 10th %.1f MB' % (resident[0], resident[-1]))
        check(growth < 50, 'the program grew by %.1f MB over nine recordings' % growth)
    finally:
        program.stop()
    files = sorted(f for f in os.listdir(videos) if f.endswith('.avi'))
    print('  ' + ' '.join(files))
    check(len(files) == 10, 'recordings: %s' % files)
    for name in files:
        check(re.fullmatch(r'\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.avi', name), 'a recording named %s' % name)
        check_recording(os.path.join(videos, name), 2, 60)


def scenario_camera_gone(home):
    """The camera is unplugged during a recording: the recording goes on (the
    still picture in its file), the live view keeps the last picture, dimmed,
    and says so; plugged back, its picture returns by itself, into the same
    file, which decodes cleanly."""
    videos = os.path.join(home, 'videos')
    os.makedirs(videos)
    unplugged = os.path.join(home, 'unplugged')
    program = Program('camera_gone', home, settings={'recordPath': videos},
                      env={'DAZUZERU_SIMULATED_CAMERA_UNPLUGGED': unplugged}).start()
    try:
        wait_live(program)
        record = program.press('Record video', 'check box')
        wait_for(lambda: program.checked(record), 'the record button down')
        time.sleep(3)
        started = time.monotonic()
        open(unplugged, 'w').close()
        # The live view says so until the camera is back and has settled:
        # its picture stands still.
        still = standing_still(program, 'Live picture', 'the live picture to stand still without a camera')
        program.screenshot('no-camera')
        check(program.checked(record), 'the record button came up')
        check(not any(n.getRoleName() in ('alert', 'dialog') and n.getState().contains(pyatspi.STATE_SHOWING)
                      for n in program.nodes()), 'an error box came up')
        check(program.process.poll() is None, 'the program ended')
        program.press('Whiteboard')
        os.remove(unplugged)
        # The camera comes back while the whiteboard is shown (it is taken
        # into use only after it has been there for two seconds).
        time.sleep(1)
        program.press('Live')
        wait_for(lambda: program.region('Live picture').data != still.data, 'the camera picture back', 10)
        wait_live(program)
        program.screenshot('back')
        time.sleep(2)
        program.press('Record video', 'check box')
        wait_for(lambda: not program.checked(record), 'the record button up')
        recorded = 3 + time.monotonic() - started
        # Its end is written after the button comes up; the program stays until then.
        wait_for(lambda: not any(f.endswith('.lock') for f in os.listdir(videos)), 'the recording to be complete', 30)
    finally:
        program.stop()
    files = [f for f in os.listdir(videos) if f.endswith('.avi')]
    check(len(files) == 1, 'recordings: %s' % files)
    # One file, 25 frames for every second of the recording, the gap too.
    check_recording(os.path.join(videos, files[0]), int((recorded - 1.5) * 25), int((recorded + 2) * 25))


def scenario_kill_and_restart(home):
    """The program is killed during a recording; the next start repairs the
    recording and says so."""
    videos = os.path.join(home, 'videos')
    os.makedirs(videos)
    program = Program('kill_and_restart', home, settings={'recordPath': videos}).start()
    try:
        wait_live(program)
        record = program.press('Record video', 'check box')
        wait_for(lambda: program.checked(record), 'the record button down')
        started = time.monotonic()
        time.sleep(4)
        program.process.kill()
        recorded = time.monotonic() - started
        program.process.wait()
    finally:
        program.stop()
    files = [f for f in os.listdir(videos) if f.endswith('.avi')]
    check(len(files) == 1, 'recordings: %s' % files)
    path = os.path.join(videos, files[0])
    duration = run('ffprobe', '-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', path).strip()
    check(duration in (b'', b'N/A'), 'the cut-off recording already has a duration: %r' % duration)

    program = Program('kill_and_restart', home, settings=None).start()
    try:
        box = wait_for(lambda: next((n for n in program.nodes() if n.getRoleName() in ('alert', 'dialog')
                                     and n.getState().contains(pyatspi.STATE_SHOWING)), None), 'the repair message', 30)
        texts = ' '.join(n.name for n in program.nodes(box) if n.getRoleName() == 'label')
        check(files[0] in texts, 'the message does not name the recording: %s' % texts)
        program.screenshot('told')
        program.press('OK', within=box)
    finally:
        program.stop()
    duration = float(run('ffprobe', '-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', path))
    print('      recorded %.1f s before the kill, the repaired file holds %.1f s' % (recorded, duration))
    check(abs(duration - recorded) <= 1.5, 'the repaired file holds %.1f s of %.1f s' % (duration, recorded))
    check_recording(path, int(duration * 25) - 25, int(duration * 25) + 25)


def scenario_installed(home):
    """The program installed into a prefix starts from there, in French from its catalogue in share/."""
    build = os.path.dirname(os.path.abspath(PROGRAM))
    prefix = os.path.join(home, 'prefix')
    run('cmake', '--install', build, '--prefix', prefix)
    installed = os.path.join(prefix, 'bin', os.path.basename(PROGRAM))
    check(os.access(installed, os.X_OK), 'nothing installed at %s' % installed)
    # The catalogues are in share/, not beside the program.
    check(os.listdir(os.path.join(prefix, 'bin')) == [os.path.basename(PROGRAM)],
          'bin/ holds %s' % os.listdir(os.path.join(prefix, 'bin')))
    check(os.path.isfile(os.path.join(prefix, 'share', 'dazuzeru-vovuva', 'translations', 'LUMVX_fr.qm')),
          'no French catalogue in share/dazuzeru-vovuva/translations')
    program = Program('installed', home, executable=installed, settings={'language': 'fr'})
    program.start()
    try:
        program.node('Direct', 'check box')
        program.node('Tableau blanc', 'check box')
        program.screenshot('french')
    finally:
        program.stop()


SCENARIOS = [
    ('start', scenario_start),
    ('live_lesson', scenario_live_lesson),
    # Real cameras' profiles: a 4K document camera that streams MJPEG only and
    # whose name says nothing of USB, and a webcam with only standard controls
    # (its zoom is the control's, MJPEG chosen over its slow raw modes).
    ('start_4k_mjpeg', lambda home: scenario_start(home, 'start_4k_mjpeg', 'document-4k')),
    ('live_lesson_4k_mjpeg', lambda home: scenario_live_lesson(home, 'live_lesson_4k_mjpeg', 'document-4k')),
    ('start_webcam', lambda home: scenario_start(home, 'start_webcam', 'webcam-1080p')),
    ('live_lesson_webcam', lambda home: scenario_live_lesson(home, 'live_lesson_webcam', 'webcam-1080p')),
    ('film', scenario_film),
    ('photographs', scenario_photographs),
    ('real_files', scenario_real_files),
    ('whiteboard', scenario_whiteboard),
    ('settings', scenario_settings),
    ('print', scenario_print),
    ('quit_while_recording', scenario_quit_while_recording),
    ('ten_recordings', scenario_ten_recordings),
    ('keyboard_lesson', scenario_keyboard_lesson),
    ('camera_gone', scenario_camera_gone),
    ('kill_and_restart', scenario_kill_and_restart),
    ('installed', scenario_installed),
]


def main():
    failed = []
    for name, scenario in SCENARIOS:
        if SELECTED and name not in SELECTED:
            continue
        home = tempfile.mkdtemp(prefix='e2e-%s-' % name)
        started = time.monotonic()
        try:
            scenario(home)
            print('PASS  %s (%.1f s)' % (name, time.monotonic() - started), flush=True)
        except Exception as error:
            failed.append(name)
            print('FAIL  %s: %s' % (name, error), flush=True)
            traceback.print_exc()
        finally:
            shutil.rmtree(home, ignore_errors=True)
    print('%d scenarios failed' % len(failed) if failed else 'all scenarios passed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Whether a screenshot of the show fills its screen or window at that shape.

picture_shape.py SHOT.ppm FITTED_DIR OTHER_DIR

SHOT.ppm is the screen or the window (binary PPM). FITTED_DIR holds the capture tool's
pictures of frames of the show at the shot's size (the view widened or narrowed to its
shape), OTHER_DIR the same frames at another shape (4:3, say): stretched or squeezed over
the shot, they are what a view of that shape would look like if it were made to fill it. The
live show's frame is not known (the camera moves each frame), so each shape counts with its
closest frame.

Passes (exit 0) when each edge line of the shot is drawn (no colour on almost all of it: no
bar, no unpainted border), and the shot is clearly nearer the fitted pictures than the
others. Prints the figures either way.
"""
import os
import subprocess
import sys

SMALL_W, SMALL_H = 64, 36


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b'P6' or fields[3] != b'255':
        sys.exit('not an 8-bit binary PPM: %s' % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    return width, height, pixels


def small_greys(source, count):
    """The pictures squeezed or stretched to SMALL_W x SMALL_H, grey, one byte a pixel."""
    glob = ['-pattern_type', 'glob'] if '*' in source else []
    out = subprocess.run(['ffmpeg', '-loglevel', 'error'] + glob + ['-i', source, '-vf',
                          'scale=%d:%d:flags=area' % (SMALL_W, SMALL_H), '-pix_fmt', 'gray',
                          '-f', 'rawvideo', '-'], check=True, capture_output=True).stdout
    size = SMALL_W * SMALL_H
    if len(out) != size * count:
        sys.exit('ffmpeg gave %d bytes for %d pictures of %s' % (len(out), count, source))
    return [out[i * size:(i + 1) * size] for i in range(count)]


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def edge_drawn(pixels, width, height, edge):
    if edge == 'top':
        points = [(x, 0) for x in range(width)]
    elif edge == 'bottom':
        points = [(x, height - 1) for x in range(width)]
    elif edge == 'left':
        points = [(0, y) for y in range(height)]
    else:
        points = [(width - 1, y) for y in range(height)]
    counts = {}
    for x, y in points:
        at = (y * width + x) * 3
        colour = pixels[at:at + 3]
        counts[colour] = counts.get(colour, 0) + 1
    commonest = max(counts.values()) / len(points)
    return commonest <= 0.95, len(counts), commonest


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    shot_path, fitted_dir, other_dir = sys.argv[1:]
    width, height, pixels = read_ppm(shot_path)
    failed = []
    for edge in ('top', 'bottom', 'left', 'right'):
        drawn, colours, commonest = edge_drawn(pixels, width, height, edge)
        print('%s edge: %d colours, the commonest on %.0f%%' % (edge, colours, commonest * 100))
        if not drawn:
            failed.append('the picture does not reach the %s edge' % edge)
    shot = small_greys(shot_path, 1)[0]

    def closest(folder):
        names = sorted(name for name in os.listdir(folder) if name.endswith('.png'))
        if not names:
            sys.exit('no pictures in ' + folder)
        greys = small_greys(os.path.join(folder, '*.png'), len(names))
        return min((distance(shot, grey), name) for grey, name in zip(greys, names))

    fitted = closest(fitted_dir)
    other = closest(other_dir)
    print('%dx%d: fitted view %.1f grey levels from %s; another shape made to fill it %.1f from %s'
          % (width, height, fitted[0], fitted[1], other[0], other[1]))
    if not fitted[0] < 0.75 * other[0]:
        failed.append('the picture is not clearly nearer the fitted view than another shape made to fill it')
    for reason in failed:
        print('FAIL: ' + reason)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Writes one folder of the listing benchmark: make_corpus.py OUT_DIR SHAPE [COUNT]

  A  5,000 small JPEGs (a few KB to tens of KB), each with a camera-like EXIF block
  B  300 JPEGs of about 6 MB with a thumbnail in IFD1
  C  300 MP4 and MOV files of about 2 MB: moov after or before mdat, with or without make and
     model items, with or without sound
  D  100,000 files shaped like A
  S  5,000 small camera JPEGs of about 2 KB: a camera's EXIF block (a short maker note) and a
     tiny picture, so that the cost per file shows
  E  100,000 files shaped like S
  F  crafted TIFF fan-out files under 64 KiB, each in both byte orders, as a TIFF and inside a
     JPEG's APP1, and ordinary camera JPEGs beside them: IFD0 with 1,300 Exif pointers to one
     Exif directory past the first 16 KiB, that directory with 800 Interop pointers to one empty
     directory; and IFD0 with 1,300 GPS pointers to one GPS directory of 800 fields

The output is OUT_DIR/SHAPE/, the same for the same arguments. Image bodies come from a few
convert runs and videos from a few ffmpeg runs; the EXIF block of each photo and the dates of each
video are written here, so every file carries its own metadata without a tool run per file.
"""

import random
import shutil
import struct
import subprocess
import sys
import tempfile
from datetime import datetime, timezone
from pathlib import Path

DEFAULT_COUNTS = {"A": 5000, "B": 300, "C": 300, "D": 100000, "S": 5000, "E": 100000, "F": 0}

# make, model, lens, software, TIFF byte order, 35 mm crop factor, lens focal range, name prefix
CAMERAS = [
    ("Canon", "Canon EOS R6", "RF24-105mm F4 L IS USM", "Firmware Version 1.8.1", "<", 1.0, (24, 105), "IMG_"),
    ("NIKON CORPORATION", "NIKON Z 6_2", "NIKKOR Z 24-70mm f/4 S", "Ver.1.50", ">", 1.0, (24, 70), "DSC_"),
    ("SONY", "ILCE-7M3", "FE 28-70mm F3.5-5.6 OSS", "ILCE-7M3 v4.01", "<", 1.0, (28, 70), "DSC"),
    ("FUJIFILM", "X-T4", "XF16-80mmF4 R OIS WR", "Digital Camera X-T4 Ver2.01", "<", 1.5, (16, 80), "DSCF"),
    ("Apple", "iPhone 13", "iPhone 13 back dual wide camera 5.1mm f/1.6", "16.6", ">", 5.1, (5, 5), "IMG_"),
    ("OLYMPUS CORPORATION", "E-M10MarkIII", "OLYMPUS M.14-42mm F3.5-5.6 EZ", "Version 1.2", "<", 2.0, (14, 42), "P"),
    ("PENTAX", "PENTAX K-3 Mark III", "HD PENTAX-DA 16-85mm F3.5-5.6ED DC WR", "K-3 Mark III Ver 1.00", ">", 1.5, (16, 85), "IMGP"),
    ("Panasonic", "DC-G9", "LUMIX G VARIO 12-60/F3.5-5.6", "Ver.2.0", "<", 2.0, (12, 60), "P"),
]

# make, model for the videos that carry them
VIDEO_CAMERAS = [("Apple", "iPhone 13"), ("samsung", "SM-G991B"), ("DJI", "FC3582"), ("GoPro", "HERO9 Black")]

F_NUMBERS = [(14, 10), (18, 10), (28, 10), (4, 1), (56, 10), (8, 1), (11, 1), (16, 1)]
EXPOSURES = [(1, 8000), (1, 2000), (1, 500), (1, 250), (1, 125), (1, 60), (1, 30), (1, 4), (2, 1)]
ISOS = [64, 100, 160, 200, 400, 800, 1600, 3200, 6400, 12800]
ORIENTATIONS = [1, 1, 1, 1, 6, 8, 3]
RESOLUTIONS = [72, 180, 240, 300, 350]

ASCII, SHORT, LONG, RATIONAL, UNDEFINED, SRATIONAL = 2, 3, 4, 5, 7, 10
TYPE_FORMATS = {SHORT: "H", LONG: "I", RATIONAL: "II", SRATIONAL: "ii"}

BASE_TIME = int(datetime(2021, 3, 1, 8, 0, 0, tzinfo=timezone.utc).timestamp())


def run_all(commands):
    """Runs the commands two at a time: the machine has two cores."""
    for start in range(0, len(commands), 2):
        running = [subprocess.Popen(c, stdin=subprocess.DEVNULL) for c in commands[start : start + 2]]
        for process in running:
            if process.wait() != 0:
                sys.exit(f"make_corpus: {' '.join(process.args)} failed")


# TIFF 6.0 section 2: an IFD is a count, 12-byte entries sorted by tag, the next IFD's offset;
# values longer than 4 bytes sit after it, at even offsets.
def encode_value(order, kind, value):
    if kind == ASCII:
        data = value.encode("ascii") + b"\0"
        return data, len(data)
    if kind == UNDEFINED:
        return value, len(value)
    values = value if isinstance(value, list) else [value]
    if kind in (RATIONAL, SRATIONAL):
        flat = [part for pair in values for part in pair]
        return struct.pack(order + TYPE_FORMATS[kind][0] * len(flat), *flat), len(values)
    return struct.pack(order + TYPE_FORMATS[kind] * len(values), *values), len(values)


def build_ifd(order, entries, start, next_offset):
    entries = sorted(entries)
    encoded = [(tag, kind, *encode_value(order, kind, value)) for tag, kind, value in entries]
    data_at = start + 2 + 12 * len(encoded) + 4
    table = [struct.pack(order + "H", len(encoded))]
    data = []
    for tag, kind, payload, count in encoded:
        if len(payload) <= 4:
            table.append(struct.pack(order + "HHI", tag, kind, count)[:8] + payload.ljust(4, b"\0"))
        else:
            table.append(struct.pack(order + "HHII", tag, kind, count, data_at))
            padded = payload + b"\0" * (len(payload) % 2)
            data.append(padded)
            data_at += len(padded)
    table.append(struct.pack(order + "I", next_offset))
    return b"".join(table) + b"".join(data)


def exif_text(seconds):
    return datetime.fromtimestamp(seconds, timezone.utc).strftime("%Y:%m:%d %H:%M:%S")


def photo_app1(rng, index, camera, width, height, shot_time, thumbnail, maker_note=(400, 6000)):
    make, model, lens, software, order, crop, (short_end, long_end), _ = camera
    resolution = (rng.choice(RESOLUTIONS), 1)
    focal = rng.randint(short_end, long_end)
    ifd0 = [
        (0x010F, ASCII, make),
        (0x0110, ASCII, model),
        (0x0112, SHORT, rng.choice(ORIENTATIONS)),
        (0x011A, RATIONAL, resolution),
        (0x011B, RATIONAL, resolution),
        (0x0128, SHORT, 2),
        (0x0131, ASCII, software),
        (0x0132, ASCII, exif_text(shot_time + rng.randint(0, 90))),
        (0x0213, SHORT, rng.choice([1, 2])),
    ]
    if index % 3 == 0:
        ifd0 += [(0x013B, ASCII, "Bench Photographer"), (0x8298, ASCII, "Copyright 2024 Bench")]
    exposure = rng.choice(EXPOSURES)
    exif = [
        (0x829A, RATIONAL, exposure),
        (0x829D, RATIONAL, rng.choice(F_NUMBERS)),
        (0x8822, SHORT, rng.randint(1, 4)),
        (0x8827, SHORT, rng.choice(ISOS)),
        (0x9000, UNDEFINED, b"0232"),
        (0x9003, ASCII, exif_text(shot_time)),
        (0x9004, ASCII, exif_text(shot_time)),
        (0x9011, ASCII, rng.choice(["+01:00", "+02:00", "-05:00", "+09:00"])),
        (0x9101, UNDEFINED, b"\x01\x02\x03\x00"),
        (0x9204, SRATIONAL, (rng.randint(-6, 6), 3)),
        (0x9207, SHORT, rng.choice([2, 3, 5])),
        (0x9209, SHORT, rng.choice([0, 16, 24, 25])),
        (0x920A, RATIONAL, (focal * 10, 10)),
        # A maker note, opaque to readers, is most of a real camera's block and varies its size.
        (0x927C, UNDEFINED, rng.randbytes(rng.randint(*maker_note))),
        (0x9291, ASCII, f"{rng.randint(0, 999):03d}"),
        (0xA000, UNDEFINED, b"0100"),
        (0xA001, SHORT, 1),
        (0xA002, LONG, width),
        (0xA003, LONG, height),
        (0xA405, SHORT, round(focal * crop)),
        (0xA431, ASCII, f"{rng.randint(10**7, 10**8 - 1)}"),
        (0xA433, ASCII, make),
        (0xA434, ASCII, lens),
    ]
    header = (b"II*\0" if order == "<" else b"MM\0*") + struct.pack(order + "I", 8)
    # IFD0's length does not depend on the offsets it holds, so a first build with zeros sizes it.
    exif_at = 8 + len(build_ifd(order, ifd0 + [(0x8769, LONG, 0)], 8, 0))
    ifd0.append((0x8769, LONG, exif_at))
    exif_block = build_ifd(order, exif, exif_at, 0)
    ifd1_at = exif_at + len(exif_block)
    tail = b""
    if thumbnail:
        ifd1 = [
            (0x0103, SHORT, 6),
            (0x011A, RATIONAL, (72, 1)),
            (0x011B, RATIONAL, (72, 1)),
            (0x0128, SHORT, 2),
            (0x0201, LONG, 0),
            (0x0202, LONG, len(thumbnail)),
        ]
        thumbnail_at = ifd1_at + len(build_ifd(order, ifd1, ifd1_at, 0))
        ifd1[4] = (0x0201, LONG, thumbnail_at)
        tail = build_ifd(order, ifd1, ifd1_at, 0) + thumbnail
    block = header + build_ifd(order, ifd0, 8, ifd1_at if thumbnail else 0) + exif_block + tail
    payload = b"Exif\0\0" + block
    if len(payload) + 2 > 0xFFFF:
        sys.exit("make_corpus: an APP1 segment grew past 64 KiB")
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def jpeg_body(data):
    """The segments after SOI, without convert's APPn and COM segments (a camera writes its APP1 first)."""
    if data[:2] != b"\xff\xd8":
        sys.exit("make_corpus: convert wrote no JPEG")
    kept = []
    at = 2
    while True:
        marker = data[at + 1]
        length = struct.unpack(">H", data[at + 2 : at + 4])[0]
        if marker == 0xDA:  # start of scan: entropy-coded data to EOI follows
            kept.append(data[at:])
            return b"".join(kept)
        if not (0xE0 <= marker <= 0xEF or marker == 0xFE):
            kept.append(data[at : at + 2 + length])
        at += 2 + length


def jpeg_size(body):
    at = 0
    while True:
        marker = body[at + 1]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", body[at + 5 : at + 9])
            return width, height
        at += 2 + struct.unpack(">H", body[at + 2 : at + 4])[0]


def make_bodies(scratch, specs):
    """specs: (name, convert arguments); gives each one's JPEG segments after SOI."""
    commands = []
    for name, arguments in specs:
        commands.append(["convert", *arguments, "-strip", str(scratch / f"{name}.jpg")])
    run_all(commands)
    return [jpeg_body((scratch / f"{name}.jpg").read_bytes()) for name, _ in specs]


def write_photos(out, count, seed, scratch, size):
    rng = random.Random(seed)
    maker_note = (400, 6000)
    if size == "tiny":
        # About 2 KB a file: a picture of a few hundred bytes and a short maker note.
        sizes = [(16, 16), (24, 16), (32, 24), (16, 24)]
        bodies = make_bodies(
            scratch,
            [(f"tiny{i}", ["-seed", str(i + 1), "-size", f"{w}x{h}", "plasma:fractal", "-quality", str(60 + 5 * i)])
             for i, (w, h) in enumerate(sizes)],
        )
        thumbnails = [None]
        maker_note = (500, 1400)
    elif size == "large":
        sizes = [(3264, 2448), (3456, 2304), (3200, 2400)]
        bodies = make_bodies(
            scratch,
            [(f"big{i}", ["-seed", str(i + 1), "-size", f"{w}x{h}", "xc:gray", "+noise", "Random", "-quality", "95"])
             for i, (w, h) in enumerate(sizes)],
        )
        thumbnails = [
            b"\xff\xd8" + body
            for body in make_bodies(
                scratch,
                [(f"thumb{i}", ["-seed", str(i + 1), "-size", "160x120", "plasma:fractal", "-quality", "90"])
                 for i in range(4)],
            )
        ]
    else:
        sizes = [(160, 120), (200, 150), (240, 180), (320, 213), (320, 240), (400, 300), (480, 360),
                 (560, 373), (560, 420), (640, 427), (640, 480), (720, 480)]
        bodies = make_bodies(
            scratch,
            [(f"small{i}", ["-seed", str(i + 1), "-size", f"{w}x{h}", "plasma:fractal", "-quality", str(70 + i)])
             for i, (w, h) in enumerate(sizes)],
        )
        thumbnails = [None]
    dimensions = [jpeg_size(body) for body in bodies]
    width = max(5, len(str(count - 1)))
    shot_time = BASE_TIME
    for index in range(count):
        camera = CAMERAS[rng.randrange(len(CAMERAS))]
        which = rng.randrange(len(bodies))
        # Strictly rising, so no two files share a capture time.
        shot_time += rng.randint(1, 600)
        app1 = photo_app1(rng, index, camera, *dimensions[which], shot_time, rng.choice(thumbnails), maker_note)
        extension = ".jpg" if camera[0] == "Apple" else ".JPG"
        path = out / f"{camera[7]}{index:0{width}d}{extension}"
        with open(path, "wb") as file:
            file.write(b"\xff\xd8")
            file.write(app1)
            file.write(bodies[which])


# ISO/IEC 14496-12: boxes are a 32-bit size and a type, size 1 means a 64-bit size follows.
def boxes(data, start, end):
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at : at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8 : at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        yield kind, at + header, at + size
        at += size


def set_movie_times(data, seconds):
    """Sets creation and modification times of mvhd, each tkhd and each mdhd (sections 8.2.2, 8.3.2, 8.4.2)."""
    mac_time = seconds + 2082844800

    def set_times(body):
        if data[body] == 0:
            struct.pack_into(">II", data, body + 4, mac_time, mac_time)
        else:
            struct.pack_into(">QQ", data, body + 4, mac_time, mac_time)

    for kind, body, end in boxes(data, 0, len(data)):
        if kind != b"moov":
            continue
        for child, child_body, child_end in boxes(data, body, end):
            if child == b"mvhd":
                set_times(child_body)
            elif child == b"trak":
                for part, part_body, part_end in boxes(data, child_body, child_end):
                    if part == b"tkhd":
                        set_times(part_body)
                    elif part == b"mdia":
                        for media, media_body, _ in boxes(data, part_body, part_end):
                            if media == b"mdhd":
                                set_times(media_body)
        return
    sys.exit("make_corpus: ffmpeg wrote no moov box")


def write_videos(out, count, seed, scratch):
    rng = random.Random(seed)
    quiet = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]
    # Noise keeps the encoder from squeezing 4 s far below 2 MB; one thread, as x264's rate control
    # gives different bytes from run to run with several.
    sources = ["testsrc=size=640x480:rate=30", "testsrc2=size=640x480:rate=30", "smptebars=size=640x480:rate=30"]
    encodes = [
        [*quiet, "-f", "lavfi", "-i", source, "-t", "4", "-vf", "noise=alls=40:allf=t", "-c:v", "libx264",
         "-threads", "1", "-preset", "veryfast", "-b:v", "4M", "-maxrate", "4M", "-bufsize", "1M", str(scratch / f"video{i}.mp4")]
        for i, source in enumerate(sources)
    ]
    encodes.append([*quiet, "-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "aac", "-b:a", "128k",
                    str(scratch / "sound.m4a")])
    run_all(encodes)
    # Every mix of moov last or first, MP4 or MOV, with or without sound, with or without make and
    # model; the lowest bit is the moov's place, so files alternate and split it in half.
    variants = []
    remuxes = []
    for number in range(16):
        head, mov, sound, named = (number >> bit & 1 for bit in range(4))
        command = [*quiet, "-i", str(scratch / f"video{number % len(sources)}.mp4")]
        if sound:
            command += ["-i", str(scratch / "sound.m4a"), "-map", "0:v", "-map", "1:a"]
        command += ["-c", "copy"]
        flags = ["+faststart"] if head else []
        if named:
            # The reader takes make and model from QuickTime metadata items (keys and ilst); this
            # flag and these keys are how ffmpeg writes them, in both containers.
            make, model = VIDEO_CAMERAS[number % len(VIDEO_CAMERAS)]
            flags.append("use_metadata_tags")
            command += ["-metadata", f"com.apple.quicktime.make={make}", "-metadata", f"com.apple.quicktime.model={model}"]
        if flags:
            command += ["-movflags", "+".join(flags)]
        command += ["-metadata", "creation_time=2024-06-10T14:03:59Z"]
        variant = scratch / f"variant{number}.{'mov' if mov else 'mp4'}"
        remuxes.append(command + [str(variant)])
        variants.append((variant, mov))
    run_all(remuxes)
    contents = [(variant.read_bytes(), mov) for variant, mov in variants]
    width = max(5, len(str(count - 1)))
    shot_time = BASE_TIME
    for index in range(count):
        data, mov = contents[index % len(contents)]
        copy = bytearray(data)
        shot_time += rng.randint(60, 7200)
        set_movie_times(copy, shot_time)
        name = f"IMG_{index:0{width}d}.MOV" if mov else f"VID_{index:0{width}d}.mp4"
        (out / name).write_bytes(copy)


def fan_out_tiff(order, pointer_tag, target_entries, target_pointer_tag):
    """IFD0 of 1,300 entries of pointer_tag, all to one directory that lies past the first 16 KiB;
    that directory holds target_entries entries: pointers of target_pointer_tag to one empty
    directory, or (with no target_pointer_tag) small GPS fields."""
    ifd0_at = 8
    ifd0_size = 2 + 1300 * 12 + 4
    target_at = 16 * 1024 + 3584  # about 29.6 KB in all
    target_size = 2 + target_entries * 12 + 4
    empty_at = target_at + target_size
    entry = lambda tag, kind, count, value: struct.pack(order + "HHII", tag, kind, count, value)
    ifd0 = struct.pack(order + "H", 1300) + b"".join(entry(pointer_tag, LONG, 1, target_at) for _ in range(1300))
    ifd0 += struct.pack(order + "I", 0)
    if target_pointer_tag:
        fields = [entry(target_pointer_tag, LONG, 1, empty_at) for _ in range(target_entries)]
    else:
        # GPSLatitudeRef and GPSAltitudeRef style fields whose values fit in the entry.
        fields = [entry(1 + i % 30, SHORT, 1, i) for i in range(target_entries)]
    target = struct.pack(order + "H", target_entries) + b"".join(fields) + struct.pack(order + "I", 0)
    empty = struct.pack(order + "HI", 0, 0)
    header = (b"II*\0" if order == "<" else b"MM\0*") + struct.pack(order + "I", ifd0_at)
    block = header + ifd0
    block += b"\0" * (target_at - len(block))
    assert len(header) + ifd0_size <= target_at
    return block + target + empty


def write_fan_out(out, seed, scratch):
    rng = random.Random(seed)
    for order, mark in (("<", "II"), (">", "MM")):
        for kind, block in (
            ("exif", fan_out_tiff(order, 0x8769, 800, 0xA005)),
            ("gps", fan_out_tiff(order, 0x8825, 800, None)),
        ):
            (out / f"fanout_{kind}_{mark}.tif").write_bytes(block)
            payload = b"Exif\0\0" + block
            app1 = b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload
            (out / f"fanout_{kind}_{mark}.jpg").write_bytes(b"\xff\xd8" + app1 + b"\xff\xd9")
    # Ordinary camera JPEGs of both byte orders, shaped like A, to set the crafted files against.
    body = make_bodies(scratch, [("ordinary", ["-seed", "1", "-size", "320x240", "plasma:fractal", "-quality", "80"])])[0]
    width, height = jpeg_size(body)
    for camera in (CAMERAS[0], CAMERAS[1]):
        app1 = photo_app1(rng, 0, camera, width, height, BASE_TIME, None)
        mark = "II" if camera[4] == "<" else "MM"
        (out / f"ordinary_{mark}.jpg").write_bytes(b"\xff\xd8" + app1 + body)


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in DEFAULT_COUNTS:
        sys.exit("usage: make_corpus.py OUT_DIR A|B|C|D [COUNT]")
    shape = sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else DEFAULT_COUNTS[shape]
    out = Path(sys.argv[1]) / shape
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    seed = 1000 + ord(shape)
    with tempfile.TemporaryDirectory(prefix="velmora-corpus-") as scratch:
        scratch = Path(scratch)
        if shape == "C":
            write_videos(out, count, seed, scratch)
        elif shape == "F":
            write_fan_out(out, seed, scratch)
        else:
            write_photos(out, count, seed, scratch, {"B": "large", "S": "tiny", "E": "tiny"}.get(shape, "small"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Reads and writes pictures with PIL for the image file tests.

pixels PATH          prints "width height mode", then one line "r g b a" per pixel, top row first
make KIND PATH       writes the test picture of that kind (see KINDS) with PIL
"""
import sys

from PIL import Image


def colour(x, y):
    return (x * 30 + 10) & 255, (y * 40 + 20) & 255, (x * y * 7) & 255


def picture(mode, width=7, height=5):
    image = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            image.putpixel((x, y), colour(x, y))
    return image if mode == "RGB" else image.convert(mode)


def make(kind, path):
    if kind == "png-rgba":
        image = picture("RGB").convert("RGBA")
        for y in range(5):
            for x in range(7):
                r, g, b = colour(x, y)
                image.putpixel((x, y), (r, g, b, 255 if x < 3 else (x * 40) & 255))
        image.save(path, "PNG")
    elif kind == "png-palette-trns":
        image = Image.new("P", (7, 5))
        image.putpalette([255, 0, 0, 0, 255, 0, 0, 0, 255] + [0] * (253 * 3))
        for y in range(5):
            for x in range(7):
                image.putpixel((x, y), (x + y) % 3)
        image.save(path, "PNG", transparency=1)
    elif kind == "png-16":
        image = Image.new("I;16", (7, 5))
        for y in range(5):
            for x in range(7):
                image.putpixel((x, y), x * 9000 + y * 100)
        image.save(path, "PNG")
    elif kind == "png-gray1":
        image = Image.new("1", (7, 5))
        for y in range(5):
            for x in range(7):
                image.putpixel((x, y), 255 if (x + y) % 2 else 0)
        image.save(path, "PNG")
    elif kind == "bmp-24":
        picture("RGB").save(path, "BMP")
    elif kind == "bmp-8":
        picture("RGB").quantize(16).convert("P").save(path, "BMP")
    elif kind == "bmp-4":
        # PIL writes palette pictures with 8 bits; 4-bit files are made by the test itself.
        picture("RGB").quantize(4).save(path, "BMP")
    elif kind == "jpeg-rgb":
        picture("RGB").save(path, "JPEG", quality=95)
    elif kind == "jpeg-gray":
        picture("L").save(path, "JPEG", quality=95)
    elif kind == "big-png" or kind == "big-jpeg":
        import random
        random.seed(7)
        width, height = 4000, 3000
        data = bytes(((x * 7 + y * 3 + random.randrange(32)) & 255 for y in range(0, height, 100) for x in range(width) for _ in range(3)))
        small = Image.frombytes("RGB", (width, height // 100), data).resize((width, height))
        if kind == "big-png":
            small.save(path, "PNG")
        else:
            small.save(path, "JPEG", quality=90)
    else:
        raise SystemExit("unknown kind " + kind)


def pixels(path):
    image = Image.open(path)
    image.load()
    mode = image.mode
    rgba = image.convert("RGBA")
    print(image.width, image.height, mode)
    for y in range(image.height):
        for x in range(image.width):
            print(*rgba.getpixel((x, y)))


if __name__ == "__main__":
    if sys.argv[1] == "pixels":
        pixels(sys.argv[2])
    else:
        make(sys.argv[2], sys.argv[3])

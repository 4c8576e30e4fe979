// The one translation unit that holds the rectangle packer's code (built without warnings:
// it is a library header).
#define STB_RECT_PACK_IMPLEMENTATION
#include "stb_rect_pack.h"

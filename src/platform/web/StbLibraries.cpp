// The desktop links Debian's compiled stb library; the browser build compiles the same
// headers' implementations here, with the decoders of the picture types the texture loader
// takes only (the rest is code to download and compile at start).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_truetype.h>

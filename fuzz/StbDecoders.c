/* The picture and Ogg Vorbis decoders (and the PNG writer) the engine calls, compiled here from
   the system's stb headers so that the sanitizers see inside them too (the engine otherwise links
   libstb). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_vorbis.h>

/* The desktop links Debian's libstb, which holds these implementations; the browser build compiles
   them from the same Debian headers. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_vorbis.h>

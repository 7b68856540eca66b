/* FreeType's own options for the browser build, less what the game's font never uses: the
   compressed fonts (zlib for WOFF and .gz, LZW for .Z would need modules the build leaves out),
   the TrueType hinting interpreter (glyphs are read unhinted, in font units), font variations
   and BDF properties. */
#ifndef RL_FTOPTION_H_
#define RL_FTOPTION_H_

#include <freetype/config/ftoption.h>

#undef FT_CONFIG_OPTION_USE_ZLIB
#undef FT_CONFIG_OPTION_USE_LZW
/* The interpreter and the three macros ftoption.h derives from it. */
#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF

#endif

// Export of the animation: the SWF movie writer.
#pragma once

#include "render/swf_writer.h"  // SWFConvert, SWFMovieSource, SWFShapeSink (swf_writer.cpp, swf_convert.cpp)

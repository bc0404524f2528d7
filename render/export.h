// Export of the animation: the SWF movie writer, and the playback, export and
// prompt loops.
#pragma once

#include "render/swf/swf_writer.h"  // SWFConvert, SWFMovieSource, SWFShapeSink (swf_writer.cpp, swf_convert.cpp)
#include "render/playback/loops.h"  // AnimThread, PromptThread, LoopHost (loop_anim.cpp, loop_prompt.cpp)
#include "render/playback/toolkit_loop_host.h"  // ToolkitLoopHost (toolkit_loop_host.cpp, zv_render only)

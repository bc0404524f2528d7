// The image level block in scene and level files: per key frame the scene
// image id on one line, then "<x> <y> <scaleX> <scaleY> <rotation>"; one blank
// line ends the block.
#include "model/io/level_io.h"
#include "model/raster_level.h"

int ZVRasterObject::saveTypeRaster(FILE* file) {
  TextWriter out(file);
  writeLevelHead(out, *this);
  writeTimeline(out, *this);
  for (ZVBaseFrame* f : keyFrames) {
    ZVRasterFrame* frame = dynamic_cast<ZVRasterFrame*>(f);
    if (!frame) return reportNullKeyFrame();
    writeKeyHead(out, *frame);
    out.integer(frame->imageId).put('\n');
    out.fixed(frame->x).put(' ').fixed(frame->y).put(' ').fixed(frame->scaleX).put(' ');
    out.fixed(frame->scaleY).put(' ').fixed(frame->rotation).put('\n');
  }
  out.put('\n');
  return out.ok() ? 1 : 0;
}

int ZVRasterObject::loadTypeRaster(FILE* file) {
  TextReader in(file);
  if (readLevelKind(in) != kind) return 0;
  return readRasterBlock(in, *this, modelHost().getNumImages()) ? 1 : 0;
}

bool readRasterBlock(TextReader& in, ZVRasterObject& level, int imageCount) {
  clearKeys(level);
  int keyCount;
  bool ok = readNameAndFlags(in, level) && readTimeline(in, level, &keyCount);
  for (int k = 0; ok && k < keyCount; k++) {
    ZVRasterFrame* frame = static_cast<ZVRasterFrame*>(level.getNewFrame());
    level.keyFrames.push_back(frame);
    int imageId = -1;
    ok = readKeyHead(in, *frame) && in.integer(imageId) && in.real(frame->x) &&
         in.real(frame->y) && in.real(frame->scaleX) && in.real(frame->scaleY) &&
         in.real(frame->rotation);
    // An id the scene has no image for shows nothing. The placement is the
    // file's, so the picture itself need not be read here.
    frame->imageId = imageId >= 0 && imageId < imageCount ? imageId : -1;
  }
  ok = ok && checkKeys(in, level);
  if (!ok) clearKeys(level);
  return ok;
}

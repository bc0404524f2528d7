// The level block shared by scene files and level files: the head every kind
// writes (kind line, name, flags, timeline, key count and key heads) and the
// dispatch that reads a whole block into a new level of the kind it names.
//
//   TYPE <kind> 0
//   NAME <name>
//   ATTS <flags>
//   [clean-up only: NUM_COLORS <n> and n lines "r g b a"]
//   <tweenScale> <keyBase> <n> <entry> ... <entry>
//   NUM_KEY_FRAMES <K>
//   K times: "<keyId> <flags>" and the kind's body
//
// Reading checks everything: a short read, a count or id out of bounds, a tween
// scale below 2, a key base not above the tween scale, or a timeline key entry
// that names no key frame of the block fails the block.
#pragma once

#include <string>

#include "model/io/text_reader.h"
#include "model/io/text_writer.h"
#include "model/levels.h"

// ---- Writing ----------------------------------------------------------------
// "TYPE", "NAME" and "ATTS" lines. The name is written in its stored form
// (letters, digits and '_'; "_" for an empty name) so that it reads back as one token.
void writeLevelHead(TextWriter& out, const ZVBaseObject& level);
// The timeline line and "NUM_KEY_FRAMES".
void writeTimeline(TextWriter& out, const ZVBaseObject& level);
// "<keyId> <flags>" of a key record.
void writeKeyHead(TextWriter& out, const ZVBaseFrame& frame);
// The diagnostic of a null entry in the key list; false.
bool reportNullKeyFrame();

// ---- Reading ----------------------------------------------------------------
// "TYPE <kind> <n>": the kind, or -1 when n is not 0 or the line does not scan.
int readLevelKind(TextReader& in);
// "NAME" and "ATTS" lines into the level.
bool readNameAndFlags(TextReader& in, ZVBaseObject& level);
// The timeline line (in-betweens kept inside 1 .. tweenScale - 1) and the key
// count; both counts must fit in the rest of the file.
bool readTimeline(TextReader& in, ZVBaseObject& level, int* outKeyCount);
// "<keyId> <flags>" of a key record; transient flags (computed, invalid) cleared.
bool readKeyHead(TextReader& in, ZVBaseFrame& frame);
// After the key records: every key entry of the timeline names a key frame of
// the level, and every key id's entry (key base + id) is an int.
bool checkKeys(TextReader& in, const ZVBaseObject& level);
// The level's key frames and timeline are emptied (its settings stay).
void clearKeys(ZVBaseObject& level);

// A new level of the block's kind with the given id, read from the block;
// null when the block fails or names a kind that is not a level kind.
// imageCount: the images of the scene the level goes to; an image key frame
// naming another id shows none.
ZVBaseObject* readLevelBlock(TextReader& in, int id, int imageCount);

// Memory charged (TextReader::charge) for what a block announces, bytes: each
// object with its heap block's overhead, each list entry at its size.
// A level of the kind, with its undo ring's slots.
long long levelCost(int kind);
// An empty key frame of the kind: the frame, what it makes at once (a pencil
// key's brush, a clean-up key's root layer), its places in the key list and
// the key index.
long long keyFrameCost(int kind);
// A clean-up key's curve of numKnots knots with its numKnots - 2 control
// points, and the copies an in-between of its pair makes (three curves for
// two keys' curves).
long long curveCost(long long numKnots);

// ---- Each kind's block after its kind line (the kinds' *_file.cpp) ----------
bool readCameraBlock(TextReader& in, ZVCameraObject& level);
bool readPencilBlock(TextReader& in, ZVPencilObject& level);
bool readRasterBlock(TextReader& in, ZVRasterObject& level, int imageCount);
bool readCharacterBlock(TextReader& in, ZVCharacterObject& level);

// Clip rectangle shared by the blits, the effects, the text routines and the wipe transitions.
#pragma once

namespace kuDraw {

// Back-buffer pixels; left and top inclusive, right and bottom exclusive. Stored as given.
struct ClipRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

extern ClipRect clip;

// A blit's destination point and source rectangle after the four clip steps.
struct ClippedBlit {
  int x, y, sl, st, sr, sb;
};

// The four clip steps against the clip rectangle; false when nothing is left to draw
// (sr < sl or sb < st). An empty rectangle passes and draws nothing.
bool ClipBlit(int x, int y, int sl, int st, int sr, int sb, ClippedBlit* out);

}  // namespace kuDraw

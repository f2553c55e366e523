// Module state of the geometric and row effects: the wave, scroll and roll animations and the
// tunnel table, which persist from call to call.
#pragma once

#include <cstdint>

namespace kuDraw {

// Largest tunnel table: one entry per destination pixel of a 640 x 480 area.
constexpr int kTunnelEntries = 640 * 480;

struct TunnelEntry {
  std::int16_t u, v;  // texture column and row
};

// Whether this CPU offers the AVX2 instructions of Tunnel's eight-at-a-time path.
bool TunnelVectorsAvailable();

// Animations of the row effects; all advance by frame time at every call.
struct RowAnimations {
  // WaveBlit: phase in degrees and the sign that alternates from row to row.
  float wave_phase = 0;
  int wave_sign = 1;
  // WaveScrollBlit and WaveTile: a phase and a vertical scroll each.
  float wave_scroll_phase = 0, wave_scroll = 0;
  float wave_tile_phase = 0, wave_tile_scroll = 0;
  // TileScroll: offsets of the tile grid.
  float tile_x = 0, tile_y = 0;
  // RollBlit: phase in rows.
  float roll_phase = 0;
};

// The table of the last MakeTunnel: sizes (0 = none built) and one entry per table pixel.
struct TunnelTable {
  int texture_w = 0, texture_h = 0;
  int width = 0, height = 0;
  TunnelEntry entries[kTunnelEntries];
};

struct TransformState {
  RowAnimations rows;
  TunnelTable tunnel;
  // Whether Tunnel draws eight texels at a time with AVX2 gathers; on only where the CPU has
  // AVX2. Tests switch it off to compare with the one-at-a-time path.
  bool tunnel_vectors = TunnelVectorsAvailable();
};

extern TransformState transform_state;

// Every animation, the tunnel table and the tunnel's path back to their start values (the engine's reset for tests;
// a running game never resets them).
void ResetTransformState();

}  // namespace kuDraw

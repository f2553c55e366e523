// Contacts between companions and enemies: flying hits, blocking, and soldier A's swing.
#pragma once

// True when flying companion i meets the enemy box (x, y, w x h): circle test for box mode 0,
// box test otherwise. Stop mode 0 lands companions 1 and 2 on a hit, 1 lands any companion.
bool companion_hit_test(int i, int w, int h, float x, float y, int box_mode, int stop_mode);
// 1 when the enemy of `kind` stands within 39 pixels of companion i's next centre, else 0.
int enemy_blocks(int kind, float nx, float ny, int i);
// Soldier A's swing during the last two attack frames: knocks companions down, draws the arc.
void soldier_swing();

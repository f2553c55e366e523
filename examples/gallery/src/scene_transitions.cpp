// Screen effects 0 to 12 and wipes 1 to 9: chosen with keys and tried on the spot.
#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

int wipe_demo = 0;  // 1 while a closing wipe runs that reopens when it has closed

void scene_open() { wipe_demo = 0; }

void scene_frame() {
  if (pressed(kuSystem::kVkRight)) transitions.effect_type = (transitions.effect_type + 1) % 13;
  if (pressed(kuSystem::kVkLeft)) transitions.effect_type = (transitions.effect_type + 12) % 13;
  if (pressed(kuSystem::kVkUp)) transitions.wipe_kind = transitions.wipe_kind % 9 + 1;
  if (pressed(kuSystem::kVkDown)) transitions.wipe_kind = (transitions.wipe_kind + 7) % 9 + 1;
  if (pressed('C')) transitions.cycle = !transitions.cycle;
  if (pressed('S')) transitions.wipe_speed = transitions.wipe_speed >= 1800 ? 300 : transitions.wipe_speed + 300;
  // E: the transition into this same scene, with the type chosen (not the next one).
  if (pressed('E')) {
    int cycle = transitions.cycle;
    transitions.cycle = 0;
    go_to(current_scene());
    transitions.cycle = cycle;
  }
  if (pressed('W') && kuDraw::StartWipe(1, transitions.wipe_kind, transitions.wipe_speed,
                                        transitions.wipe_size)) {
    wipe_demo = 1;
  }
  if (wipe_demo && kuDraw::presentation.wipe.closed) {
    kuDraw::StartWipe(0, transitions.wipe_kind, transitions.wipe_speed, transitions.wipe_size);
    wipe_demo = 0;
  }

  // The picture inside the clip rectangle the wipe animates; the labels outside it.
  kuDraw::Clear();
  kuDraw::Blit(0, 0, pictures.busy, 0, 0, 800, 600);
  for (int i = 0; i < 4; ++i)
    kuDraw::Blit(120 + 160 * i, 250, pictures.sprites, 64 * i, 0, 64 * i + 64, 64);
  const kuDraw::Presentation& p = kuDraw::presentation;
  caption("画面効果とワイプ  kuDraw::EffectOut / EffectIn / StartWipe / StepWipe",
          "Left/Right effect type, Up/Down wipe kind, E effect, W wipe, S speed, C cycle");
  panel(20, 420, 780, 560);
  text_begin(14);
  text(32, 428, "kuDraw::presentation.effect.type = %d; steps = 10; kuDraw::EffectOut(); ... EffectIn();",
       transitions.effect_type);
  text(32, 448, "  effect: level %d  direction %d  (type 0 draws gallery\\pattern.bmp; 1-12 the curtain in object 1)",
       p.effect.level, p.effect.direction);
  text(32, 472, "kuDraw::StartWipe(closing, kind = %d, speed = %.0f, size = %d); kuDraw::StepWipe() every frame",
       transitions.wipe_kind, transitions.wipe_speed, transitions.wipe_size);
  text(32, 492, "  wipe: state %d  opened %d  closed %d  clip saved (%d, %d, %d, %d)", p.wipe.state,
       p.wipe.opened, p.wipe.closed, p.wipe.saved.left, p.wipe.saved.top, p.wipe.saved.right,
       p.wipe.saved.bottom);
  text(32, 516, "Scene changes use the next type and kind in turn: %s", transitions.cycle ? "on" : "off (C)");
  text_end();
}

}  // namespace

const Scene kTransitionsScene = {"画面効果とワイプ", "EffectOut/EffectIn 0-12, StartWipe 1-9",
                                 scene_open, scene_frame, nullptr};

}  // namespace gallery

// Frame presentation: the overlays, the optional vertical-blank wait and the copy to the window.
#include "graphics/display.h"
#include "graphics/present/present_internal.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "platform/os.h"
#include "platform/presenter.h"

namespace kuDraw {

Presentation presentation;

void ResetPresentation() { presentation = Presentation{}; }

void SetWaitVBlank(int flag) { presentation.wait_vblank = flag; }

void Flip() {
  if (presentation.effect.level != 0) DrawScreenEffect();
  if (presentation.page.on) DrawPageViewer();
  if (presentation.wait_vblank) platform::wait_vertical_blank();

  platform::Surface* back = BackBuffer();
  if (back == nullptr) return;
  // Nobody sees a minimised or hidden window: its frames are not converted or sent (the frame
  // routine and the limiter run on as before).
  if (!platform::os().window_on_screen()) return;
  // The destination follows the client origin the window procedure keeps, so the frame lands
  // in the client area wherever the window has moved since the display was set up.
  SetPresentationRects();
  // A lost screen surface answers like a lost back buffer: the frame is dropped and every
  // surface is rebuilt.
  platform::Result r = platform::kSurfaceLost;
  if (PrimarySurface() == nullptr || !PrimarySurface()->is_lost()) {
    r = platform::present(*back, display.present_source, display.present_dest);
  }
  if (r == platform::kSurfaceLost) RestoreObjects();
}

}  // namespace kuDraw

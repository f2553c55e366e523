// ku-gallery: the sample program of the ku engine (see gallery.h and docs/engine.md).
#include "gallery.h"
#include "ku/system.h"

int main(int argc, char** argv) {
  return kuSystem::Main(argc, argv, {gallery::bootstrap, gallery::frame, "ku-gallery"});
}

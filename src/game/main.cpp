// The program ピコポコダッシュ！: the shell runs the game's bootstrap and frame routine.
#include "game/bootstrap.h"
#include "ku/system.h"

int main(int argc, char** argv) { return kuSystem::Main(argc, argv, {game_bootstrap, game_frame}); }

// The entry point: the command line joined as one text, as the game reads it.
#include "Main/WinMain.h"
#include "utils/OpcionesLinea.h"

int main(int argc, char** argv) { return WinMain(UneArgumentos(argc, argv).c_str()); }

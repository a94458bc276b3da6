// The portrait-face animation player (stand-in).
#include "Pantalla/Caras/AnimadorCara.h"

#include "utils/Opciones.h"

bool AnimadorCara::IsCaras3D() { return !g_Opciones || g_Opciones->caras3D; }

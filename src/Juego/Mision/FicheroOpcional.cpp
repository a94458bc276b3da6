// Files a mission names but can do without.
#include "Juego/Mision/FicheroOpcional.h"

#include "utils/GestorFicheros.h"

#include <cstdio>

bool CompruebaFicheroOpcional(const char* clave, const char* ruta) {
    if (!g_GestorFicheros) return true; // nothing to look in: nothing to say
    if (ruta && *ruta && g_GestorFicheros->GetTamano(ruta) >= 0) return true;
    std::fprintf(stderr, "kstv2: the mission's %s names %s, which is not there; it goes on without it\n",
                 clave ? clave : "", ruta ? ruta : "");
    return false;
}

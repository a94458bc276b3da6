// Stand-in for the file manager.
#include "utils/GestorFicheros.h"
#include "Plataforma/Rutas.h"

GestorFicheros* g_GestorFicheros = nullptr;

int GestorFicheros::SetDirectorio(const char* dir) {
    directorio_ = dir ? dir : "";
    return PlataformaEsDirectorio(directorio_.empty() ? "." : directorio_) ? 0 : 1;
}

bool GestorFicheros::OpenDisco(const char* nombre) const { return PlataformaExiste(GetRutaCompleta(nombre)); }

// Stand-in for the file manager.
#include "utils/GestorFicheros.h"
#include "Plataforma/Rutas.h"

#include <fstream>
#include <iterator>

GestorFicheros* g_GestorFicheros = nullptr;

int GestorFicheros::SetDirectorio(const char* dir) {
    directorio_ = dir ? dir : "";
    return PlataformaEsDirectorio(directorio_.empty() ? "." : directorio_) ? 0 : 1;
}

bool GestorFicheros::OpenDisco(const char* nombre) const { return PlataformaExiste(GetRutaCompleta(nombre)); }

int GestorFicheros::LeeFicheroEntero(const char* nombre, std::vector<uint8_t>& datos) const {
    std::ifstream f(PlataformaRutaReal(GetRutaCompleta(nombre)), std::ios::binary);
    if (!f) return 1;
    datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return 0;
}

Fichero* GestorFicheros::Open(const char* nombre, int modo) const {
    auto* f = new FicheroDisco;
    if (f->Open(GetRutaCompleta(nombre).c_str(), modo) == 0) return f;
    delete f;
    return nullptr;
}

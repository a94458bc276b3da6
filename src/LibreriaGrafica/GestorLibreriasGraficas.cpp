// The graphic library set.
#include "LibreriaGrafica/GestorLibreriasGraficas.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/TextoSinCaso.h"

#include <new>
#include <string>

// Each entry lives on the heap by itself, so the library pointers GetLibreria gives out stay valid
// while the list grows.
struct GestorLibreriasGraficas::Entrada {
    GELibreriaGrafica libreria;
    std::string nombre;
};

namespace {

bool MismoFichero(const std::string& a, const char* b) { return IgualTextoSinCaso(a.c_str(), b); }

} // namespace

// Taking each entry off before deleting it leaves the list empty for reuse; library pointers given
// out earlier die here.
void GestorLibreriasGraficas::LiberaEntradas() {
    Entrada* e = nullptr;
    while (entradas.PopPrimero(&e)) delete e;
}

int GestorLibreriasGraficas::Activa() {
    if (activo) LiberaEntradas();
    activo = true;
    return 0;
}

void GestorLibreriasGraficas::Vacia() {
    LiberaEntradas();
    activo = false;
}

// Does nothing on a set that is not active, where Vacia would still empty it.
void GestorLibreriasGraficas::Descarga() {
    if (!activo) return;
    LiberaEntradas();
    activo = false;
}

GELibreriaGrafica* GestorLibreriasGraficas::GetLibreria(const char* nombre) {
    if (!nombre) return nullptr;
    for (IteradorLista<Entrada*> it(entradas); !it.IsFin(); it.Next())
        if (MismoFichero(it.Get()->nombre, nombre)) return &it.Get()->libreria;
    auto* e = new (std::nothrow) Entrada;
    if (!e) return nullptr;
    e->nombre = nombre;
    // A library that fails to load or to enter the list is deleted, so a later call for that name
    // tries the file again.
    if (e->libreria.Carga(nombre) != 0 || !entradas.Add(e)) {
        delete e;
        return nullptr;
    }
    return &e->libreria;
}

GEBitmap* GestorLibreriasGraficas::FindGrafico(const char* nombre) {
    for (IteradorLista<Entrada*> it(entradas); !it.IsFin(); it.Next())
        if (GEBitmap* b = it.Get()->libreria.GetBitmap(nombre)) return b;
    return nullptr;
}

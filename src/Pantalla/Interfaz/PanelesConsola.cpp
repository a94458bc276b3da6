// The console interface's icon panels.
#include "Pantalla/Interfaz/PanelesConsola.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"

#include <algorithm>

PanelIconosConsola::PanelIconosConsola(const char* t, int32_t ancho, int32_t alto, int32_t c, bool f)
    : nombreTile(t), anchoCelda(ancho), altoCelda(alto), capacidad(c), conFondo(f) {}

// The root holds raw pointers to both windows, so they are taken out here, before the unique_ptr
// members free them once this body ends. The root is not owned and must still be alive. Before a
// successful Init raiz is null and nothing is removed.
PanelIconosConsola::~PanelIconosConsola() {
    for (auto* v : {iconos.get(), fondos.get()})
        if (v && raiz) raiz->RemoveHija(v);
}

// Returns the first nonzero code of the two windows, or 0. raiz is stored only after both succeed,
// so after a failure the destructor does not try to remove windows that were not added.
int PanelIconosConsola::Init(GestorLibreriasGraficas* graficos, V_Ventana* r) {
    tile = graficos ? graficos->FindGrafico(nombreTile) : nullptr;
    // The tile's own size replaces the default cell size given to the constructor; without the
    // tile the default stays.
    if (tile) {
        anchoCelda = tile->ancho;
        altoCelda = tile->alto;
    }
    std::vector<GEBitmap*> frames;
    // A missing frame is skipped, so the icon window receives none, one or two frames.
    for (const char* nombre : {"CURSORCARAS1", "CURSORCARAS2"})
        if (GEBitmap* b = graficos ? graficos->FindGrafico(nombre) : nullptr) frames.push_back(b);
    iconos = std::make_unique<VentanaIconosConsola>();
    fondos = std::make_unique<VentanaIconosConsola>();
    if (const int e = iconos->Init(kCapaIconos, anchoCelda, altoCelda, capacidad, std::move(frames))) return e;
    if (const int e = fondos->Init(kCapaFondos, anchoCelda, altoCelda, capacidad, {})) return e;
    raiz = r;
    if (raiz) {
        raiz->AddHija(fondos.get());
        raiz->AddHija(iconos.get());
    }
    return 0;
}

void PanelIconosConsola::Muestra(const std::vector<GEBitmap*>& imagenes, int32_t seleccion,
                                 const PuntoVentana& centro) {
    if (!iconos || !fondos) return;
    // Pictures beyond the capacity are dropped: 40 faces in a panel of 32 show the first 32.
    const int32_t n = std::min(static_cast<int32_t>(imagenes.size()), capacidad);
    const int32_t ancho = raiz && raiz->rect.ancho > 0 ? raiz->rect.ancho : 640;
    const int32_t alto = raiz && raiz->rect.alto > 0 ? raiz->rect.alto : 480;
    const PuntoVentana sel{seleccion, 0};
    iconos->Coloca(centro, sel, n, 1, imagenes.data(), ancho, alto);
    // The tile row takes the same count and centre as the pictures, so the cells line up, and -1
    // keeps any tile from being selected. Without a background the entries are null.
    const std::vector<GEBitmap*> tiles(static_cast<size_t>(n), conFondo ? tile : nullptr);
    fondos->Coloca(centro, {-1, 0}, n, 1, tiles.data(), ancho, alto);
}

bool PanelCarasConsola::Registra(int32_t clave, GEBitmap* cara) {
    // A repeated key takes a slot of its own, so duplicates count towards the limit.
    if (static_cast<int32_t>(caras.size()) >= kMaxCaras) return false;
    caras.push_back({clave, cara});
    return true;
}

GEBitmap* PanelCarasConsola::FindCara(int32_t clave) const {
    // Searching from the back lets a later registration win: after {5, a} and {5, b}, key 5 gives
    // b.
    for (auto it = caras.rbegin(); it != caras.rend(); ++it)
        if (it->clave == clave) return it->imagen;
    return nullptr;
}

void PanelCarasConsola::Muestra(const int32_t* claves, int32_t n, int32_t seleccion, const PuntoVentana& centro) {
    std::vector<GEBitmap*> v;
    // An unknown key puts a null in the row instead of being skipped, so seleccion still points at
    // the same position as in claves.
    for (int32_t i = 0; i < n; ++i) v.push_back(FindCara(claves[i]));
    PanelIconosConsola::Muestra(v, seleccion, centro);
}

void PanelCursoresConsola::Muestra(const int32_t* cursores, int32_t n, int32_t seleccion, const PuntoVentana& centro) {
    std::vector<GEBitmap*> v;
    for (int32_t i = 0; i < n; ++i) v.push_back(gestor ? gestor->GetImagen(cursores[i]) : nullptr);
    PanelIconosConsola::Muestra(v, seleccion, centro);
}

void PanelElementosConsola::Registra(int32_t elemento, GEBitmap* icono) {
    if (elemento >= 0 && elemento < kNumElementos) iconosElementos[elemento] = icono;
}

GEBitmap* PanelElementosConsola::GetIcono(int32_t elemento) const {
    return elemento >= 0 && elemento < kNumElementos ? iconosElementos[elemento] : nullptr;
}

void PanelElementosConsola::Muestra(const int32_t* elementos, int32_t n, int32_t seleccion,
                                    const PuntoVentana& centro) {
    std::vector<GEBitmap*> v;
    for (int32_t i = 0; i < n; ++i) v.push_back(GetIcono(elementos[i]));
    PanelIconosConsola::Muestra(v, seleccion, centro);
}

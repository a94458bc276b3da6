/*
 * Keeps named map zones, each a set of (sector, zone) index pairs, and a list that pairs some of
 * them with a kind. Load reads the names and resolves every part through the running world, so
 * scenario names and sector zones must already be there. Polygon queries compare a part's sector
 * and then test one bit in the polygon's zone set. Saving writes indices, not pointers; restoring
 * rebuilds the pointers from the world's sector table. The loaded byte gates the queries, so a
 * list whose load failed answers as if it were empty.
 */
#include "Juego/Mundo/ListaZonasMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/ZonaSector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Ayudantes.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// A polygon's zone set is four 32-bit words, so only zone indices 0 to 127 have a bit; a part with
// zone 128 or more matches no polygon.
constexpr uint32_t kBitsZonas = 32 * 4;

// The sector of a scenario of the running world, null beyond the table.
Sector* SectorDe(int32_t escenario) {
    TablaSectores* t = g_Mundo ? g_Mundo->tablaSectores : nullptr;
    if (!t || escenario < 0 || escenario >= t->GetNumSectores()) return nullptr;
    return t->GetSector(escenario);
}

} // namespace

// Sector and zone must match in the same part, because zone indices restart in each sector. A part
// (sector 3, zone 37) holds only polygons of sector 3 with bit 37 set. A polygon without a sector
// compares as -1.
bool ZonaMapa::ContienePoligono(const PoligonoSuelo* p) const {
    if (!p) return false;
    const int32_t sector = p->GetSector() ? p->GetSector()->GetIndice() : -1;
    for (uint32_t k = 0; k < numPartes; ++k) {
        const int32_t z = zonas[k];
        if (sectores[k] == sector && z >= 0 && uint32_t(z) < kBitsZonas && TestBit(p->zonas, uint32_t(z))) return true;
    }
    return false;
}

// The indices stay as they are even when the world or the sector is missing; only the pointer
// becomes null, and TieneMarca skips null pointers.
int ZonaMapa::ResuelveZonas(int grabar) {
    if (grabar) return 0;
    for (uint32_t k = 0; k < numPartes; ++k) {
        Sector* s = SectorDe(sectores[k]);
        zonasSector[k] = s ? s->GetZona(zonas[k]) : nullptr;
    }
    return 0;
}

// A null or empty node gives a loaded list with no zones. When a zone fails, the rest are still
// read, but the loaded byte stays 0 and Zona() then returns null for every index.
int ListaZonasMapa::Load(const NodoMsb* nodo) {
    Libera();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    int resultado = 0;
    if (n > 0) {
        numZonas = uint32_t(n);
        zonas = std::make_unique<ZonaMapa[]>(numZonas);
        for (uint32_t i = 0; i < numZonas; ++i) {
            const int r = LoadZona(nodo->GetElemento(int32_t(i)), i);
            if (r && !resultado) resultado = r;
        }
    }
    cargada = resultado == 0 ? 1 : 0;
    return resultado;
}

// Returns 1 for a missing name, a missing part field or a scenario or zone that can't be found. A
// zone without parts is valid and returns 0.
int ListaZonasMapa::LoadZona(const NodoMsb* nodo, uint32_t i) {
    if (!nodo || i >= numZonas) return 1;
    ZonaMapa& z = zonas[i];
    int32_t falta = 0;
    nodo->GetCadenaTagEx("NOMBRE", z.nombre, sizeof z.nombre, &falta, "");
    if (falta) return 1;
    const NodoMsb* partes = nodo->FindTag("LISTA_MAPZON");
    const int32_t n = partes ? partes->GetNumElementos() : 0;
    if (n <= 0) return 0;
    z.numPartes = uint32_t(n);
    z.zonas = std::make_unique<int32_t[]>(z.numPartes);
    z.sectores = std::make_unique<int32_t[]>(z.numPartes);
    z.zonasSector = std::make_unique<ZonaSector*[]>(z.numPartes);
    // Filled before anything is read, so that an early return leaves the unread parts at -1 and
    // null, which ContienePoligono and TieneMarca pass over.
    for (uint32_t k = 0; k < z.numPartes; ++k) {
        z.zonas[k] = z.sectores[k] = -1;
        z.zonasSector[k] = nullptr;
    }
    for (uint32_t k = 0; k < z.numPartes; ++k) {
        const NodoMsb* parte = partes->GetElemento(int32_t(k));
        if (!parte) return 1;
        char escenario[32], zona[32];
        int32_t faltaEsc = 0, faltaZon = 0;
        parte->GetCadenaTagEx("ESC", escenario, sizeof escenario, &faltaEsc, "");
        parte->GetCadenaTagEx("ZON", zona, sizeof zona, &faltaZon, "");
        if (faltaEsc || faltaZon) return 1;
        const int32_t s = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
        Sector* sector = SectorDe(s);
        const int32_t indice = sector ? sector->FindZona(zona) : -1;
        if (indice < 0) return 1;
        z.sectores[k] = s;
        z.zonas[k] = indice;
        z.zonasSector[k] = sector->GetZonaPorNombre(zona);
    }
    return 0;
}

void ListaZonasMapa::Libera() {
    zonas.reset();
    numZonas = 0;
    cargada = 0;
}

// Ignores case; of two zones with the same name the first in the list is returned.
int32_t ListaZonasMapa::FindZona(const char* nombre) const {
    if (!cargada || !nombre) return -1;
    for (uint32_t i = 0; i < numZonas; ++i)
        if (IgualTextoSinCaso(zonas[i].nombre, nombre)) return int32_t(i);
    return -1;
}

uint32_t ListaZonasMapa::GetNumPartes(uint32_t i) const {
    const ZonaMapa* z = Zona(i);
    return z ? z->numPartes : 0;
}

// Three outcomes: null when the list isn't loaded, the name for a valid index, and "DESCONOCIDA"
// for an index past the end.
const char* ListaZonasMapa::GetNombreZona(uint32_t i) const {
    if (!cargada) return nullptr;
    return i < numZonas ? zonas[i].nombre : "DESCONOCIDA";
}

int32_t ListaZonasMapa::GetSectorParte(uint32_t i, uint32_t k) const {
    const ZonaMapa* z = Zona(i);
    return z && k < z->numPartes ? z->sectores[k] : -1;
}

int32_t ListaZonasMapa::GetZonaParte(uint32_t i, uint32_t k) const {
    const ZonaMapa* z = Zona(i);
    return z && k < z->numPartes ? z->zonas[k] : -1;
}

bool ListaZonasMapa::ContieneBicho(const Bicho* b, uint32_t i) const {
    const ZonaMapa* z = Zona(i);
    return z && b && b->poligono && z->ContienePoligono(b->poligono);
}

bool ListaZonasMapa::ContienePoligono(const PoligonoSuelo* p, uint32_t i) const {
    const ZonaMapa* z = Zona(i);
    return z && z->ContienePoligono(p);
}

// n goes down only on zones that hold the polygon. If zones 2, 5 and 7 hold it, n = 2 returns 5
// and n = 4 returns -1.
int32_t ListaZonasMapa::FindZonaPoligono(const PoligonoSuelo* p, int32_t n) const {
    if (!cargada || !p) return -1;
    for (uint32_t i = 0; i < numZonas; ++i)
        if (zonas[i].ContienePoligono(p) && --n == 0) return int32_t(i);
    return -1;
}

// The bits are those Mundo::ActualizaZonasOcupadas writes into contador2: 1 for the allied side, 2
// for the German side. One marked part is enough.
bool ListaZonasMapa::TieneMarca(uint32_t i, uint32_t bit) const {
    const ZonaMapa* z = Zona(i);
    if (!z) return false;
    for (uint32_t k = 0; k < z->numPartes; ++k)
        if (z->zonasSector[k] && (z->zonasSector[k]->contador2 & bit)) return true;
    return false;
}

void ListaZonasMapa::AddBichoZona(uint32_t i, Referenciable* b) {
    // The list refuses additions while it is walked.
    if (cargada && i < numZonas) zonas[i].registrados.Add(b);
}

void ListaZonasMapa::QuitaBichoZona(uint32_t i, Referenciable* b) {
    if (cargada && i < numZonas) zonas[i].registrados.RemoveElemento(b);
}

// The pointer goes into the zone array, so it is dead after Load, Libera or a restore.
ListaEnlazada<Referenciable*>* ListaZonasMapa::GetListaZona(uint32_t i) {
    return cargada && i < numZonas ? &zonas[i].registrados : nullptr;
}

// *noEncontrado is written only on failure, so the caller must set it to false beforehand.
int32_t GetTipoListaZona(const char* nombre, bool* noEncontrado) {
    if (IgualTextoSinCaso(nombre, "HUIDA")) return 0;
    if (noEncontrado) *noEncontrado = true;
    return -1;
}

const char* GetNombreTipoListaZona(int32_t tipo) { return tipo == 0 ? "HUIDA" : "DESCONOCIDO"; }

// Removes only the first pair with that zone; the walk ends there because the node it stands on is
// gone.
void ListaZonasHuida::QuitaPar(int32_t zona) {
    for (NodoLista* n = pares.GetPrimerNodo(); n; n = pares.GetSiguiente(n))
        if (ListaEnlazada<Par>::GetElemento(n).zona == zona) {
            pares.Remove(n);
            return;
        }
}

bool ListaZonasHuida::TestTipo(const ListaZonasMapa& mapa, const PoligonoSuelo* p, int32_t tipo) const {
    for (NodoLista* n = pares.GetPrimerNodo(); n; n = pares.GetSiguiente(n)) {
        const Par& par = ListaEnlazada<Par>::GetElemento(n);
        if (par.tipo == tipo && par.zona >= 0 && mapa.ContienePoligono(p, uint32_t(par.zona))) return true;
    }
    return false;
}

namespace {

constexpr int32_t kMaxZonas = 65536;

// A refused count leaves the stream marked with an error, keeping a more specific one if it is
// already set.
bool CuentaZonas(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada) {
    if (SerializaCuenta(grabar, s, n, bytesCada, kMaxZonas)) return true;
    if (!s->HayError()) s->MarcaError("saved map-zone count out of range");
    return false;
}

} // namespace

int ListaZonasMapa::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargada);
    uint8_t relleno[3] = {};
    s->Serializa(grabar, relleno, 3);
    int32_t n = int32_t(numZonas);
    // Each zone holds at least its name and its part count.
    if (!CuentaZonas(grabar, s, n, 36)) return 1;
    uint32_t hay = zonas ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Libera clears the byte just read from the stream, so it is kept aside and put back.
        const uint8_t eraCargada = cargada;
        Libera();
        cargada = eraCargada;
        if (hay && n > 0) {
            numZonas = uint32_t(n);
            zonas = std::make_unique<ZonaMapa[]>(numZonas);
        }
    }
    for (uint32_t i = 0; hay && zonas && i < numZonas; ++i) {
        ZonaMapa& z = zonas[i];
        s->Serializa(grabar, z.nombre, 32);
        // Ends the name even if the saved 32 bytes hold no terminator.
        z.nombre[31] = 0;
        int32_t partes = int32_t(z.numPartes);
        // Each part takes 8 bytes, two 32-bit indices.
        if (!CuentaZonas(grabar, s, partes, 8)) return 1;
        if (!grabar) {
            z.numPartes = uint32_t(partes);
            z.zonas = std::make_unique<int32_t[]>(z.numPartes);
            z.sectores = std::make_unique<int32_t[]>(z.numPartes);
            z.zonasSector = std::make_unique<ZonaSector*[]>(z.numPartes);
        }
        for (uint32_t k = 0; k < z.numPartes; ++k) {
            s->SerializaInt32(grabar, z.zonas[k]);
            s->SerializaInt32(grabar, z.sectores[k]);
            if (!grabar) z.zonasSector[k] = nullptr;
        }
        if (s->HayError()) return 1;
        z.ResuelveZonas(grabar);
    }
    return s->HayError() ? 1 : 0;
}

int ListaZonasHuida::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activa);
    int32_t n = pares.GetNumElementos();
    if (!CuentaZonas(grabar, s, n, 8)) return 1;
    if (grabar) {
        for (NodoLista* nodo = pares.GetPrimerNodo(); nodo; nodo = pares.GetSiguiente(nodo)) {
            Par p = ListaEnlazada<Par>::GetElemento(nodo);
            s->SerializaInt32(1, p.zona);
            s->SerializaInt32(1, p.tipo);
        }
        return s->HayError() ? 1 : 0;
    }
    // The old pairs are dropped only once the new count has been accepted.
    pares.Vacia();
    for (int32_t i = 0; i < n; i++) {
        Par p{};
        s->SerializaInt32(0, p.zona);
        s->SerializaInt32(0, p.tipo);
        if (s->HayError()) return 1;
        pares.Add(p);
    }
    return 0;
}

#include "Juego/Mundo/ListaZonasMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/ZonaSector.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Ayudantes.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

constexpr uint32_t kBitsZonas = 32 * 4;

// The sector of a scenario of the running world, null beyond the table.
Sector* SectorDe(int32_t escenario) {
    TablaSectores* t = g_Mundo ? g_Mundo->tablaSectores : nullptr;
    if (!t || escenario < 0 || escenario >= t->GetNumSectores()) return nullptr;
    return t->GetSector(escenario);
}

} // namespace

bool ZonaMapa::ContienePoligono(const PoligonoSuelo* p) const {
    if (!p) return false;
    const int32_t sector = p->GetSector() ? p->GetSector()->GetIndice() : -1;
    for (uint32_t k = 0; k < numPartes; ++k) {
        const int32_t z = zonas[k];
        if (sectores[k] == sector && z >= 0 && uint32_t(z) < kBitsZonas && TestBit(p->zonas, uint32_t(z))) return true;
    }
    return false;
}

int ZonaMapa::ResuelveZonas(int grabar) {
    if (grabar) return 0;
    for (uint32_t k = 0; k < numPartes; ++k) {
        Sector* s = SectorDe(sectores[k]);
        zonasSector[k] = s ? s->GetZona(zonas[k]) : nullptr;
    }
    return 0;
}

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

int32_t ListaZonasMapa::FindZonaPoligono(const PoligonoSuelo* p, int32_t n) const {
    if (!cargada || !p) return -1;
    for (uint32_t i = 0; i < numZonas; ++i)
        if (zonas[i].ContienePoligono(p) && --n == 0) return int32_t(i);
    return -1;
}

bool ListaZonasMapa::TieneMarca(uint32_t i, uint32_t bit) const {
    const ZonaMapa* z = Zona(i);
    if (!z) return false;
    for (uint32_t k = 0; k < z->numPartes; ++k)
        if (z->zonasSector[k] && (z->zonasSector[k]->contador2 & bit)) return true;
    return false;
}

void ListaZonasMapa::AddBichoZona(uint32_t i, Bicho* b) {
    // The list refuses additions while it is walked.
    if (cargada && i < numZonas) zonas[i].registrados.Add(b);
}

void ListaZonasMapa::QuitaBichoZona(uint32_t i, Bicho* b) {
    if (cargada && i < numZonas) zonas[i].registrados.RemoveElemento(b);
}

ListaEnlazada<Bicho*>* ListaZonasMapa::GetListaZona(uint32_t i) {
    return cargada && i < numZonas ? &zonas[i].registrados : nullptr;
}

int32_t GetTipoListaZona(const char* nombre, bool* noEncontrado) {
    if (IgualTextoSinCaso(nombre, "HUIDA")) return 0;
    if (noEncontrado) *noEncontrado = true;
    return -1;
}

const char* GetNombreTipoListaZona(int32_t tipo) { return tipo == 0 ? "HUIDA" : "DESCONOCIDO"; }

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

// The world's scenario look-ups, vision colours and small registers: ropes by key, seen entity
// types, warning areas, the scripted allies' objects, scene objects, the per-scenario character
// lists, the sectors' character grids, hiding the characters of a zone and the trace list.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListaRastros.h"
#include "Juego/Partida/ServiciosPartida.h"

#include <algorithm>
#include <new>

// Answers scenario questions through gestorEscenarios and keeps several small registers of the
// world. When the manager, an index or a name is missing, look-ups give null, -1 or 0 and setters
// do nothing. One number serves as both scenario and sector index, so it goes to GetEscenario and
// GetSector alike. Characters are filed per scenario in listasSector and per sector in grids; grid
// 1 is filled from characters and then dummies, and neither fill empties it first, so
// VaciaRejillasBichos belongs before them.
int32_t Mundo::GetNumEscenarios() const { return gestorEscenarios ? gestorEscenarios->GetNumEscenarios() : 0; }

Escenario* Mundo::GetEscenario(int32_t i) const {
    return gestorEscenarios ? gestorEscenarios->GetEscenario(i) : nullptr;
}

Escenario* Mundo::FindEscenario(const char* nombre) const {
    return gestorEscenarios && nombre ? gestorEscenarios->FindEscenarioRegistro(nombre) : nullptr;
}

GECargadorDinamico* Mundo::GetCargadorEscenarios() const {
    return gestorEscenarios ? gestorEscenarios->GetCargador() : nullptr;
}

// The pointer belongs to the scenario's own string and holds only while that string is alive and
// unchanged.
const char* Mundo::GetNombreEscenario(int32_t i) const {
    const Escenario* e = i >= 0 && i < GetNumEscenarios() ? GetEscenario(i) : nullptr;
    return e ? e->nombre.c_str() : nullptr;
}

int32_t Mundo::GetDestinoBuceo(int32_t i) const {
    if (!gestorEscenarios || i < 0 || i >= GetNumEscenarios()) return -1;
    return gestorEscenarios->GetDestinoBuceo(i);
}

int32_t Mundo::GetDestinoBuceo(const PoligonoSuelo* poligono) const {
    const Sector* sector = poligono ? poligono->GetSector() : nullptr;
    const Escenario* e = sector && gestorEscenarios ? GetEscenario(sector->GetIndice()) : nullptr;
    if (!e) return -1;
    int32_t destino = -1;
    // There is no break, so the last matching zone wins: zones leading to 4 and then 7 that both
    // hold the polygon give 7. If the last match has -1, the scenario's general destination is
    // used.
    for (const ZonaBuceo& z : e->zonasBuceo)
        if (z.zona >= 0 && poligono->IsEnZona(z.zona)) destino = z.destino;
    return destino != -1 ? destino : e->destinoBuceo;
}

int32_t Mundo::GetDestinoSalidaBuceo(int32_t i) const {
    if (!gestorEscenarios || i < 0 || i >= GetNumEscenarios()) return -1;
    return gestorEscenarios->GetDestinoSalidaBuceo(i);
}

namespace {

// The scenario's own colour when it set one, else the world's.
uint32_t ColorVista(const Mundo& m, int32_t escenario, bool aleman, int i) {
    // An index out of range is not an error here: it leaves no scenario, and the world's colours
    // are used.
    const Escenario* e = escenario >= 0 && escenario < m.GetNumEscenarios() ? m.GetEscenario(escenario) : nullptr;
    if (e && aleman && e->colorVistaAlemanFijado[i]) return e->colorVistaAleman[i];
    if (e && !aleman && e->colorVistaAliadoFijado[i]) return e->colorVistaAliado[i];
    // The first three entries are the German colours and the next three the allied ones, each as
    // near, far and focus range. The allied focus range is 3 + 2 = 5.
    return m.coloresVista[(aleman ? 0 : 3) + i];
}

} // namespace

uint32_t Mundo::GetColorVistaAlemanCerca(int32_t e) const { return ColorVista(*this, e, true, 0); }
uint32_t Mundo::GetColorVistaAlemanLejos(int32_t e) const { return ColorVista(*this, e, true, 1); }
uint32_t Mundo::GetColorVistaAlemanRangoFoco(int32_t e) const { return ColorVista(*this, e, true, 2); }
uint32_t Mundo::GetColorVistaAliadoCerca(int32_t e) const { return ColorVista(*this, e, false, 0); }
uint32_t Mundo::GetColorVistaAliadoLejos(int32_t e) const { return ColorVista(*this, e, false, 1); }
uint32_t Mundo::GetColorVistaAliadoRangoFoco(int32_t e) const { return ColorVista(*this, e, false, 2); }

ObjetoMundo* Mundo::CreaObjetoClave() {
    int32_t clave = -1;
    // The new key is one above the highest in use: keys 2 and 5 give 6, and an empty list gives 0.
    // Gaps are not filled, but once 5 is removed the next key is 3.
    for (const ObjetoMundo* o : objetos) clave = std::max(clave, o->GetClave());
    auto* o = new (std::nothrow) ObjetoMundo("", clave + 1);
    if (o) objetos.push_back(o);
    return o;
}

int Mundo::QuitaObjetosClave(int32_t clave) {
    // A partition, not a remove: it keeps the matching pointers intact at the tail, where the loop
    // below frees them before they are erased. The objects that stay keep their order.
    auto fin = std::stable_partition(objetos.begin(), objetos.end(),
                                     [clave](const ObjetoMundo* o) { return o->GetClave() != clave; });
    for (auto it = fin; it != objetos.end(); ++it) delete *it;
    objetos.erase(fin, objetos.end());
    return 0;
}

// Type codes outside the array are ignored.
int Mundo::SetTipoVisto(int32_t tipo) {
    if (tipo >= 0 && tipo < kNumTiposVistos) tiposVistos[tipo] = 1;
    return 0;
}

bool Mundo::IsTipoVisto(int32_t tipo) const { return tipo >= 0 && tipo < kNumTiposVistos && tiposVistos[tipo]; }

// The profile is saved only the first time a type is seen; later calls return before the save.
int Mundo::MarcaTipoVisto(int32_t tipo) {
    if (tipo < 0 || tipo >= kNumTiposVistos || tiposVistos[tipo]) return 0;
    tiposVistos[tipo] = 1;
    if (ServiciosPartida* s = GetServiciosPartida()) s->GrabaPerfil();
    return 0;
}

// Starts from nothing and marks the types of things that are carried or contained, when the
// command index of their owner lies from 1 to 10.
void Mundo::IniciaTiposVistos() {
    std::fill(std::begin(tiposVistos), std::end(tiposVistos), uint8_t(0));
    constexpr uint32_t kExcluidos = 0x1 | 0x10000 | 0x80000 | 0x100000 | 0x200000;
    // Marking goes through SetTipoVisto and not MarcaTipoVisto, so this rebuild does not write the
    // profile.
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* b = it.Get();
        const uint32_t flags = b->listasMundo;
        // A carrier takes precedence over a container; with neither there is no owner, and the
        // entity is passed over.
        const Bicho* dueno = b->portador ? b->portador : b->contenedor;
        if (!flags || (flags & kExcluidos) || !dueno) continue;
        const int32_t indice = GetIndiceComando(dueno);
        if (indice >= 1 && indice <= 10) SetTipoVisto(int32_t(b->tipo));
    }
}

Rastro* Mundo::AddRastro(Bicho* dueno, const float (&pos)[3], PoligonoSuelo* poligono, int32_t valor1, int32_t valor2,
                         int32_t vida) {
    ListaRastros* l = gestoresMapa ? gestoresMapa->rastros.get() : nullptr;
    return l ? l->Add(dueno, pos, poligono, valor1, valor2, vida) : nullptr;
}

Rastro* Mundo::AddRastro(Bicho* dueno, int32_t vida) {
    ListaRastros* l = gestoresMapa ? gestoresMapa->rastros.get() : nullptr;
    return l ? l->Add(dueno, vida) : nullptr;
}

int32_t Mundo::AddZonaAviso(int32_t sector, PoligonoSuelo* poligono, const float punto[3], float radio, int32_t valor) {
    // A locked list takes no new zone, and the caller gets -1 in place of an id.
    if (!poligono || zonasAviso.GetBloqueos()) return -1;
    ZonaAviso* z = zonasAviso.Add();
    if (!z) return -1;
    // Ids come from a running counter, not from the list's size, so removing a zone does not hand
    // its id to the next one.
    z->id = siguienteZonaAviso++;
    z->sector = sector;
    // Without a point, the zone keeps the one it was built with.
    if (punto) std::copy(punto, punto + 3, z->punto);
    z->poligono = poligono;
    z->radio = radio;
    z->valor = valor;
    return z->id;
}

void Mundo::QuitaZonaAviso(int32_t id) {
    for (NodoLista* n = zonasAviso.GetPrimerNodo(); n; n = zonasAviso.GetSiguiente(n))
        if (ListaEnlazadaObj<ZonaAviso>::GetElemento(n)->id == id) {
            zonasAviso.Remove(n);
            // Leaves at once, because n is gone from the list and can no longer lead to the next
            // node.
            return;
        }
}

void Mundo::VaciaZonasAviso() { zonasAviso.Vacia(); }

// A set of addresses that are compared but not followed or freed here. Null and repeated pointers
// are ignored, and the result is still 0.
int Mundo::AddObjetoAliado(void* objeto) {
    if (objeto && std::find(objetosAliados.begin(), objetosAliados.end(), objeto) == objetosAliados.end())
        objetosAliados.push_back(objeto);
    return 0;
}

int Mundo::QuitaObjetoAliado(void* objeto) {
    auto it = std::find(objetosAliados.begin(), objetosAliados.end(), objeto);
    if (it != objetosAliados.end()) objetosAliados.erase(it);
    return 0;
}

int32_t Mundo::FindObjetoEscena(int32_t escenario, const char* nombre) const {
    const Escenario* e = escenario >= 0 && escenario < GetNumEscenarios() ? GetEscenario(escenario) : nullptr;
    return e && nombre ? e->FindObjetoEscena(nombre) : -1;
}

void Mundo::SetObjetoEscena(int32_t escenario, int32_t objeto, bool encendido) {
    Escenario* e = escenario >= 0 && escenario < GetNumEscenarios() ? GetEscenario(escenario) : nullptr;
    if (e && objeto >= 0) e->SetBloqueEncendido(objeto, encendido);
}

void Mundo::SetObjetoEscenaPorNombre(int32_t escenario, const char* nombre, bool encendido) {
    const int32_t objeto = FindObjetoEscena(escenario, nombre);
    if (objeto >= 0) SetObjetoEscena(escenario, objeto, encendido);
}

void Mundo::OcultaBichosEnZona(int32_t escenario, const char* zona) {
    const Sector* sector = escenario >= 0 && zona ? GetSector(uint32_t(escenario)) : nullptr;
    const int32_t indice = sector ? sector->FindZona(zona) : -1;
    if (indice >= 0) OcultaBichosEnZonaIndice(escenario, indice);
}

void Mundo::OcultaBichosEnZonaIndice(int32_t escenario, int32_t zona) {
    const Sector* sector = escenario >= 0 ? GetSector(uint32_t(escenario)) : nullptr;
    if (!sector || zona < 0) return;
    auto enZona = [sector, zona](const Bicho* b) {
        // The sector is compared before the zone because a zone index has meaning only within its
        // own sector: index 2 in another sector is a different zone.
        return b && b->poligono && b->poligono->GetSector() == sector && b->poligono->IsEnZona(zona);
    };
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next())
        if (enZona(it.Get())) it.Get()->SetVisible(false);
    // A dummy is judged by the polygon of its character, not by its own. enZona rejects a null
    // character before SetVisible is reached.
    for (IteradorLista<Dummy*> it(dummiesActivos.miembros); !it.IsFin(); it.Next())
        if (enZona(it.Get()->bicho)) it.Get()->bicho->SetVisible(false);
}

namespace {

// Null for a null character or a scenario outside the lists; AddBichoSector and QuitaBichoSector
// both turn that into 1.
ListaEnlazada<Bicho*>* ListaSector(const std::vector<ListaEnlazada<Bicho*>*>& listas, const Bicho* b) {
    return b && b->escenario >= 0 && size_t(b->escenario) < listas.size() ? listas[size_t(b->escenario)] : nullptr;
}

} // namespace

int Mundo::AddBichoSector(Bicho* b) {
    ListaEnlazada<Bicho*>* l = cargado ? ListaSector(listasSector, b) : nullptr;
    // Once only: a second node would outlive the removal and keep a deleted character.
    if (!l || l->GetBloqueos() || l->Contiene(b)) return 1;
    return l->Add(b) ? 0 : 1;
}

// The list is chosen from the character's current escenario, so this must run before that field
// changes, or the old list keeps the character. Unlike adding, it does not need the world to be
// loaded.
int Mundo::QuitaBichoSector(Bicho* b) {
    ListaEnlazada<Bicho*>* l = ListaSector(listasSector, b);
    return l && l->RemoveElemento(b) ? 0 : 1;
}

// Empties grid 0 alone; the characters and dummies in grid 1 stay.
void Mundo::VaciaRejillasObstaculos() {
    const int32_t n = tablaSectores ? tablaSectores->GetNumSectores() : 0;
    for (int32_t i = 0; i < n; i++)
        if (Sector* s = GetSector(uint32_t(i))) s->rejillasBichos[0].Vacia();
}

void Mundo::VaciaRejillasBichos() {
    rejillasLlenas = false;
    const int32_t n = tablaSectores ? tablaSectores->GetNumSectores() : 0;
    for (int32_t i = 0; i < n; i++)
        if (Sector* s = GetSector(uint32_t(i))) s->rejillasBichos[1].Vacia();
}

void Mundo::LlenaRejillasBichos() {
    rejillasLlenas = false;
    // Characters without a polygon, or whose polygon has no sector, go into no grid.
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next())
        if (Sector* s = it.Get()->poligono ? it.Get()->poligono->GetSector() : nullptr)
            s->rejillasBichos[1].AddBicho(it.Get());
}

// Dummies share grid 1 with the characters, so a single VaciaRejillasBichos clears both. Here the
// dummy's own polygon picks the sector.
void Mundo::LlenaRejillasEntes() {
    for (IteradorLista<Dummy*> it(dummiesActivos.miembros); !it.IsFin(); it.Next())
        if (Sector* s = it.Get()->poligono ? it.Get()->poligono->GetSector() : nullptr)
            s->rejillasBichos[1].AddEnte(it.Get());
}

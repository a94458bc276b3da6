// The world's services read from the mission or placed by behaviours: explosion detectors, street
// lamps, door zones, floating zones and exit points; the witness display.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/ZonaSector.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GestorTestigos.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/ObjetosMundo/ZonaPuerta.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/Poligono2D.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace {

// Reads each child into a new element: a result of 0 keeps it (a locked list drops it), any other
// frees it, and 1 ends the section. The last reading's result.
template <class T> int LoadLista(const NodoMsb* nodo, ListaEnlazada<T*>& lista) {
    // A section that is absent counts as read, not as a failure.
    if (!nodo) return 0;
    int r = 0;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        T* e = new (std::nothrow) T;
        // Elements read before this point stay in the list; BorraLista frees them.
        if (!e) return 1;
        r = e->Load(nodo->GetElemento(i));
        if (r != 0 || !lista.Add(e)) delete e;
        // Only 1 stops the loop. Results 0, 2, 0 read all three children and return 0, while 0, 1
        // stops at the second and returns 1.
        if (r == 1) break;
    }
    return r;
}

template <class T> void BorraLista(ListaEnlazada<T*>& lista) {
    while (T* e = lista.GetPrimero()) {
        // The node goes before its element is freed, so the list does not hold a freed pointer. An
        // empty list gives null and ends the loop.
        lista.PopPrimero();
        delete e;
    }
}

// Text of a child, empty when absent.
bool TextoHijo(const NodoMsb* n, const char* clave, std::string& texto) {
    const NodoMsb* h = n ? n->FindTag(clave) : nullptr;
    const char* t = h ? h->GetCadena() : nullptr;
    // texto is left as it was, so it is empty on failure only because callers pass in an empty
    // string.
    if (!t) return false;
    // Longer text is cut to its first 255 characters.
    texto.assign(t, std::min<size_t>(std::char_traits<char>::length(t), 255));
    return true;
}

} // namespace

// A refused entry (2) is dropped without failing the section.
int Mundo::LoadDetectoresExplosion(const NodoMsb* nodo) { return LoadLista(nodo, detectoresExplosion) == 1 ? 1 : 0; }

// Reads like LoadLista, but with its own loop so that a failing entry can be named to the caller
// through entrada, which may be null.
int Mundo::LoadFarolas(const NodoMsb* nodo, std::string* entrada) {
    if (!nodo) return 0;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        auto* f = new (std::nothrow) Farola;
        if (!f) return 1;
        const NodoMsb* e = nodo->GetElemento(i);
        const int r = f->Load(e);
        // From here the list owns the lamp. A lamp that gave another result, or that the list
        // refused, is freed below, and only a result of 1 ends the section.
        if (r == 0 && farolas.Add(f)) continue;
        delete f;
        if (r == 1) {
            if (entrada) {
                // Names POSMUNDO when that tag is absent and ABI otherwise, so a third entry
                // without a position gives "FAROLAS[2] POSMUNDO".
                const char* falta = !e || !e->FindTag("POSMUNDO") ? "POSMUNDO" : "ABI";
                *entrada = "FAROLAS[" + std::to_string(i) + "] " + falta;
            }
            return 1;
        }
    }
    return 0;
}

void Mundo::BorraDetectoresExplosion() { BorraLista(detectoresExplosion); }

void Mundo::BorraFarolas() { BorraLista(farolas); }

void Mundo::ActualizaDetectoresExplosion() {
    IteradorLista<GestorDetectoresExplosion*> it(detectoresExplosion);
    while (!it.IsFin()) {
        GestorDetectoresExplosion* d = it.Get();
        if (d->estado == GestorDetectoresExplosion::DISPARADO) d->AvanzaEstado();
        // Tested after the advance, so a detector that finishes on this step is removed in the
        // same call.
        if (d->estado == GestorDetectoresExplosion::TERMINADO) {
            delete d;
            it.BorraActual();
            // Skips Next, since the current node has just been taken out and a further step would
            // pass over a detector.
            continue;
        }
        it.Next();
    }
}

// The key goes straight to the manager, and without one the call does nothing.
// ActivaDestrozoGrafico and LanzaEventoDestruccion work the same way with theirs.
void Mundo::ActivaDestrozoLogico(int32_t clave) {
    if (gestoresMapa && gestoresMapa->destrozosLogicos) gestoresMapa->destrozosLogicos->Activa(clave);
}

void Mundo::ActivaDestrozoGrafico(int32_t clave) {
    if (gestoresMapa && gestoresMapa->destrozosGraficos) gestoresMapa->destrozosGraficos->Activa(clave);
}

void Mundo::LanzaEventoDestruccion(int32_t clave) {
    if (gestoresMapa && gestoresMapa->eventosDestruccion) gestoresMapa->eventosDestruccion->Lanza(clave);
}

// The witness display and the character pass exclude each other: this resets the witnesses before
// starting the pass, and MuestraTestigos clears the pass after showing them.
void Mundo::SetBichoObservado(Bicho* b) {
    if (!gestoresMapa) return;
    if (gestoresMapa->testigos) gestoresMapa->testigos->Reset();
    if (gestoresMapa->pase) gestoresMapa->pase->Init(b, 1);
}

void Mundo::LimpiaTestigos() {
    if (gestoresMapa && gestoresMapa->testigos) gestoresMapa->testigos->Reset();
}

void Mundo::MuestraTestigos(const float punto[3], PoligonoSuelo* poligono) {
    if (!gestoresMapa || !punto) return;
    if (gestoresMapa->testigos) {
        gestoresMapa->testigos->Muestra();
        gestoresMapa->testigos->SetPos(punto, poligono);
    }
    if (gestoresMapa->pase) gestoresMapa->pase->Clear();
}

void Mundo::AddTestigo(Bicho* b) {
    if (gestoresMapa && gestoresMapa->testigos) gestoresMapa->testigos->AddTestigo(b);
}

// Resets the witnesses as SetBichoObservado does, but offers the character through Propone where
// that method calls Init.
void Mundo::SugiereBichoObservado(Bicho* b) {
    if (!gestoresMapa) return;
    if (gestoresMapa->testigos) gestoresMapa->testigos->Reset();
    if (gestoresMapa->pase) gestoresMapa->pase->Propone(b, 2);
}

// Clears the pass and leaves the witnesses alone; LimpiaTestigos does the reverse.
void Mundo::ApagaBichoObservado() {
    if (gestoresMapa && gestoresMapa->pase) gestoresMapa->pase->Clear();
}

void Mundo::QuitaBichoPase(Bicho* b) {
    if (gestoresMapa && gestoresMapa->pase) gestoresMapa->pase->Remove(b);
}

void Mundo::SetPaseActivo(bool activo) {
    if (gestoresMapa && gestoresMapa->pase) gestoresMapa->pase->SetPermitirLista(activo ? 1 : 0);
}

// Any mode but 0 permits the list. Mode 0 forbids it and also clears the pass, which
// SetPaseActivo(false) does not do.
void Mundo::SetModoTestigos(int32_t modo) {
    PaseBichos* pase = gestoresMapa ? gestoresMapa->pase.get() : nullptr;
    if (!pase) return;
    pase->SetPermitirLista(modo != 0 ? 1 : 0);
    if (modo == 0) pase->Clear();
}

void Mundo::ExplosionAfectaDetectores(Explosion& e) {
    for (IteradorLista<GestorDetectoresExplosion*> it(detectoresExplosion); !it.IsFin(); it.Next())
        DetectorExplosion::OnExplosion(*it.Get(), e);
}

void Mundo::ExplosionAfectaFarolas(Explosion& e) {
    const int32_t sector = e.GetIndiceSector();
    Sector* s = GetSector(uint32_t(sector));
    if (!s) return;
    for (IteradorLista<Farola*> it(farolas); !it.IsFin(); it.Next()) {
        Farola* f = it.Get();
        // Lamps already down do not react again, and a blast reaches only lamps of its own sector.
        if (f->derribada || f->escenario != sector) continue;
        if (!VolColision::IntersectaCirculo(e.pos, e.radio, &f->volumen, f->pos, 0)) continue;
        // The sight line starts 0.5 above the blast and ends at the top of the lamp. A blast at
        // height 2 and a lamp standing at 2 with height 4 give a line from 2.5 to 6; if the test
        // fails, the lamp is spared.
        const float desde[3] = {e.pos[0], e.pos[1], e.pos[2] + 0.5f};
        const float hasta[3] = {f->pos[0], f->pos[1], f->pos[2] + f->volumen.GetAltura()};
        if (!s->TestSegmentoAltura(desde, hasta, e.poligono)) continue;
        const int32_t impacto[3] = {Farola::IMPACTO_EXPLOSION, e.tipo, 2};
        // Direction from the blast to the lamp, scaled so that a full turn spans about 2^32 units:
        // a quarter turn gives about 1073741794.
        const double a = std::atan2(double(f->pos[1] - e.pos[1]), double(f->pos[0] - e.pos[0])) * 683565256.5544953;
        // A negative angle must pass through int64_t: converting a negative double straight to an
        // unsigned type is undefined, while the integer step wraps. Minus a quarter turn becomes
        // about 3221225502.
        f->OnExplosion(impacto, uint32_t(int64_t(a)), e.crecimiento);
    }
}

// The list keeps ownership of the zone, and BorraZonasPuerta frees it; the caller only borrows the
// pointer. Null means that nothing was added.
ZonaPuerta* Mundo::CreaZonaPuerta(int32_t sector, const float p[3], float tam1, float tam2) {
    auto* z = new (std::nothrow) ZonaPuerta;
    if (!z) return nullptr;
    // The last argument of Init is the count before adding: 0 for the first zone, 1 for the
    // second. A non-zero result from Init is a failure, and Add is then not tried.
    if (z->Init(sector, p, tam1, tam2, zonasPuerta.GetNumElementos()) || !zonasPuerta.Add(z)) {
        z->Clear();
        z->LiberaForma();
        delete z;
        return nullptr;
    }
    return z;
}

ZonaPuerta* Mundo::FindZonaPuerta(int32_t clave) const {
    for (NodoLista* n = zonasPuerta.GetPrimerNodo(); n; n = zonasPuerta.GetSiguiente(n))
        if (ListaEnlazada<ZonaPuerta*>::GetElemento(n)->clave == clave)
            return ListaEnlazada<ZonaPuerta*>::GetElemento(n);
    return nullptr;
}

// Empties the zones but keeps them, while BorraZonasPuerta frees the zones themselves.
void Mundo::VaciaZonasPuerta() {
    for (IteradorLista<ZonaPuerta*> it(zonasPuerta); !it.IsFin(); it.Next()) it.Get()->Vacia();
}

void Mundo::BorraZonasPuerta() { BorraLista(zonasPuerta); }

// Tests each character of the list against each zone, so one character can be in several. Nothing
// is emptied here; VaciaZonasPuerta does that.
void Mundo::LlenaZonasPuerta() {
    ListaDiferida<Bicho*>& choc = categorias[3];
    // Raised for the length of the walk and lowered after it. An early return between the two
    // would leave the list marked as being walked.
    choc.recorridos++;
    for (IteradorLista<Bicho*> it(choc.miembros); !it.IsFin(); it.Next())
        for (IteradorLista<ZonaPuerta*> z(zonasPuerta); !z.IsFin(); z.Next())
            if (z.Get()->Toca(it.Get())) z.Get()->AddBicho(it.Get());
    choc.recorridos--;
}

// Works in stages: read and check all entries, reserve and add the zones, then assign polygons. A
// bad entry returns 1 before any sector has been changed.
int Mundo::LoadZonasFlotantes(const NodoMsb* nodo) {
    if (!nodo) return 0;
    struct Entrada {
        std::string nombre;
        int32_t escenario = -1;
        uint8_t todo = 0;
    };
    const int32_t n = std::max<int32_t>(nodo->GetNumElementos(), 0);
    std::vector<Entrada> entradas(static_cast<size_t>(n));
    bool fallo = false;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* c = nodo->GetElemento(i);
        Entrada& e = entradas[size_t(i)];
        std::string escenario;
        const bool completa = TextoHijo(c, "NOMBRE", e.nombre) && TextoHijo(c, "ESCENARIO", escenario);
        e.todo = uint8_t(c && c->GetIntTag("TODO_EL_ESCENARIO", 0) != 0 ? 1 : 0);
        if (!completa) fallo = true;
        // After the first bad entry the rest are still read, but their scenarios are no longer
        // looked up.
        if (fallo) continue;
        e.escenario = FindIndiceEscenario(escenario.c_str());
        if (e.escenario < 0 || !GetSector(uint32_t(e.escenario))) fallo = true;
    }
    if (fallo) return 1;

    const int32_t numSectores = tablaSectores ? tablaSectores->GetNumSectores() : 0;
    std::vector<int32_t> nuevas(static_cast<size_t>(numSectores), 0);
    // Counts the names each sector lacks, because room is reserved once per sector before any zone
    // is added. A zone that already exists is reused and needs no room.
    for (const Entrada& e : entradas)
        if (e.escenario < numSectores && !GetSector(uint32_t(e.escenario))->GetZonaPorNombre(e.nombre.c_str()))
            nuevas[size_t(e.escenario)]++;
    for (int32_t i = 0; i < numSectores; i++)
        if (Sector* s = GetSector(uint32_t(i)); s && s->ReservaZonas(nuevas[size_t(i)])) return 1;
    for (const Entrada& e : entradas) {
        Sector* s = GetSector(uint32_t(e.escenario));
        if (s && !s->GetZonaPorNombre(e.nombre.c_str()) && s->AddZona(e.nombre.c_str())) return 1;
    }
    // The reservation must come out exact: a sector with a zone left over or capacity unused fails
    // the load.
    for (int32_t i = 0; i < numSectores; i++) {
        const Sector* s = GetSector(uint32_t(i));
        if (s && (s->zonasLibres != 0 || s->zonasUsadas != s->capacidadZonas)) return 1;
    }

    int r = 0;
    for (int32_t i = 0; i < n; i++) {
        const Entrada& e = entradas[size_t(i)];
        Sector* s = GetSector(uint32_t(e.escenario));
        // An entry for the whole scenario does not read LISTA_POLYS, so it may lack one.
        if (e.todo) {
            s->AsignaZona(e.nombre.c_str());
            continue;
        }
        const NodoMsb* lista = nodo->GetElemento(i)->FindTag("LISTA_POLYS");
        if (!lista || lista->GetNumElementos() <= 0) {
            // A missing or empty list makes the final result 1, but the entries after it are still
            // assigned.
            r = 1;
            continue;
        }
        for (int32_t k = 0; k < lista->GetNumElementos(); k++) {
            const NodoMsb* contorno = lista->GetElemento(k);
            const int32_t nv = contorno ? contorno->GetNumElementos() : 0;
            Poligono2D p;
            // An outline whose vertex count is refused is skipped without changing the result; a
            // missing outline asks for 0 vertices.
            if (p.SetNumVertices(nv)) continue;
            for (int32_t v = 0; v < nv; v++) {
                const NodoMsb* punto = contorno->GetElemento(v);
                const NodoMsb* x = punto ? punto->GetElemento(0) : nullptr;
                const NodoMsb* y = punto ? punto->GetElemento(1) : nullptr;
                // A missing coordinate reads as 0, so a point with only 12 becomes (12, 0).
                p.GetVertices()[v] = {x ? x->GetFloat() : 0.0f, y ? y->GetFloat() : 0.0f};
            }
            s->AsignaZonaPoligonos(e.nombre.c_str(), p);
        }
    }
    return r;
}

int Mundo::LoadExitPoints(const NodoMsb* nodo) {
    puntosSalida.clear();
    if (!nodo || nodo->GetNumElementos() <= 0) return 0;
    // Sized up front so that each point keeps the index of its entry. If the second of three is
    // bad, slots 0 and 2 are filled and slot 1 stays as constructed. Bad entries do not fail the
    // load.
    puntosSalida.resize(size_t(nodo->GetNumElementos()));
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* c = nodo->GetElemento(i);
        std::string esc;
        const NodoMsb* xyz = c ? c->FindTag("XYZ") : nullptr;
        if (!TextoHijo(c, "ESC", esc) || !xyz || xyz->GetNumElementos() != 3) continue;
        const int32_t e = FindIndiceEscenario(esc.c_str());
        const Sector* s = e >= 0 ? GetSector(uint32_t(e)) : nullptr;
        if (!s) continue;
        float p[3];
        for (int32_t k = 0; k < 3; k++) p[k] = xyz->GetElemento(k)->GetFloat();
        PoligonoSuelo* poligono = s->FindPoligonoZ(p[0], p[1], p[2]);
        if (!poligono) continue;
        // Written only after all the tests pass, so position and polygon are set together or not
        // at all.
        PuntoSalida& ps = puntosSalida[size_t(i)];
        for (int32_t k = 0; k < 3; k++) ps.pos[k] = p[k];
        ps.poligono = poligono;
    }
    return 0;
}

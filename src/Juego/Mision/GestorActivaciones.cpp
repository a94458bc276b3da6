// The record of flag changes of the floor polygons.
#include "Juego/Mision/GestorActivaciones.h"

#include "Juego/Caminos/AvisosPathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <memory>
#include <vector>

using namespace grabacion_mundo;

namespace {
// Changes the flags of floor polygons, tells the path tools and remembers the result so that a
// load can repeat it. SetFlags and ClearFlags write the polygon first, then notify, then append a
// snapshot through Registra. A save writes those snapshots followed by the use counters of the
// polygons, sector by sector. A load reads both in the same order and applies the snapshots last.
// The free functions at the end reach the record through the world, which may not have one.
AvisosCaminos* g_avisos = nullptr;
} // namespace

AvisosCaminos& GetAvisosCaminos() { return g_avisos ? *g_avisos : AvisosPathTool::Get(); }

// The pointer is kept without taking ownership, so the object must stay alive until another one or
// null is set.
void SetAvisosCaminos(AvisosCaminos* avisos) { g_avisos = avisos; }

int GestorActivaciones::Init() {
    cargado = 1;
    return 0;
}

void GestorActivaciones::Clear() {
    // The list holds plain pointers that belong to this class, so each entry is deleted as it is
    // taken out.
    Cambio* c = nullptr;
    while (cambios.PopPrimero(&c)) delete c;
    cargado = 0;
}

void GestorActivaciones::Registra(PoligonoSuelo* poligono) {
    // While the list is locked the change stays on the polygon but is not recorded, so a save will
    // not repeat it.
    if (cambios.GetBloqueos()) return;
    auto c = std::make_unique<Cambio>();
    c->poligono = poligono;
    // The whole flag word is stored, not the mask. From 0x1, setting 0x4 records 0x5 and clearing
    // 0x1 then records 0x4; replaying both in order ends at 0x4.
    c->flags = poligono->flags;
    // Ownership passes to the list only once it accepts the entry; a refused one is freed here.
    if (cambios.Add(c.get())) c.release();
}

void GestorActivaciones::SetFlags(PoligonoSuelo* poligono, uint32_t mascara) {
    if (!poligono) return;
    const uint32_t antes = poligono->flags;
    poligono->flags |= mascara;
    // Only bits that were off before are reported: with flags 0x5 and mask 0x6 the path tools hear
    // of 0x2.
    GetAvisosCaminos().AvisaObjetoTodos(poligono, mascara & ~antes);
    GetAvisosCaminos().ResetContadoresCaminos();
    Registra(poligono);
}

void GestorActivaciones::ClearFlags(PoligonoSuelo* poligono, uint32_t mascara) {
    if (!poligono) return;
    const uint32_t antes = poligono->flags;
    poligono->flags &= ~mascara;
    // Only bits that were on before are reported: with flags 0x5 and mask 0x6 that is 0x4.
    GetAvisosCaminos().AvisaObjetoTodos(poligono, mascara & antes);
    GetAvisosCaminos().ResetContadoresCaminos();
    Registra(poligono);
}

void GestorActivaciones::AvisaCambioPoligono(PoligonoSuelo* poligono) {
    if (!poligono) return;
    const Sector* s = poligono->GetSector();
    if (s) GetServiciosMision().OlvidaSeleccionEscenario(s->GetIndice());
    GetAvisosCaminos().AvisaTodos(poligono);
}

void GestorActivaciones::Aplica() {
    for (NodoLista* n = cambios.GetPrimerNodo(); n; n = cambios.GetSiguiente(n)) {
        const Cambio* c = ListaEnlazada<Cambio*>::GetElemento(n);
        // This is an assignment, so the excluded bit ends cleared even if the polygon has it set
        // at this moment.
        if (c->poligono) c->poligono->flags = c->flags & ~kNoRestaurado;
    }
}

int GestorActivaciones::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    auto cuerpo = [&]() -> int {
        s->SerializaUint8(grabar, cargado);
        int32_t n = cambios.GetNumElementos();
        if (!Cuenta(grabar, s, n, 12)) return 1;
        if (grabar) {
            for (NodoLista* nodo = cambios.GetPrimerNodo(); nodo; nodo = cambios.GetSiguiente(nodo)) {
                Cambio* c = ListaEnlazada<Cambio*>::GetElemento(nodo);
                if (SerializaRefSector(grabar, c->poligono, s)) return 1;
                s->SerializaUint32(grabar, c->flags);
            }
        } else {
            for (int32_t i = 0; i < n; i++) {
                auto c = std::make_unique<Cambio>();
                if (SerializaRefSector(grabar, c->poligono, s)) return 1;
                s->SerializaUint32(grabar, c->flags);
                if (s->HayError()) return 1;
                // Aplica skips null polygons, but a save without the reference is refused here
                // rather than restored in part.
                if (!c->poligono) return Falla(s, "saved flag change without its polygon");
                if (!cambios.Add(c.get())) return Falla(s, "the flag changes refused an entry");
                c.release();
            }
        }
        return Serializa(grabar, s);
    };
    if (!grabar) {
        // Clear also resets the loaded mark, so the mark is carried across the emptying of the
        // list.
        const uint8_t eraCargado = cargado;
        Clear();
        cargado = eraCargado;
    }
    if (cuerpo() || s->HayError()) {
        // A failed load leaves no changes and an unloaded record. Since Aplica comes after this
        // test, no polygon flags have been touched, though use counters already read stay written.
        if (!grabar) Clear();
        return 1;
    }
    if (!grabar) Aplica();
    return 0;
}

// Neither the sector count nor the sector numbers are written here, so a load relies on the same
// sector table in the same order. Each sector gives two lists, each with its own count.
int GestorActivaciones::Serializa(int grabar, StreamGrabacion* s) {
    TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    const int32_t sectores = tabla ? tabla->GetNumSectores() : 0;
    for (int32_t i = 0; i < sectores; i++) {
        Sector* sec = tabla->GetSector(i);
        const int32_t n1 = sec->GetNumPoligonos1();
        // The two polygon groups share one global numbering: with 3 and 2 polygons the ranges are
        // 0 to 2 and 3 to 4.
        const int32_t grupos[2][2] = {{0, n1}, {n1, n1 + sec->GetNumPoligonos2()}};
        for (const auto& g : grupos) {
            std::vector<PoligonoSuelo*> usados;
            // Polygons whose counter is zero are left out. A load writes just the listed ones, and
            // the others keep the counter they have.
            if (grabar)
                for (int32_t k = g[0]; k < g[1]; k++)
                    if (PoligonoSuelo* p = sec->GetPoligonoGlobal(uint32_t(k)); p->contadorUso) usados.push_back(p);
            int32_t n = int32_t(usados.size());
            if (!Cuenta(grabar, s, n, 12)) return 1;
            if (!grabar) usados.assign(size_t(n), nullptr);
            for (PoligonoSuelo*& p : usados) {
                int32_t contador = grabar ? p->contadorUso : 0;
                if (SerializaRefSector(grabar, p, s)) return 1;
                s->SerializaInt32(grabar, contador);
                if (s->HayError()) return 1;
                if (!grabar && !p) return Falla(s, "saved use counter without its polygon");
                if (!grabar) p->contadorUso = uint16_t(contador);
            }
        }
    }
    return s->HayError() ? 1 : 0;
}

GestorActivaciones* GetActivacionesMundo() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->activaciones.get() : nullptr;
}

// Without a record the bits are written directly: the path tools are not told and their counters
// are not reset. QuitaFlagsPoligono follows the same rule.
void PonFlagsPoligono(PoligonoSuelo* p, uint32_t bits) {
    if (!p) return;
    if (GestorActivaciones* a = GetActivacionesMundo())
        a->SetFlags(p, bits);
    else
        p->flags |= bits;
}

void QuitaFlagsPoligono(PoligonoSuelo* p, uint32_t bits) {
    if (!p) return;
    if (GestorActivaciones* a = GetActivacionesMundo())
        a->ClearFlags(p, bits);
    else
        p->flags &= ~bits;
}

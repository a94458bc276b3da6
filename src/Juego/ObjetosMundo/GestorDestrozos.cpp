// Prepared destructions: reading, firing and the saved form of both managers.
#include "Juego/ObjetosMundo/GestorDestrozos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds destructions read from map nodes until their key is fired, then applies them and forgets
// them. Load resolves scenarios, facades and doors to indices and pointers, while scene block
// names stay text until Activa hands them to the scenario. Firing a logical entry tells the
// entities in the destroyed places, opens or removes the objects there, drops the transfers
// leading in and last updates facades, polygons and doors. The logical manager also remembers the
// scenarios it fired for, because its saved form repeats the transfer removal on load. That load
// therefore needs the world, its bichos and the mission's auto-transfers in place first.
constexpr int32_t kMaxEntradas = 4096;
constexpr int32_t kMaxElementos = 4096;

GestoresMapa* GestoresDz() { return g_Mundo ? g_Mundo->gestoresMapa : nullptr; }

Escenario* EscenarioDz(int32_t i) {
    return g_Mundo && i >= 0 && i < g_Mundo->GetNumEscenarios() ? g_Mundo->GetEscenario(i) : nullptr;
}

// Screens only negative indices, because -1 cast to uint32_t would become 4294967295; the upper
// bound is left to GetSector.
Sector* SectorDz(int32_t i) { return g_Mundo && i >= 0 ? g_Mundo->GetSector(uint32_t(i)) : nullptr; }

// Scenario i is sector i: without the scenario records the sector table bounds the indices.
int32_t LimiteEscenariosDz() {
    if (!g_Mundo) return 0;
    if (g_Mundo->gestorEscenarios) return g_Mundo->GetNumEscenarios();
    const TablaSectores* t = g_Mundo->GetTablaSectores();
    return t ? t->GetNumSectores() : 0;
}

int32_t IndiceEscenarioDz(const char* nombre) {
    return nombre && nombre[0] && g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
}

int32_t EscenarioPoligonoDz(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// False for a null node, a missing FLI or a key that is not four characters; both Load methods
// skip such an entry.
bool LeeClaveNodoDz(const NodoMsb* n, int32_t& clave) {
    const NodoMsb* f = n ? n->FindTag("FLI") : nullptr;
    return f && LeeClaveDestrozo(f->GetCadena(), clave);
}

void LeeNombresDz(const NodoMsb* lista, std::vector<NombreBloque>& nombres) {
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        NombreBloque n{};
        if (const NodoMsb* e = lista->GetElemento(i)) e->GetNombre(n.data());
        nombres.push_back(n);
    }
}

// Saves a count and that many 32-character names; a load checks the count first.
bool SerializaNombresDz(int grabar, std::vector<NombreBloque>& nombres, StreamGrabacion* s) {
    int32_t n = int32_t(nombres.size());
    if (!SerializaCuenta(grabar, s, n, 4, kMaxElementos)) return false;
    if (!grabar) nombres.assign(size_t(n), NombreBloque{});
    for (NombreBloque& nombre : nombres) {
        nombre[31] = '\0';
        if (SerializaNombre(grabar, nombre.data(), s)) return false;
    }
    return !s->HayError();
}

// -1 marks a scenario that was not resolved, and Load keeps it in the scenario lists. Without the
// first test an entry holding {-1, 3} would match each entity whose scenario is -1.
bool ContieneDz(const std::vector<int32_t>& v, int32_t x) {
    return x != -1 && std::find(v.begin(), v.end(), x) != v.end();
}

// Null never matches, so an entity without a window, door or ladder is not taken as tied to a
// destroyed one.
template <class T> bool EstaDz(const std::vector<T*>& v, const T* x) {
    return x && std::find(v.begin(), v.end(), x) != v.end();
}

bool CargadoDz(const Bicho* b) { return b->contenedor || b->portador; }

bool EsEscalaDz(uint32_t tipo) {
    return tipo == TPB_ESCALA || tipo == TPB_ESCALA_ENROLLABLE || tipo == TPB_ESCALA_SABANA;
}

// Whether one of the polygons lies in the entry's scenarios or is one of its polygons.
bool AlgunPoligonoDz(const DestrozoLogico& d, std::initializer_list<const PoligonoSuelo*> lista) {
    for (const PoligonoSuelo* p : lista)
        if (p && (ContieneDz(d.escenarios, EscenarioPoligonoDz(p)) || EstaDz(d.poligonos, p))) return true;
    return false;
}

void SacaDeListasDz(Bicho* b) {
    if (b->listasMundo & (LISTA_FLAS | LISTA_FLAE)) g_Mundo->QuitaBichoDeListas(b, LISTA_FLAS | LISTA_FLAE);
}

} // namespace

// Leaves clave untouched on failure. The text "ABCD" has the bytes 41, 42, 43 and 44 in
// hexadecimal and gives 0x41424344.
bool LeeClaveDestrozo(const char* t, int32_t& clave) {
    if (!t || std::strlen(t) != 4) return false;
    // The uint8_t step keeps characters above 127 from being sign-extended over the higher bytes,
    // and shifting as uint32_t keeps the top one from overflowing a signed int.
    clave = int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                    uint32_t(uint8_t(t[3])));
    return true;
}

// ---- Graphic destructions ----

int GestorDestrozosGraficos::Load(const NodoMsb* seccion) {
    Libera();
    for (int32_t i = 0; seccion && i < seccion->GetNumElementos(); i++) {
        const NodoMsb* n = seccion->GetElemento(i);
        DestrozoGrafico d;
        if (!LeeClaveNodoDz(n, d.clave)) continue;
        char nombre[32] = {};
        n->GetCadenaTag("ESCENARIO", nombre, sizeof nombre, "");
        d.escenario = IndiceEscenarioDz(nombre);
        LeeNombresDz(n->FindTag("LISTA_BLOQUES_ACTIVABLES"), d.activables);
        LeeNombresDz(n->FindTag("LISTA_BLOQUES_DESACTIVABLES"), d.desactivables);
        entradas.push_back(std::move(d));
    }
    activo = 1;
    return 0;
}

// Keys may repeat: each call fires one entry, so two entries with the same key need two calls and
// go in the order they were read.
void GestorDestrozosGraficos::Activa(int32_t clave) {
    auto it =
        std::find_if(entradas.begin(), entradas.end(), [&](const DestrozoGrafico& d) { return d.clave == clave; });
    if (it == entradas.end()) return;
    // An unknown scenario has nothing to change: the entry only goes.
    if (Escenario* e = EscenarioDz(it->escenario)) {
        // Showing comes first, so a block named in both lists ends hidden.
        for (const NombreBloque& n : it->activables) e->MuestraBloque(n.data());
        for (const NombreBloque& n : it->desactivables) e->OcultaBloque(n.data());
    }
    entradas.erase(it);
}

void GestorDestrozosGraficos::Libera() {
    entradas.clear();
    activo = 0;
}

int GestorDestrozosGraficos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    auto falla = [&] {
        if (!grabar) Libera();
        return 1;
    };
    int32_t n = int32_t(entradas.size());
    if (!SerializaCuenta(grabar, s, n, 16, kMaxEntradas)) return falla();
    if (!grabar) entradas.assign(size_t(n), DestrozoGrafico());
    for (DestrozoGrafico& d : entradas) {
        s->SerializaInt32(grabar, d.clave);
        s->SerializaInt32(grabar, d.escenario);
        if (s->HayError()) return falla();
        // -1 is a legal saved value because Load stores it for unknown names. With 10 scenarios,
        // -1 to 9 pass and 10 is refused.
        if (!grabar && (d.escenario < -1 || d.escenario >= LimiteEscenariosDz())) {
            s->MarcaError("graphic destruction with a bad scenario");
            return falla();
        }
        if (!SerializaNombresDz(grabar, d.activables, s) || !SerializaNombresDz(grabar, d.desactivables, s))
            return falla();
    }
    return s->HayError() ? falla() : 0;
}

// The active byte goes before Serializa, so a load that fails there ends with activo at 0 through
// Libera, whatever byte was read.
int GestorDestrozosGraficos::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    return Serializa(grabar, s);
}

// ---- Logical destructions ----

int GestorDestrozosLogicos::Load(const NodoMsb* seccion) {
    Libera();
    for (int32_t i = 0; seccion && i < seccion->GetNumElementos(); i++) {
        const NodoMsb* n = seccion->GetElemento(i);
        DestrozoLogico d;
        if (!LeeClaveNodoDz(n, d.clave)) continue;
        if (const NodoMsb* l = n->FindTag("LISTA_ESCENARIOS"))
            for (int32_t k = 0; k < l->GetNumElementos(); k++) {
                char nombre[32] = {};
                if (const NodoMsb* e = l->GetElemento(k)) e->GetNombre(nombre);
                // An unknown or missing name is kept as -1; the matching and the record in Activa
                // both pass over it.
                d.escenarios.push_back(IndiceEscenarioDz(nombre));
            }
        if (const NodoMsb* l = n->FindTag("LISTA_SECTORES"))
            for (int32_t k = 0; k < l->GetNumElementos(); k++) {
                const NodoMsb* e = l->GetElemento(k);
                if (!e) continue;
                float p[3] = {};
                e->GetVector3Tag("XYZ", p[0], p[1], p[2], 0, 0, 0);
                char esc[100] = {};
                e->GetCadenaTag("ESC", esc, sizeof esc, "");
                Sector* sec = SectorDz(IndiceEscenarioDz(esc));
                if (PoligonoSuelo* pol = sec ? sec->FindPoligonoZ(p[0], p[1], p[2]) : nullptr)
                    d.poligonos.push_back(pol);
            }
        if (const NodoMsb* l = n->FindTag("LISTA_FACHADAS"))
            for (int32_t k = 0; k < l->GetNumElementos(); k++) {
                const NodoMsb* e = l->GetElemento(k);
                if (DescFachada* f = e && g_Mundo ? g_Mundo->FindDescFachada(e->GetInt()) : nullptr)
                    d.fachadas.push_back(f);
            }
        if (const NodoMsb* l = n->FindTag("LISTA_PUERTAS_ACTIVABLES"))
            for (int32_t k = 0; k < l->GetNumElementos(); k++) {
                char nombre[32] = {};
                if (const NodoMsb* e = l->GetElemento(k)) e->GetNombre(nombre);
                // Doors are looked up by name at this point, so they must already exist in the
                // world; unknown ones are dropped.
                if (Bicho* b = BuscaBicho(nombre)) d.puertas.push_back(b);
            }
        char zona[32] = {}, escZona[32] = {};
        n->GetCadenaTag("ZONA_SECTORES", zona, sizeof zona, "");
        n->GetCadenaTag("ESCENARIO_ZONA_SECTORES", escZona, sizeof escZona, "");
        if (zona[0] && escZona[0])
            if (Sector* sec = SectorDz(IndiceEscenarioDz(escZona))) {
                const int32_t z = sec->FindZona(zona);
                // Global polygon indices run through both groups in one sequence: with 120 and 30
                // polygons the loop visits 0 to 149.
                const int32_t total = sec->GetNumPoligonos1() + sec->GetNumPoligonos2();
                for (int32_t k = 0; z >= 0 && k < total; k++) {
                    PoligonoSuelo* p = sec->GetPoligonoGlobal(uint32_t(k));
                    if (p->IsEnZona(z)) d.poligonos.push_back(p);
                }
            }
        entradas.push_back(std::move(d));
    }
    activo = 1;
    return 0;
}

// Works in three passes: it collects the doomed objects, tells the affected entities, then opens
// or removes the objects. The order matters because the second pass finds entities through their
// links to those objects, such as b->ventana or b->escala, and needs the links and objects still
// in place.
void GestorDestrozosLogicos::DestruyeObjetos(const DestrozoLogico& d) {
    if (!g_Mundo) return;
    std::vector<Bicho*> ventanas, puertas, escalas, ganchos;
    auto EnEscenarios = [&](const Bicho* b) {
        // A window or door is also hit through its partner: one in scenario 4 whose partner stands
        // in 7 is collected when the entry lists only 7.
        const Bicho* pareja = b->GetComportamiento() ? b->GetComportamiento()->GetBichoPareja() : nullptr;
        return ContieneDz(d.escenarios, b->escenario) || (pareja && ContieneDz(d.escenarios, pareja->escenario));
    };
    ListaEnlazada<Bicho*>& lista = g_Mundo->bichos.miembros;
    for (IteradorLista<Bicho*> it(lista); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b) continue;
        if (b->tipo == TPB_VENTANA) {
            if (EnEscenarios(b)) ventanas.push_back(b);
        } else if (b->tipo == TPB_PUERTA) {
            if (EnEscenarios(b)) puertas.push_back(b);
        } else if (EsEscalaDz(b->tipo)) {
            // The cast yields null when the type data is of another class, and the ladder is then
            // skipped. Otherwise one of its five polygons in a destroyed place is enough to
            // collect it.
            const auto* e = dynamic_cast<const DatosEscala*>(b->datosTipo);
            if (e && !CargadoDz(b) &&
                AlgunPoligonoDz(
                    d, {e->poligonos[0], e->poligonos[1], e->alternativas[0], e->alternativas[1], b->poligono}))
                escalas.push_back(b);
        } else if (b->tipo == TPB_GANCHO) {
            const auto* g = dynamic_cast<const RegistroGancho*>(b->datosTipo);
            if (g && !CargadoDz(b) && AlgunPoligonoDz(d, {g->poligonoAlto, g->poligonoBajo})) ganchos.push_back(b);
        }
    }
    PlantillaOrden plantilla;
    // One template serves the events of this call. It and the impact record live on the stack, so
    // a receiver must not keep their addresses after NotifyEvento returns.
    plantilla.Set(kPlantillaDestrozo);
    for (IteradorLista<Bicho*> it(lista); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b) continue;
        Bicho* enEscala = b->motor ? b->motor->GetEscala() : nullptr;
        // One matching link is enough, and an entity is told once per firing however many of them
        // match.
        const bool afectado = ContieneDz(d.escenarios, b->escenario) || EstaDz(d.poligonos, b->poligono) ||
                              EstaDz(d.fachadas, b->fachada) || EstaDz(ventanas, b->ventana) ||
                              EstaDz(puertas, b->puerta) || EstaDz(escalas, enEscala) || EstaDz(escalas, b->escala) ||
                              EstaDz(ganchos, b->objetoEnUso);
        if (!afectado) continue;
        RegistroImpacto r;
        r.plantilla = &plantilla;
        r.pos[0] = b->pos[0], r.pos[1] = b->pos[1], r.pos[2] = b->pos[2];
        r.poligono = b->poligono;
        b->NotifyEvento(kEventoDestrozo, reinterpret_cast<intptr_t>(&r));
    }
    for (Bicho* v : ventanas) {
        if (auto* c = dynamic_cast<ComporVentana*>(v->GetComportamiento()); c && !c->IsAbierta()) c->Abre();
        SacaDeListasDz(v);
    }
    for (Bicho* p : puertas) {
        if (auto* c = dynamic_cast<ComporPuerta*>(p->GetComportamiento()); c && !c->GetDatos().abiertaFija)
            c->AbreSimple();
        SacaDeListasDz(p);
    }
    for (Bicho* e : escalas) {
        g_Mundo->AbrePuerta(e);
        // The entity is handed over for later deletion, so e can still be used to take it off the
        // lists.
        g_Mundo->AddBichoABorrar(e);
        SacaDeListasDz(e);
    }
    for (Bicho* g : ganchos) {
        g_Mundo->DesbloqueaGancho(g);
        g_Mundo->AddBichoABorrar(g);
        SacaDeListasDz(g);
    }
}

void GestorDestrozosLogicos::QuitaAutoTransfers(const std::vector<int32_t>& escenarios) {
    GestoresMapa* g = GestoresDz();
    if (!g || !g->autoTransfers || escenarios.empty()) return;
    auto& lista = g->autoTransfers->transfers;
    // The loop below reads the removed transfers, so they must stay whole at the tail; remove_if
    // would leave moved-from values there. Survivors keep their order: destinations 2, 5, 3, 5
    // with scenario 5 destroyed become 2, 3 and then 5, 5.
    auto fin = std::stable_partition(lista.begin(), lista.end(), [&](const AutoTransfer& t) {
        return !ContieneDz(escenarios, EscenarioPoligonoDz(t.destino));
    });
    for (auto it = fin; it != lista.end(); ++it) {
        // Pedestrian and vehicle marks are separate, so only the kinds this transfer used are
        // cleared at its source.
        if (g->activaciones && (it->flags & AutoTransfer::kPeatones))
            g->activaciones->ClearFlags(it->origen, GestorAutoTransfers::kFlagPoligono);
        if (g->activaciones && (it->flags & AutoTransfer::kVehiculos))
            g->activaciones->ClearFlags(it->origen, GestorAutoTransfers::kFlagPoligonoVehiculos);
        g_Mundo->enlacesTransfer.Quita(it->origen);
    }
    lista.erase(fin, lista.end());
}

void GestorDestrozosLogicos::Activa(int32_t clave) {
    auto it = std::find_if(entradas.begin(), entradas.end(), [&](const DestrozoLogico& d) { return d.clave == clave; });
    if (it == entradas.end()) return;
    // Taken out first: what the firing tells may fire further keys.
    DestrozoLogico d = std::move(*it);
    entradas.erase(it);
    DestruyeObjetos(d);
    QuitaAutoTransfers(d.escenarios);
    // Skipping -1 and repeats keeps the record no longer than the number of scenarios, which is
    // the limit Serializa puts on it.
    for (int32_t e : d.escenarios)
        if (e >= 0 && !ContieneDz(escenariosSinTransfers, e)) escenariosSinTransfers.push_back(e);
    for (DescFachada* f : d.fachadas) f->SetMarcaPuerta(false);
    GestoresMapa* g = GestoresDz();
    for (PoligonoSuelo* p : d.poligonos)
        if (g && g->activaciones) g->activaciones->ClearFlags(p, 1);
    // DestruyeObjetos passes over doors with abiertaFija set, so one that also stands in a
    // destroyed scenario is closed here without having been opened first.
    for (Bicho* b : d.puertas)
        if (auto* c = dynamic_cast<ComporPuerta*>(b->GetComportamiento()); c && c->GetDatos().abiertaFija)
            c->CierraSimple();
}

void GestorDestrozosLogicos::Libera() {
    entradas.clear();
    // Must go with the entries, or a later save would carry scenarios of an earlier map and its
    // load would remove their transfers.
    escenariosSinTransfers.clear();
    activo = 0;
}

int GestorDestrozosLogicos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    auto falla = [&](const char* motivo) {
        if (motivo && !s->HayError()) s->MarcaError(motivo);
        if (!grabar) Libera();
        return 1;
    };
    int32_t n = int32_t(entradas.size());
    if (!SerializaCuenta(grabar, s, n, 24, kMaxEntradas)) return falla(nullptr);
    if (!grabar) entradas.assign(size_t(n), DestrozoLogico());
    const int32_t numEscenarios = LimiteEscenariosDz();
    for (DestrozoLogico& d : entradas) {
        s->SerializaInt32(grabar, d.clave);
        int32_t ne = int32_t(d.escenarios.size());
        // The list is saved as a count plus a present word that must agree: 3 scenarios give 3 and
        // 1, none gives 0 and 0. A loaded 0 with 1 is refused.
        uint32_t presente = ne ? 1 : 0;
        s->SerializaInt32(grabar, ne);
        s->SerializaUint32(grabar, presente);
        if (s->HayError()) return falla(nullptr);
        if (!grabar && (ne < 0 || ne > kMaxElementos || (ne > 0) != (presente != 0)))
            return falla("logical destruction with a bad scenario count");
        if (presente) {
            if (!grabar) d.escenarios.assign(size_t(ne), -1);
            for (int32_t& e : d.escenarios) {
                s->SerializaInt32(grabar, e);
                if (!grabar && (e < -1 || e >= numEscenarios)) return falla("logical destruction with a bad scenario");
            }
        }
        int32_t np = int32_t(d.poligonos.size());
        if (!SerializaCuenta(grabar, s, np, 8, kMaxElementos)) return falla(nullptr);
        if (!grabar) d.poligonos.assign(size_t(np), nullptr);
        for (PoligonoSuelo*& p : d.poligonos)
            if (SerializaRefSector(grabar, p, s)) return falla(nullptr);
        // References that resolve to nothing are dropped only after the loop, because the count
        // read must match the references consumed from the stream.
        if (!grabar) d.poligonos.erase(std::remove(d.poligonos.begin(), d.poligonos.end(), nullptr), d.poligonos.end());
        int32_t nf = int32_t(d.fachadas.size());
        if (!SerializaCuenta(grabar, s, nf, 4, kMaxElementos)) return falla(nullptr);
        if (!grabar) d.fachadas.assign(size_t(nf), nullptr);
        for (DescFachada*& f : d.fachadas) {
            // A null facade is saved as -1 and dropped on load; any other id that the world does
            // not know makes the load fail.
            int32_t id = grabar && f ? f->GetId() : -1;
            s->SerializaInt32(grabar, id);
            if (s->HayError()) return falla(nullptr);
            if (!grabar && id != -1 && !(f = g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr))
                return falla("logical destruction with an unknown facade");
        }
        if (!grabar) d.fachadas.erase(std::remove(d.fachadas.begin(), d.fachadas.end(), nullptr), d.fachadas.end());
        int32_t nd = int32_t(d.puertas.size());
        if (!SerializaCuenta(grabar, s, nd, 32, kMaxElementos)) return falla(nullptr);
        if (!grabar) d.puertas.assign(size_t(nd), nullptr);
        for (Bicho*& b : d.puertas) {
            char nombre[32] = {};
            // At most 31 characters are copied into the zeroed buffer, so the name keeps its
            // terminator.
            if (grabar && b) std::memcpy(nombre, b->GetNombreToken(), strnlen(b->GetNombreToken(), 31));
            if (SerializaNombreFijo(grabar, nombre, s)) return falla(nullptr);
            if (!grabar) b = BuscaBicho(nombre);
        }
        // A door gone from the world has nothing left to make usable.
        if (!grabar) d.puertas.erase(std::remove(d.puertas.begin(), d.puertas.end(), nullptr), d.puertas.end());
    }
    // The mission's auto-transfers are read again on load: those fired entries took go again.
    int32_t nq = int32_t(escenariosSinTransfers.size());
    if (!SerializaCuenta(grabar, s, nq, 4, numEscenarios)) return falla(nullptr);
    if (!grabar) escenariosSinTransfers.assign(size_t(nq), -1);
    for (int32_t& e : escenariosSinTransfers) {
        s->SerializaInt32(grabar, e);
        if (s->HayError()) return falla(nullptr);
        // Unlike an entry's own list, this one admits no -1, since Activa records only resolved
        // scenarios.
        if (!grabar && (e < 0 || e >= numEscenarios)) return falla("removed auto-transfers of a bad scenario");
    }
    if (s->HayError()) return falla(nullptr);
    // Runs after the whole list has been checked, and the auto-transfer manager must already hold
    // the mission's transfers, or nothing would be removed.
    if (!grabar) QuitaAutoTransfers(escenariosSinTransfers);
    return 0;
}

int GestorDestrozosLogicos::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activo);
    // The saved form has the byte twice; on load the second one read is the value that stays.
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    return Serializa(grabar, s);
}

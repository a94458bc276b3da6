// The built-in functions of full creature scripts and their result slots.
#include "Juego/Scripts/FuncionesInternas.h"

#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Scripts/Expresiones.h"
#include "Juego/Scripts/Variables.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/Ayudantes.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// Argument readers: the value of argument k when it has that type, else null.
template <class V> const V* ArgFuncionValor(ArgumentosFuncion& a, int32_t k, const Variables* vars, int32_t tipo) {
    // Evaluates the argument, so a nested call runs here, and checks the stored type before the
    // cast. Handlers therefore treat a missing value and one of another type alike, as null.
    const Variable* v = a.GetValor(k, vars);
    return v && v->valor && v->valor->tipo == tipo ? static_cast<const V*>(v->valor.get()) : nullptr;
}
// Handlers that take a group, zone or scenario index pass -1 as the default, so an argument
// without a value does not turn into index 0.
int32_t ArgNumero(ArgumentosFuncion& a, int32_t k, const Variables* vars, int32_t porDefecto = 0) {
    const ValorNumero* n = ArgFuncionValor<ValorNumero>(a, k, vars, TDS_NUMERO);
    return n ? n->valor : porDefecto;
}
// Points into the argument's value, or to an empty text when there is none; it is not a copy, so
// it must not outlive the handler.
const char* ArgCadena(ArgumentosFuncion& a, int32_t k, const Variables* vars) {
    const ValorCadena* c = ArgFuncionValor<ValorCadena>(a, k, vars, TDS_CADENA);
    return c ? c->texto : "";
}
const RefMiembro* ArgMiembro(ArgumentosFuncion& a, int32_t k, const Variables* vars) {
    const ValorMiembro* m = ArgFuncionValor<ValorMiembro>(a, k, vars, TDS_MIEMBRO);
    return m ? &m->ref : nullptr;
}
// Checks only that the value holds a list; the element type is left to the argument table, and
// handlers that read elements as a given type test each one.
const ListaValoresScript* ArgLista(ArgumentosFuncion& a, int32_t k, const Variables* vars) {
    const Variable* v = a.GetValor(k, vars);
    return v ? v->lista.get() : nullptr;
}

// Look the result up after reading the arguments: a nested call with the same result type frees
// and remakes the shared slot, and a pointer taken earlier would dangle.
template <class V> V* ResultadoComo(Variable& r, int32_t tipo) {
    return r.valor && r.valor->tipo == tipo ? static_cast<V*>(r.valor.get()) : nullptr;
}
void ResNumero(Variable& r, int32_t n) {
    if (auto* v = ResultadoComo<ValorNumero>(r, TDS_NUMERO)) v->valor = n;
}
void ResBool(Variable& r, bool b) {
    if (auto* v = ResultadoComo<ValorBool>(r, TDS_BOOL)) v->valor = b ? 1 : 0;
}
void ResAngulo(Variable& r, uint32_t a) {
    if (auto* v = ResultadoComo<ValorAngulo>(r, TDS_ANGULO)) v->angulo = a;
}
void ResCadena(Variable& r, const char* t) {
    // Cuts the text to the size of the slot's buffer; a null text becomes an empty one.
    if (auto* v = ResultadoComo<ValorCadena>(r, TDS_CADENA)) std::snprintf(v->texto, sizeof v->texto, "%s", t ? t : "");
}
// The polygon pointer is stored as given, so the position refers to world geometry it does not
// own.
void ResPos(Variable& r, const float p[3], PoligonoSuelo* pol) {
    if (auto* v = ResultadoComo<ValorPosXYZEsc>(r, TDS_POSXYZESC)) {
        v->x = p[0];
        v->y = p[1];
        v->z = p[2];
        v->poligono = pol;
    }
}

GrupoScript* GrupoDeIndice(int32_t i) {
    GestorGruposScript* g = GetGestorGruposScript();
    return g ? g->GetGrupoN(i) : nullptr;
}

// Binary angle of the direction (dx, dy).
uint32_t AnguloDireccion(double dx, double dy) {
    // Scales radians so that a full turn is about 2^32: +x gives 0, +y about 0x40000000 and -x
    // about 0x80000000. A negative angle goes through int64_t and wraps, so -y gives about
    // 0xC0000000; converting a negative double straight to unsigned would be undefined.
    const double a = std::atan2(dy, dx) * 2147483648.0 * 0.31830987732601135;
    return std::isfinite(a) ? uint32_t(int64_t(a)) : 0u;
}

void PosDeMiembro(const RefMiembro& m, float p[3]) { m.GetPos(p); }

int32_t EscenarioDePoligonoOVacio(const PoligonoSuelo* p) { return p ? EscenarioDePoligono(p) : -1; }

// The range is tested before the bit because a zone that was not found arrives as -1, which as
// unsigned would index far outside the zone bits.
bool PoligonoEnZona(const PoligonoSuelo* p, int32_t zona) {
    return p && zona >= 0 && zona < 128 && TestBit(p->zonas, uint32_t(zona)) != 0;
}

// The member of any group whose creature holds that bank entry.
const RefMiembro* OcupanteDe(const EntradaNombre* e) {
    GestorGruposScript* g = GetGestorGruposScript();
    // An entry with no occupant ends the search at once, without walking every group.
    if (!e || !e->ocupante || !g) return nullptr;
    for (GrupoScript* grupo : g->grupos) {
        if (!grupo) continue;
        for (int32_t i = 0; i < grupo->miembros.GetNum(); i++) {
            const EntradaMiembro* m = grupo->miembros.GetEntrada(i);
            // The first match in group order, then member order, is the answer. The reference
            // stays inside the group's list, so the caller reads it at once and does not keep it.
            if (m && m->ref.GetPosPredef() == e) return &m->ref;
        }
    }
    return nullptr;
}

// Handlers, by id.

void FGetPosDisparo(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    // An entry of another list than the world's bank has no place: the result stays empty.
    const ValorPosPredef* p = ArgFuncionValor<ValorPosPredef>(a, 0, vars, TDS_POSPREDEF);
    if (const Transfer* t = p ? BancoPosiciones::GetTransferDelMundo(p->entrada) : nullptr) {
        const PosMundo& pos = t->GetPosicion();
        const float xyz[3] = {pos.x, pos.y, pos.z};
        ResPos(r, xyz, pos.poligono);
    }
}

// Searches once round the list from the start index, wrapping at the end, for the first entry in
// the wanted state. With 4 entries and a start of 6 it begins at 6 % 4 = 2 and visits 2, 3, 0, 1.
// An empty list gives -1.
void FGetNumPosPredefLibreUOcupada(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ListaValoresScript* l = ArgLista(a, 0, vars);
    const ValorBool* libre = ArgFuncionValor<ValorBool>(a, 1, vars, TDS_BOOL);
    const int32_t n = l ? l->GetNum() : 0;
    if (n <= 0) {
        ResNumero(r, -1);
        return;
    }
    // The unsigned cast keeps a negative start in range: -1 becomes 4294967295, which modulo 4 is
    // 3.
    const uint32_t inicio = uint32_t(ArgNumero(a, 2, vars)) % uint32_t(n);
    // Without a readable second argument the search is for a free entry, the same as the default
    // word LIBRE.
    const bool buscaLibre = !libre || libre->valor != 0;
    for (uint32_t k = 0; k < uint32_t(n); k++) {
        const uint32_t i = (inicio + k) % uint32_t(n);
        const Variable* e = l->GetElemento(i, false);
        const bool ocupada = e && e->valor && e->valor->EsCierto();
        // One test serves both searches: looking for a free entry, it stops at one that is not
        // occupied; looking for an occupied one, at one that is. A missing element counts as free.
        if (ocupada != buscaLibre) {
            ResNumero(r, int32_t(i));
            return;
        }
    }
    // When no entry is in the wanted state the start index comes back, not -1, so the result alone
    // does not tell a script that the search succeeded.
    ResNumero(r, int32_t(inicio));
}

void FGetOcupantePosPredef(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorPosPredef* p = ArgFuncionValor<ValorPosPredef>(a, 0, vars, TDS_POSPREDEF);
    auto* m = ResultadoComo<ValorMiembro>(r, TDS_MIEMBRO);
    if (!m) return;
    const RefMiembro* o = p ? OcupanteDe(p->entrada) : nullptr;
    // No occupant, or one without a creature, leaves the slot unwritten.
    if (!o || !o->bicho) return;
    m->ref.SetCriatura(o->bicho);
    m->ref.GetNombre();
}

void FGetNumGrupo(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    GestorGruposScript* g = GetGestorGruposScript();
    // Answers -1 when there is no group manager.
    int32_t i = -1;
    if (g) g->GetGrupo(ArgCadena(a, 0, vars), &i);
    ResNumero(r, i);
}

// Script numbers are counted inside one group, so the group index comes first; an unknown group
// gives -1.
void FGetNumScript(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    GrupoScript* g = GrupoDeIndice(ArgNumero(a, 0, vars, -1));
    ResNumero(r, g ? g->GetNumScript(ArgCadena(a, 1, vars)) : -1);
}

// Gives the index of the first group whose member list holds the reference, or -1; a member found
// in several groups counts for the lowest index.
void FGetGrupoDeMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    GestorGruposScript* g = GetGestorGruposScript();
    int32_t res = -1;
    if (m && g) {
        for (size_t i = 0; i < g->grupos.size(); i++) {
            if (g->grupos[i] && g->grupos[i]->miembros.IsMiembroRef(*m)) {
                res = int32_t(i);
                break;
            }
        }
    }
    ResNumero(r, res);
}

// The angle looks from the first position to the second, in the horizontal plane only; height
// plays no part. From (0, 0) to (0, 5) it is about 0x40000000, and swapping the arguments turns it
// by half a turn.
void FGetAnguloEntrePos(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorPosXYZEsc* p = ArgFuncionValor<ValorPosXYZEsc>(a, 0, vars, TDS_POSXYZESC);
    const ValorPosXYZEsc* q = ArgFuncionValor<ValorPosXYZEsc>(a, 1, vars, TDS_POSXYZESC);
    if (!p || !q) return;
    ResAngulo(r, AnguloDireccion(double(q->x) - double(p->x), double(q->y) - double(p->y)));
}

// Same direction rule as between positions, from the first member to the second, using where both
// are at the moment of the call.
void FGetAnguloEntreMiembros(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    const RefMiembro* n = ArgMiembro(a, 1, vars);
    if (!m || !n) return;
    float p[3], q[3];
    PosDeMiembro(*m, p);
    PosDeMiembro(*n, q);
    ResAngulo(r, AnguloDireccion(double(q[0]) - double(p[0]), double(q[1]) - double(p[1])));
}

void FGetPosBicho(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorBicho* b = ArgFuncionValor<ValorBicho>(a, 0, vars, TDS_BICHO);
    if (b && b->bicho) ResPos(r, b->bicho->pos, b->bicho->poligono);
}

void FGetPosMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    if (!m) return;
    float p[3];
    PosDeMiembro(*m, p);
    // Height and polygon go along with x and y, so the result can serve functions that work out
    // the scenario from the polygon, such as GetNumEscenarioPos.
    ResPos(r, p, m->GetSector());
}

void FGetMiembroMasCercanoAMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    GrupoScript* g = GrupoDeIndice(ArgNumero(a, 0, vars, -1));
    const RefMiembro* m = ArgMiembro(a, 1, vars);
    // Taken only after both arguments are read, because the member argument may itself be a call
    // that returns a member and remakes this same slot.
    auto* res = ResultadoComo<ValorMiembro>(r, TDS_MIEMBRO);
    if (!g || !m || !res) return;
    float p[3];
    PosDeMiembro(*m, p);
    // The group's list chooses the nearest by the position alone; the reference is copied, so the
    // result does not point into the list.
    if (const EntradaMiembro* e = g->miembros.GetMasCercano(p)) res->ref = e->ref;
}

// Returns an index into the list, not a position. The result is 0 both when the first position is
// the nearest and when no position qualifies, for example with an empty list.
void FGetNPosMasCercanaAMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    const ListaValoresScript* l = ArgLista(a, 1, vars);
    int32_t mejor = 0;
    if (m && l) {
        float p[3];
        PosDeMiembro(*m, p);
        const int32_t escenario = m->GetEscenario();
        double dMejor = 0;
        // Needed because the best distance starts at 0, which no real distance could beat; the
        // first candidate is taken whatever its distance.
        bool hay = false;
        for (int32_t i = 0; i < l->GetNum(); i++) {
            const Variable* e = l->GetElemento(uint32_t(i), false);
            if (!e || !e->valor || e->valor->tipo != TDS_POSXYZESC) continue;
            const auto* q = static_cast<const ValorPosXYZEsc*>(e->valor.get());
            // Positions without a polygon, or in another scenario than the member's, are passed
            // over, since coordinates of different scenarios are not compared.
            if (!q->poligono || EscenarioDePoligono(q->poligono) != escenario) continue;
            const double dx = double(q->x) - p[0], dy = double(q->y) - p[1], dz = double(q->z) - p[2];
            // The squared distance orders the candidates just as the distance would, so no root is
            // taken. Height counts here. On a tie the earlier index stays.
            const double d = dx * dx + dy * dy + dz * dz;
            if (!hay || d < dMejor) {
                hay = true;
                dMejor = d;
                mejor = i;
            }
        }
    }
    ResNumero(r, mejor);
}

void FGetNumEscenario(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    ResNumero(r, g_Mundo ? g_Mundo->FindIndiceEscenario(ArgCadena(a, 0, vars)) : -1);
}

void FGetNombreEscenario(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const int32_t i = ArgNumero(a, 0, vars, -1);
    // The scenario is looked up before its name is asked for, so an index that does not exist
    // gives an empty text.
    ResCadena(r, g_Mundo && g_Mundo->GetEscenario(i) ? g_Mundo->GetNombreEscenario(i) : "");
}

void FGetNumEscenarioPos(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorPosXYZEsc* p = ArgFuncionValor<ValorPosXYZEsc>(a, 0, vars, TDS_POSXYZESC);
    ResNumero(r, p ? EscenarioDePoligonoOVacio(p->poligono) : -1);
}

void FGetNumZona(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const int32_t escenario = ArgNumero(a, 1, vars, -1);
    // A negative scenario is stopped before the cast to unsigned would turn it into a huge index.
    const Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    ResNumero(r, s ? s->FindZona(ArgCadena(a, 0, vars)) : -1);
}

void FIsMiembroEnZona(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    const int32_t zona = ArgNumero(a, 1, vars, -1), escenario = ArgNumero(a, 2, vars, -1);
    // The scenario has to match as well, because zone numbers belong to a scenario's own sector
    // and the same number can exist in another one.
    ResBool(r, m && m->GetEscenario() == escenario && PoligonoEnZona(m->GetSector(), zona));
}

void FIsBichoEnZona(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorBicho* b = ArgFuncionValor<ValorBicho>(a, 0, vars, TDS_BICHO);
    const int32_t zona = ArgNumero(a, 1, vars, -1), escenario = ArgNumero(a, 2, vars, -1);
    ResBool(r, b && b->bicho && b->bicho->escenario == escenario && PoligonoEnZona(b->bicho->poligono, zona));
}

// The mission's own zones, found by name alone; the numbered zones of GetNumZona come from a
// scenario's sector instead. Null while no world or no mission is loaded.
const ListaZonasMapa* ZonasMision() { return g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr; }

void FIsBichoEnZonaInt(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorBicho* b = ArgFuncionValor<ValorBicho>(a, 0, vars, TDS_BICHO);
    const ListaZonasMapa* z = ZonasMision();
    const int32_t i = z ? z->FindZona(ArgCadena(a, 1, vars)) : -1;
    // An index of 0 or more also proves that the list exists, since i stays -1 without one; the
    // order of the tests matters.
    ResBool(r, b && b->bicho && i >= 0 && z->ContieneBicho(b->bicho, uint32_t(i)));
}

void FEstaDisponibleParaScript(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    GrupoScript* g = GrupoDeIndice(ArgNumero(a, 1, vars, -1));
    ResBool(r, m && g && g->miembros.EstaDisponibleParaScript(*m));
}

void FGetAngPosPredefMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    // A member that occupies no entry of the world's bank faces 0.
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    // Uses the angle of the bank entry the member occupies, not the way the member itself is
    // facing, which GetAngMiembro gives.
    const Transfer* t = m ? BancoPosiciones::GetTransferDelMundo(m->GetPosPredef()) : nullptr;
    ResAngulo(r, t ? t->GetAngulo() : 0);
}

void FGetAngMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    ResAngulo(r, m ? m->GetAngulo() : 0);
}

void FGetIndiceCadena(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const char* t = ArgCadena(a, 0, vars);
    const ListaValoresScript* l = ArgLista(a, 1, vars);
    int32_t res = -1;
    for (int32_t i = 0; l && i < l->GetNum(); i++) {
        const Variable* e = l->GetElemento(uint32_t(i), false);
        // Upper and lower case count as equal and the first match wins; with no match, or no list,
        // the result is -1.
        if (e && e->valor && e->valor->tipo == TDS_CADENA &&
            IgualTextoSinCaso(static_cast<const ValorCadena*>(e->valor.get())->texto, t)) {
            res = i;
            break;
        }
    }
    ResNumero(r, res);
}

void FEstaMiembroEnZonaIntSz(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    const ListaZonasMapa* z = ZonasMision();
    ResBool(r, m && z && m->EnZona(z->FindZona(ArgCadena(a, 1, vars))));
}

void FGetLongLista(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const Variable* v = a.GetValor(0, vars);
    // A value that is not a list counts as one element, so a script can treat a single value and a
    // list alike. An empty list still gives 0.
    ResNumero(r, v && v->lista ? v->lista->GetNum() : 1);
}

void FGetPosPredefMiembro(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const RefMiembro* m = ArgMiembro(a, 0, vars);
    // Written even when there is no member or it holds no entry, so the result is then a null
    // entry.
    if (auto* p = ResultadoComo<ValorPosPredef>(r, TDS_POSPREDEF)) p->entrada = m ? m->GetPosPredef() : nullptr;
}

void FGetTokenNodoInvasionMasCercano(ArgumentosFuncion& a, const Variables* vars, Variable& r) {
    const ValorPosXYZEsc* p = ArgFuncionValor<ValorPosXYZEsc>(a, 0, vars, TDS_POSXYZESC);
    const MapaInvasion* mapa = g_Mundo ? g_Mundo->GetMapaInvasion() : nullptr;
    const NodoMapaInvasion* mejor = nullptr;
    if (p && p->poligono && mapa) {
        const int32_t escenario = EscenarioDePoligono(p->poligono);
        double dMejor = 0;
        for (int32_t i = 0; i < mapa->GetNumNodos(); i++) {
            const NodoMapaInvasion* n = mapa->GetNodo(i);
            // Nodes without a token have nothing to return, and a node must lie in the same
            // scenario as the position to be compared.
            if (!n || n->token.empty() || !n->pos.poligono || EscenarioDePoligono(n->pos.poligono) != escenario)
                continue;
            // Only the horizontal distance counts here, unlike the search among listed positions,
            // which includes height.
            const double dx = double(n->pos.x) - p->x, dy = double(n->pos.y) - p->y;
            const double d = dx * dx + dy * dy;
            if (!mejor || d < dMejor) {
                mejor = n;
                dMejor = d;
            }
        }
    }
    // The word NULL is returned as text when no node qualifies, so a script can compare against
    // it.
    ResCadena(r, mejor ? mejor->token.c_str() : "NULL");
}

// The table declares one number for this function, so a call has to give it, but the handler does
// not read it.
void FGetDificultad(ArgumentosFuncion&, const Variables*, Variable& r) {
    ResNumero(r, GetServiciosMision().GetDificultad());
}

// One declared argument. The two words are for booleans, the true one first: with LIBRE and
// OCUPADA, LIBRE reads as true. Other types leave both null.
struct ArgFuncionInterna {
    int32_t tipo;
    const char* si = nullptr;
    const char* no = nullptr;
};

// The optional arguments are the last ones, and the defaults text must hold one word for each of
// them, in order.
FuncionInterna FilaFuncion(int32_t id, const char* nombre, std::initializer_list<ArgFuncionInterna> args,
                           int32_t resultado, ManejadorFuncion m, int32_t opcionales = 0,
                           const char* defectos = nullptr) {
    FuncionInterna f;
    f.id = id;
    f.nombre = nombre;
    for (const ArgFuncionInterna& a : args) {
        // Nine is also the most that ArgumentosFuncion::Lee accepts; further arguments would be
        // dropped without a message.
        if (f.numArgs >= 9) break;
        f.tipos[f.numArgs] = a.tipo;
        f.palabras[f.numArgs][0] = a.si;
        f.palabras[f.numArgs][1] = a.no;
        f.numArgs++;
    }
    f.numOpcionales = opcionales;
    f.defectos = defectos;
    f.tipoResultado = resultado;
    f.manejador = m;
    return f;
}

// The ids must run from 0 without gaps or repeats, because after sorting GetFuncion uses the id as
// the position. A new row takes the next number after the highest one and may stand anywhere in
// the list.
std::vector<FuncionInterna> CreaFilasFunciones() {
    constexpr int32_t C = TDS_CADENA, N = TDS_NUMERO, ANG = TDS_ANGULO, POS = TDS_POSXYZESC, PP = TDS_POSPREDEF,
                      BOOL = TDS_BOOL, BI = TDS_BICHO, MI = TDS_MIEMBRO;
    return {
        FilaFuncion(0, "GetPosDisparo", {{PP}}, POS, FGetPosDisparo),
        FilaFuncion(1, "GetNumPosPredefLibreUOcupada", {{TDS_LISTA_POSPREDEF}, {BOOL, "LIBRE", "OCUPADA"}, {N}}, N,
                    FGetNumPosPredefLibreUOcupada, 2, "( LIBRE 0 )"),
        FilaFuncion(2, "GetOcupantePosPredef", {{PP}}, MI, FGetOcupantePosPredef),
        FilaFuncion(3, "GetNumGrupo", {{C}}, N, FGetNumGrupo),
        FilaFuncion(4, "GetNumScript", {{N}, {C}}, N, FGetNumScript),
        FilaFuncion(5, "GetGrupoDeMiembro", {{MI}}, N, FGetGrupoDeMiembro),
        FilaFuncion(6, "GetAnguloEntrePos", {{POS}, {POS}}, ANG, FGetAnguloEntrePos),
        FilaFuncion(7, "GetAnguloEntreMiembros", {{MI}, {MI}}, ANG, FGetAnguloEntreMiembros),
        FilaFuncion(8, "GetPosBicho", {{BI}}, POS, FGetPosBicho),
        FilaFuncion(9, "GetPosMiembro", {{MI}}, POS, FGetPosMiembro),
        FilaFuncion(10, "GetMiembroMasCercanoAMiembro", {{N}, {MI}}, MI, FGetMiembroMasCercanoAMiembro),
        FilaFuncion(11, "GetNPosMasCercanaAMiembro", {{MI}, {TDS_LISTA_POSXYZESC}}, N, FGetNPosMasCercanaAMiembro),
        FilaFuncion(12, "GetNumEscenario", {{C}}, N, FGetNumEscenario),
        FilaFuncion(13, "GetNombreEscenario", {{N}}, C, FGetNombreEscenario),
        FilaFuncion(14, "GetNumEscenarioPos", {{POS}}, N, FGetNumEscenarioPos),
        FilaFuncion(15, "GetNumZona", {{C}, {N}}, N, FGetNumZona),
        FilaFuncion(16, "IsMiembroEnZona", {{MI}, {N}, {N}}, BOOL, FIsMiembroEnZona),
        FilaFuncion(17, "IsBichoEnZona", {{BI}, {N}, {N}}, BOOL, FIsBichoEnZona),
        FilaFuncion(18, "IsBichoEnZonaInt", {{BI}, {C}}, BOOL, FIsBichoEnZonaInt),
        FilaFuncion(19, "EstaDisponibleParaScript", {{MI}, {N}}, BOOL, FEstaDisponibleParaScript),
        FilaFuncion(20, "GetAngPosPredefMiembro", {{MI}}, ANG, FGetAngPosPredefMiembro),
        FilaFuncion(21, "GetAngMiembro", {{MI}}, ANG, FGetAngMiembro),
        FilaFuncion(22, "GetCantElementosLista", {{MI}}, ANG, FGetAngMiembro),
        FilaFuncion(23, "GetIndiceCadena", {{C}, {TDS_LISTA_CADENA}}, N, FGetIndiceCadena),
        FilaFuncion(24, "EstaMiembroEnZonaIntSz", {{MI}, {C}}, BOOL, FEstaMiembroEnZonaIntSz),
        FilaFuncion(25, "GetLongLista", {{kTipoArgumentoCualquiera}}, N, FGetLongLista),
        FilaFuncion(26, "GetPosPredefMiembro", {{MI}}, PP, FGetPosPredefMiembro),
        // Kept out of id order, as the table always was; Init fixes the places.
        FilaFuncion(28, "GetDificultad", {{N}}, N, FGetDificultad),
        FilaFuncion(27, "GetTokenNodoInvasionMasCercano", {{POS}}, C, FGetTokenNodoInvasionMasCercano),
    };
}

std::vector<FuncionInterna>& FilasFunciones() {
    // Built on first use, so a lookup works however early in the program it comes.
    static std::vector<FuncionInterna> tabla = CreaFilasFunciones();
    return tabla;
}

bool gFuncionesOrdenadas = false;

// One slot for each scalar type, with the type number as the index. All functions of one result
// type share theirs, so a result lasts only until the next call of that type.
std::array<Variable, kUltimoTipoEscalar + 1>& SlotsResultados() {
    static std::array<Variable, kUltimoTipoEscalar + 1> slots;
    return slots;
}

} // namespace

// Sorts once; afterwards the table no longer changes, so pointers to its rows stay valid for the
// rest of the program.
void TablaFuncionesInternas::Init() {
    if (gFuncionesOrdenadas) return;
    std::vector<FuncionInterna>& t = FilasFunciones();
    std::stable_sort(t.begin(), t.end(), [](const FuncionInterna& a, const FuncionInterna& b) { return a.id < b.id; });
    gFuncionesOrdenadas = true;
}

void TablaFuncionesInternas::CreaResultados() {
    auto& slots = SlotsResultados();
    for (int32_t t = 0; t <= kUltimoTipoEscalar; t++) {
        // Freed first so that a slot used before starts again with an empty value of its type.
        slots[size_t(t)].Free();
        slots[size_t(t)].SetTipo(t);
    }
}

// Leaves the slots without a type, which does no harm to later calls: Llama gives its slot the
// type again each time. Pointers to earlier results must not be used after this.
void FuncionInterna::ResetResultados() {
    for (Variable& v : SlotsResultados()) v.Free();
}

const FuncionInterna* TablaFuncionesInternas::GetFuncion(int32_t id) {
    Init();
    const std::vector<FuncionInterna>& t = FilasFunciones();
    // Comparing the stored id catches a table with a gap or a repeat: the function then counts as
    // unknown instead of a wrong row being returned.
    if (id < 0 || id >= int32_t(t.size()) || t[size_t(id)].id != id) return nullptr;
    return &t[size_t(id)];
}

int32_t TablaFuncionesInternas::GetTipoResultado(int32_t id) {
    const FuncionInterna* f = GetFuncion(id);
    return f ? f->tipoResultado : -1;
}

// Ignores case and returns the id, which operands keep in place of the name; -1 for a null or
// unknown name.
int32_t FuncionInterna::FindPorNombre(const char* nombre) {
    if (!nombre) return -1;
    TablaFuncionesInternas::Init();
    for (const FuncionInterna& f : FilasFunciones()) {
        if (IgualTextoSinCaso(f.nombre, nombre)) return f.id;
    }
    return -1;
}

Variable* TablaFuncionesInternas::Llama(int32_t id, ArgumentosFuncion& argumentos, const Variables* variables) {
    const FuncionInterna* f = GetFuncion(id);
    // The slots cover only scalar types, so the result type is checked before it is used as an
    // index; a function with a list result could not be called this way.
    if (!f || f->tipoResultado < 0 || f->tipoResultado > kUltimoTipoEscalar || !f->manejador) return nullptr;
    Variable& slot = SlotsResultados()[size_t(f->tipoResultado)];
    // Clears the last call's value, so a handler that returns early does not pass on an older
    // result of that type.
    slot.Free();
    slot.SetTipo(f->tipoResultado);
    // The handler evaluates its own arguments, so this method can be entered again before it
    // returns, even for the same slot. That works as long as the handler writes its result after
    // reading its arguments.
    f->manejador(argumentos, variables, slot);
    return &slot;
}

// Always returns a printable text: -1, the value of an operand with no function, has its own word,
// and any other id outside the table gets another.
const char* NombreFuncion(int32_t id) {
    if (id == -1) return "INDEFINIDO";
    const FuncionInterna* f = TablaFuncionesInternas::GetFuncion(id);
    return f ? f->nombre : "DESCONOCIDO";
}
